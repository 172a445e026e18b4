// The yardstick for the window-mode start benchmark: a minimal Qt Widgets program
// showing a window of the main window's widgets (the menu bar, the header, the status,
// numbers and start cards and the footer, in a scroll area, with the texts a first sync
// shows), built from Qt's own widgets with none of the main window's logic, painting
// or icons.
// Usage: bench_fensterstart_minimal
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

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

QFrame* karte(QLayout* inhalt)
{
    auto* rahmen = new QFrame;
    rahmen->setFrameShape(QFrame::StyledPanel);
    rahmen->setLayout(inhalt);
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
    reihe->addWidget(text(QStringLiteral("Aktiv"), 11, true), 0, Qt::AlignTop);
    auto* w = new QWidget;
    w->setLayout(reihe);
    return w;
}

QFrame* status()
{
    auto* symbol = new QWidget;
    symbol->setFixedSize(48, 48);
    auto* texte = new QVBoxLayout;
    texte->addWidget(text(QStringLiteral("Verbinde mit der Cloud …"), 15, true));
    texte->addWidget(text(QStringLiteral("Einen Moment"), 12, false, true));
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(symbol);
    reihe->addLayout(texte);
    return karte(reihe);
}

QFrame* zahlen()
{
    auto* reihe = new QHBoxLayout;
    for (const char* name : {"Titel", "Playlisten", "Hot Cues", "Musik"}) {
        auto* spalte = new QVBoxLayout;
        spalte->addWidget(text(QStringLiteral("–"), 20, true), 0, Qt::AlignHCenter);
        spalte->addWidget(text(QString::fromUtf8(name), 11), 0, Qt::AlignHCenter);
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

QFrame* start()
{
    auto* stapel = new QVBoxLayout;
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

    auto* ganz = new QWidget;
    auto* stapel = new QVBoxLayout(ganz);
    stapel->setContentsMargins(20, 18, 20, 16);
    stapel->setSpacing(14);
    for (QWidget* teil : {kopf(), static_cast<QWidget*>(status()), static_cast<QWidget*>(zahlen()),
                          static_cast<QWidget*>(start()), fuss()})
        stapel->addWidget(teil);
    ganz->setFixedWidth(520);
    auto* flaeche = new QScrollArea;
    flaeche->setWidget(ganz);
    flaeche->setFrameShape(QFrame::NoFrame);
    flaeche->setMinimumHeight(ganz->sizeHint().height());
    flaeche->setMinimumWidth(520);
    fenster.setCentralWidget(flaeche);
    fenster.show();
    return QApplication::exec();
}
