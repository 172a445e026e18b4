// The yardstick for the window-mode start benchmark: a minimal Qt Widgets program
// showing a window of the main window's widgets (the menu bar, the header with its pill,
// the status card with its symbol, the numbers and start cards and the footer, in a
// scroll area, with the texts a first sync shows) and painting what it paints: an
// opaque background, rounded cards with a soft shadow, the status symbol, the pill,
// coloured texts and a window icon in seven sizes. Qt's own widgets and effects, with
// none of the main window's logic.
// Usage: bench_fensterstart_minimal
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One accent colour shared by the status symbol's strokes, the disc in the window icon and the
// pill's text, so a change here recolours all three.
const QColor akzent(0x2e, 0x7d, 0x32);

// A widget that fills itself with a rounded rectangle of one colour.
class Rund : public QWidget {
public:
    Rund(QColor farbe, qreal radius) : farbe_(farbe), radius_(radius) {}

protected:
    // Only the rounded shape is painted. The corners outside it keep what the parent drew, which
    // is why this widget, unlike Grund, must not claim to be opaque.
    void paintEvent(QPaintEvent*) override
    {
        QPainter maler(this);
        maler.setRenderHint(QPainter::Antialiasing);
        // Without this, the painter's default pen would draw a thin dark outline around the shape.
        maler.setPen(Qt::NoPen);
        maler.setBrush(farbe_);
        maler.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }

private:
    QColor farbe_;
    qreal radius_;
};

// The window's background, opaque.
class Grund : public QWidget {
public:
    // The attribute tells Qt not to clear the area before painting, so paintEvent has to cover the
    // whole rect; any pixel left out could show stale content.
    Grund() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().window()); }
};

// A circle with a check mark.
class Symbol : public QWidget {
protected:
    // The check mark uses fixed coordinates that fit the 48 by 48 size set in status(); at another
    // size the circle would follow the widget but the mark would not. No brush is set, so both are
    // stroked, not filled.
    void paintEvent(QPaintEvent*) override
    {
        QPainter maler(this);
        maler.setRenderHint(QPainter::Antialiasing);
        maler.setPen(QPen(akzent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The inset leaves room for the pen, half of which falls outside the outline: at 48 pixels
        // the circle spans 3 to 45 and its 3 wide stroke reaches from 1.5 to 46.5.
        maler.drawEllipse(QRectF(rect()).adjusted(3, 3, -3, -3));
        QPainterPath haken;
        haken.moveTo(15, 25);
        haken.lineTo(21, 31);
        haken.lineTo(33, 18);
        maler.drawPath(haken);
    }
};

// Draws every size afresh instead of scaling one picture, with all measures derived from the edge
// length: at 16 the corner radius is 3.2 and the disc spans 4 to 12. It builds pixmaps, so the
// QApplication must already exist.
QIcon fenstersymbol()
{
    QIcon icon;
    for (const int kante : {16, 24, 32, 48, 64, 128, 256}) {
        QImage bild(kante, kante, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory; the area outside the rounded square has to be
        // cleared.
        bild.fill(Qt::transparent);
        QPainter maler(&bild);
        maler.setRenderHint(QPainter::Antialiasing);
        maler.setPen(Qt::NoPen);
        maler.setBrush(QColor(0x26, 0x32, 0x38));
        maler.drawRoundedRect(QRectF(0, 0, kante, kante), kante / 5.0, kante / 5.0);
        maler.setBrush(akzent);
        maler.drawEllipse(QRectF(kante / 4.0, kante / 4.0, kante / 2.0, kante / 2.0));
        // Painting is finished before the image is read for the pixmap.
        maler.end();
        icon.addPixmap(QPixmap::fromImage(bild));
    }
    return icon;
}

// The label is returned without a parent; it gets one, and with it an owner, once the layout it
// joins is installed on a widget.
QLabel* text(const QString& inhalt, qreal punkte, bool fett = false, bool umbruch = false)
{
    auto* label = new QLabel(inhalt);
    QFont schrift = label->font();
    schrift.setPointSizeF(punkte);
    schrift.setBold(fett);
    label->setFont(schrift);
    label->setWordWrap(umbruch);
    return label;
}

// Takes over a layout that has no widget yet: setLayout makes the card the parent of the layout
// and of the widgets in it. The card owns the shadow effect too.
QWidget* karte(QLayout* inhalt)
{
    auto* rahmen = new Rund(Qt::white, 14);
    rahmen->setLayout(inhalt);
    auto* schatten = new QGraphicsDropShadowEffect;
    schatten->setBlurRadius(3);
    schatten->setOffset(0, 1);
    // Alpha 20 of 255 is about 8 percent black, a faint shadow.
    schatten->setColor(QColor(0, 0, 0, 20));
    rahmen->setGraphicsEffect(schatten);
    return rahmen;
}

QWidget* kopf()
{
    auto* block = new QVBoxLayout;
    block->addWidget(text(QStringLiteral("kistenweg"), 26, true));
    block->addWidget(text(QStringLiteral("rekordbox-Bibliothek · Bank"), 12.5));
    auto* reihe = new QHBoxLayout;
    reihe->addLayout(block);
    reihe->addStretch();
    auto* pille = new Rund(QColor(0xe8, 0xf5, 0xe9), 11);
    auto* pillentext = new QHBoxLayout(pille);
    pillentext->setContentsMargins(10, 4, 10, 4);
    QLabel* aktiv = text(QStringLiteral("Aktiv"), 11, true);
    QPalette farben = aktiv->palette();
    // QLabel draws its text in the WindowText role, so changing that one role in a copy of the
    // palette colours the text alone.
    farben.setColor(QPalette::WindowText, akzent);
    aktiv->setPalette(farben);
    pillentext->addWidget(aktiv);
    // Top alignment keeps the pill at its own height; otherwise it would stretch to the height of
    // the two text lines beside it.
    reihe->addWidget(pille, 0, Qt::AlignTop);
    auto* w = new QWidget;
    w->setLayout(reihe);
    return w;
}

QWidget* status()
{
    auto* symbol = new Symbol;
    symbol->setFixedSize(48, 48);
    auto* texte = new QVBoxLayout;
    texte->addWidget(text(QStringLiteral("Verbinde mit der Cloud …"), 15, true));
    texte->addWidget(text(QStringLiteral("Einen Moment"), 12, false, true));
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(symbol);
    reihe->addLayout(texte);
    return karte(reihe);
}

QWidget* zahlen()
{
    auto* reihe = new QHBoxLayout;
    for (const char* name : {"Titel", "Playlisten", "Hot Cues", "Musik"}) {
        auto* spalte = new QVBoxLayout;
        spalte->addWidget(text(QStringLiteral("–"), 20, true), 0, Qt::AlignHCenter);
        spalte->addWidget(text(QString::fromUtf8(name), 11), 0, Qt::AlignHCenter);
        // Equal stretch factors share out the spare width evenly among the columns.
        reihe->addLayout(spalte, 1);
    }
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    auto* stapel = new QVBoxLayout;
    stapel->addLayout(reihe);
    stapel->addWidget(linie);
    stapel->addWidget(text(QStringLiteral("Analysiert: – Titel · Analysedaten: –"), 12, false, true));
    stapel->addWidget(text(QStringLiteral("Stand der Cloud: – · geprüft –"), 12, false, true));
    return karte(stapel);
}

QWidget* start()
{
    auto* stapel = new QVBoxLayout;
    // The buttons here and in fuss() are connected to nothing; they exist to be laid out and
    // painted.
    stapel->addWidget(new QPushButton(QStringLiteral("rekordbox starten")));
    auto* countdown = new QHBoxLayout;
    countdown->addWidget(text(QString(), 12));
    countdown->addWidget(new QPushButton(QStringLiteral("Abbrechen")));
    stapel->addLayout(countdown);
    stapel->addWidget(new QCheckBox(
        QStringLiteral("rekordbox beim Öffnen automatisch starten\n(5 Sekunden, nachdem der Abgleich fertig ist)")));
    return karte(stapel);
}

QWidget* fuss()
{
    auto* reihe = new QHBoxLayout;
    for (const char* name : {"Einstellungen …", "Jetzt abgleichen"}) {
        auto* knopf = new QPushButton(QString::fromUtf8(name));
        knopf->setFlat(true);
        reihe->addWidget(knopf);
    }
    reihe->addStretch();
    reihe->addWidget(text(QStringLiteral("Version 1.4"), 11));
    auto* w = new QWidget;
    w->setLayout(reihe);
    return w;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Set before the window is shown, so the icon is already there when the window appears.
    QApplication::setWindowIcon(fenstersymbol());
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("kistenweg"));
    QMenu* menue = fenster.menuBar()->addMenu(QStringLiteral("kistenweg"));
    menue->addAction(QStringLiteral("Über kistenweg"));
    menue->addSeparator();
    menue->addAction(QStringLiteral("kistenweg ausblenden"));
    menue->addSeparator();
    menue->addAction(QStringLiteral("kistenweg beenden"));
    QMenu* fensterMenue = fenster.menuBar()->addMenu(QStringLiteral("Fenster"));
    fensterMenue->addAction(QStringLiteral("Im Dock ablegen"));
    fensterMenue->addAction(QStringLiteral("Schließen"));

    auto* ganz = new Grund;
    auto* stapel = new QVBoxLayout(ganz);
    stapel->setContentsMargins(20, 18, 20, 16);
    stapel->setSpacing(14);
    // A braced list is evaluated from left to right, so the parts are built in the order in which
    // they are stacked.
    for (QWidget* teil : {kopf(), status(), zahlen(), start(), fuss()})
        stapel->addWidget(teil);
    ganz->setFixedWidth(520);
    auto* flaeche = new QScrollArea;
    // The scroll area takes ownership of the content, whose layout is already filled at this
    // point.
    flaeche->setWidget(ganz);
    // With no frame the viewport can use the area's full 520 pixels, exactly the content's fixed
    // width.
    flaeche->setFrameShape(QFrame::NoFrame);
    // The size hint counts only what the layout already holds, so this has to follow the loop that
    // adds the parts. It makes the whole content fit without vertical scrolling.
    flaeche->setMinimumHeight(ganz->sizeHint().height());
    flaeche->setMinimumWidth(520);
    fenster.setCentralWidget(flaeche);
    fenster.show();
    return QApplication::exec();
}
