// The main window and its settings sheet on a real display, in the look the environment
// gives Qt (a platform theme such as GTK's, or none), with the program's own style. Once
// both are shown it measures their pixels and writes one line for each:
//   "kasten<TAB>name<TAB>contrast"   a check box's outline against what it sits on, the
//                                    least of its four sides (every playlist row too)
//   "fokus<TAB>name<TAB>pixels"      how many pixels of a control and its surroundings
//                                    change when the keyboard's focus comes to it
// then "fertig", and ends.
// themenprobe ORDNER [dunkel]   "dunkel": a dark palette over the style's own colours
#include "app/qteinrichtung.h"
#include "kontrast.h"
#include "probefenster.h"
#include "testbundle.h"
#include "ui/settings/einstellungen_fenster.h"
#include "ui/settings/playlistansicht.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

QPalette dunklePalette()
{
    QPalette p;
    const QColor fenster(45, 45, 48);
    const QColor grund(30, 30, 32);
    const QColor text(235, 235, 235);
    for (auto [rolle, farbe] : {std::pair{QPalette::Window, fenster},
                                {QPalette::Button, fenster},
                                {QPalette::Base, grund},
                                {QPalette::AlternateBase, fenster},
                                {QPalette::WindowText, text},
                                {QPalette::Text, text},
                                {QPalette::ButtonText, text},
                                {QPalette::Highlight, QColor(10, 132, 255)},
                                {QPalette::HighlightedText, Qt::white},
                                {QPalette::Light, QColor(70, 70, 74)},
                                {QPalette::Midlight, QColor(58, 58, 62)},
                                {QPalette::Mid, QColor(38, 38, 40)},
                                {QPalette::Dark, QColor(20, 20, 22)},
                                {QPalette::Shadow, Qt::black},
                                {QPalette::Link, QColor(65, 156, 255)}})
        p.setColor(rolle, farbe);
    return p;
}

// A control by its name, or by the first line of its text.
QString nameVon(QWidget* teil)
{
    if (!teil->objectName().isEmpty())
        return teil->objectName();
    if (auto* knopf = qobject_cast<QAbstractButton*>(teil))
        return knopf->text().section(u'\n', 0, 0);
    return QString::fromLatin1(teil->metaObject()->className());
}

void zeile(const QString& art, const QString& name, const QString& wert)
{
    std::printf("%s\n", (art + u'\t' + name + u'\t' + wert).toUtf8().constData());
}

// The window's pixels as the screen shows them.
QImage bild(QWidget* fenster)
{
    return fenster->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The outline of the box `feld` (window coordinates) against what lies round it: on each
// side the strongest of the pixels on its edge against the ground, which is the most
// common colour of a ring just outside the box; the weakest side counts.
double umrissKontrast(const QImage& pixel, const QRect& feld)
{
    const qreal dpr = pixel.devicePixelRatio();
    const QRect innen(qFloor(feld.left() * dpr), qFloor(feld.top() * dpr), qCeil(feld.width() * dpr),
                      qCeil(feld.height() * dpr));
    const int rand = qMax(1, qRound(dpr * 1.5));
    QHash<QRgb, int> ring;
    const QRect aussen = innen.adjusted(-3 * rand, -3 * rand, 3 * rand, 3 * rand);
    for (int y = aussen.top(); y <= aussen.bottom(); ++y)
        for (int x = aussen.left(); x <= aussen.right(); ++x)
            if (pixel.rect().contains(x, y) && !innen.adjusted(-rand, -rand, rand, rand).contains(x, y))
                ++ring[pixel.pixel(x, y)];
    QRgb grund = 0;
    int haeufigst = -1;
    for (auto it = ring.cbegin(); it != ring.cend(); ++it)
        if (it.value() > haeufigst)
            std::tie(grund, haeufigst) = std::pair{it.key(), it.value()};
    double schwaechste = 21;
    // Each side: a band of `rand` pixels on the box's edge, and as far again outside it,
    // where a style may draw the line.
    const QRect seiten[] = {
        QRect(innen.left() - rand, innen.top(), 2 * rand, innen.height()),
        QRect(innen.right() - rand + 1, innen.top(), 2 * rand, innen.height()),
        QRect(innen.left(), innen.top() - rand, innen.width(), 2 * rand),
        QRect(innen.left(), innen.bottom() - rand + 1, innen.width(), 2 * rand),
    };
    for (const QRect& seite : seiten) {
        double staerkste = 1;
        for (int y = seite.top(); y <= seite.bottom(); ++y)
            for (int x = seite.left(); x <= seite.right(); ++x)
                if (pixel.rect().contains(x, y))
                    staerkste = std::max(staerkste, kontrast(pixel.pixelColor(x, y), QColor(grund)));
        schwaechste = std::min(schwaechste, staerkste);
    }
    return schwaechste;
}

int abweichend(const QImage& a, const QImage& b, const QRect& feld, QRect* wo = nullptr)
{
    const qreal dpr = a.devicePixelRatio();
    const QRect pixelfeld = QRect(qFloor(feld.left() * dpr), qFloor(feld.top() * dpr), qCeil(feld.width() * dpr),
                                  qCeil(feld.height() * dpr))
                                .intersected(a.rect());
    int zahl = 0;
    QRect bereich;
    for (int y = pixelfeld.top(); y <= pixelfeld.bottom(); ++y)
        for (int x = pixelfeld.left(); x <= pixelfeld.right(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::max({qAbs(p.red() - q.red()), qAbs(p.green() - q.green()), qAbs(p.blue() - q.blue())}) > 24) {
                ++zahl;
                bereich |= QRect(x, y, 1, 1);
            }
        }
    if (wo)
        *wo = QRect(QPoint(qFloor(bereich.left() / dpr), qFloor(bereich.top() / dpr)),
                    QPoint(qCeil(bereich.right() / dpr), qCeil(bereich.bottom() / dpr)));
    return zahl;
}

// Where the box of a check box lies in its window: round the mark that ticking it draws,
// as large as the style makes its boxes.
QRect kastenFeld(QCheckBox* kasten)
{
    QWidget* fenster = kasten->window();
    const QSignalBlocker still(kasten);
    const QImage vorher = bild(fenster);
    kasten->toggle();
    const QImage nachher = bild(fenster);
    kasten->toggle();
    QRect haken;
    abweichend(vorher, nachher, QRect(kasten->mapTo(fenster, QPoint()), kasten->size()), &haken);
    QRect feld(QPoint(), QSize(kasten->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, kasten),
                               kasten->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, kasten)));
    feld.moveCenter(haken.center());
    return feld;
}

void kaestenMessen(QWidget* fenster)
{
    const QImage pixel = bild(fenster);
    for (QCheckBox* kasten : fenster->findChildren<QCheckBox*>())
        if (kasten->isVisible())
            zeile("kasten", nameVon(kasten), QString::number(umrissKontrast(pixel, kastenFeld(kasten)), 'f', 2));
    for (Playlistansicht* baum : fenster->findChildren<Playlistansicht*>()) {
        QAbstractItemModel* modell = baum->model();
        for (QModelIndex index = modell->index(0, 0); index.isValid(); index = baum->indexBelow(index)) {
            QStyleOptionViewItem option;
            option.initFrom(baum->viewport());
            option.rect = baum->visualRect(index);
            option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
            const QRect feld = baum->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, baum);
            zeile("kasten", index.data().toString(),
                  QString::number(
                      umrissKontrast(pixel, QRect(baum->viewport()->mapTo(fenster, feld.topLeft()), feld.size())), 'f',
                      2));
        }
    }
}

// Tab goes round the window as the keyboard takes it; each control is measured as the
// focus comes to it, against the moment before.
void fokusMessen(QWidget* fenster)
{
    fenster->activateWindow();
    for (int i = 0; i < 100 && !fenster->isActiveWindow(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    QSet<QWidget*> gemessen;
    for (int schritt = 0; schritt < 40; ++schritt) {
        const QImage ohne = bild(fenster);
        QWidget* vorher = QApplication::focusWidget();
        QTest::keyClick(vorher ? vorher : fenster, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget* teil = QApplication::focusWidget();
        if (!teil || teil == vorher || gemessen.contains(teil))
            break;
        gemessen.insert(teil);
        const QImage mit = bild(fenster);
        const QRect feld(teil->mapTo(fenster, QPoint()), teil->size());
        zeile("fokus", nameVon(teil), QString::number(abweichend(ohne, mit, feld.adjusted(-3, -3, 3, 3))));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qtEinrichten();
    const QString ordner = QCoreApplication::arguments().value(1);
    if (QCoreApplication::arguments().value(2) == QStringLiteral("dunkel"))
        QApplication::setPalette(dunklePalette());

    // An installation, so the start button takes the focus as it does for a DJ.
    qputenv("KISTENWEG_PROGRAMME", (ordner + QStringLiteral("/programme")).toUtf8());
    rekordboxInstallieren(ordner + QStringLiteral("/programme"), QStringLiteral("rekordbox 7"),
                          QStringLiteral("7.0.1"));

    Probefenster probe(ordner);
    Hauptfenster& fenster = probe.fenster;

    // The main window alone first, then with the sheet over it.
    QTimer warten;
    QObject::connect(&warten, &QTimer::timeout, [&] {
        if (!fenster.fenster()->isVisible())
            return;
        EinstellungenFenster* blatt = fenster.einstellungen();
        if (!blatt) {
            kaestenMessen(fenster.fenster());
            fokusMessen(fenster.fenster());
            fenster.einstellungenOeffnen();
            return;
        }
        if (!blatt->geladen() || !blatt->isVisible())
            return;
        warten.stop();
        kaestenMessen(blatt);
        fokusMessen(blatt);
        std::puts("fertig");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    warten.start(100);
    return QApplication::exec();
}
