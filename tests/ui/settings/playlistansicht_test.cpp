/*
 * Ticks rows of a shown playlist tree through its model and checks that the rows whose mark
 * changed are painted again. An event filter on the viewport gathers the painted regions, and each
 * expected row's rectangle is then looked up in them. Events must be processed after each change,
 * because the paints arrive through the event loop.
 */
#include "ui/settings/playlistansicht.h"

#include "cloud/playlistantwort.h"
#include "ui/settings/playlistbaum.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>
#include <gtest/gtest.h>

namespace {

// What the viewport paints, added up.
class Malbereich : public QObject {
public:
    // Returning false passes the event on, so the viewport still paints as usual while it is
    // watched.
    bool eventFilter(QObject*, QEvent* ereignis) override
    {
        // The type check must come first: only a paint event may be cast to QPaintEvent.
        if (ereignis->type() == QEvent::Paint)
            bereich += static_cast<QPaintEvent*>(ereignis)->region();
        return false;
    }

    QRegion bereich;
};

// A tick repaints every shown row whose mark it changed, inside open folders too, and the
// rows inside a closed folder show their new mark when it opens; unticking a row inside
// repaints the folders above it.
TEST(Playlistansicht, HakenZeichnetGezeigteZeilenNeu)
{
    Playlistbaum modell;
    modell.einlesen(Playlistantwort::lesen(R"({"playlisten":[
        {"id":1,"eltern":0,"uuid":"o","name":"Oben","ordner":true},
        {"id":2,"eltern":1,"uuid":"a","name":"Offen","ordner":true,"seq":1},
        {"id":3,"eltern":2,"uuid":"a1","name":"Einzeln","seq":1},
        {"id":4,"eltern":1,"uuid":"z","name":"Zu","ordner":true,"seq":2},
        {"id":5,"eltern":4,"uuid":"z1","name":"Drin","seq":1},
        {"id":6,"eltern":4,"uuid":"z2","name":"Auch","seq":2},
        {"id":7,"eltern":1,"uuid":"l","name":"Liste","seq":3}]})",
                                           {}));
    Playlistansicht ansicht;
    ansicht.setModel(&modell);
    ansicht.resize(300, 300);
    ansicht.show();
    const QModelIndex oben = modell.index(0, 0);
    const QModelIndex offen = modell.index(0, 0, oben);
    const QModelIndex einzeln = modell.index(0, 0, offen);
    const QModelIndex zu = modell.index(1, 0, oben);
    const QModelIndex liste = modell.index(2, 0, oben);
    ansicht.expand(oben);
    ansicht.expand(offen);
    // Runs the paints caused by showing and expanding before the filter is installed; otherwise
    // they would count as repaints by the tick.
    QCoreApplication::processEvents();

    Malbereich maler;
    ansicht.viewport()->installEventFilter(&maler);
    ASSERT_TRUE(modell.setData(oben, Qt::Checked, Qt::CheckStateRole));
    QCoreApplication::processEvents();
    for (const QModelIndex& zeile : {oben, offen, einzeln, zu, liste}) {
        EXPECT_EQ(zeile.data(Qt::CheckStateRole).toInt(), Qt::Checked) << zeile.data().toString().toStdString();
        // QRegion::contains with a rectangle is already true when the two overlap, so a partly
        // repainted row passes.
        EXPECT_TRUE(maler.bereich.contains(ansicht.visualRect(zeile))) << zeile.data().toString().toStdString();
    }
    ansicht.expand(zu);
    QCoreApplication::processEvents();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(modell.index(i, 0, zu).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // Drops the regions of the first tick, which already cover these rows.
    maler.bereich = {};
    ASSERT_TRUE(modell.setData(einzeln, Qt::Unchecked, Qt::CheckStateRole));
    QCoreApplication::processEvents();
    for (const QModelIndex& zeile : {einzeln, offen, oben}) {
        EXPECT_EQ(zeile.data(Qt::CheckStateRole).toInt(), Qt::Unchecked) << zeile.data().toString().toStdString();
        EXPECT_TRUE(maler.bereich.contains(ansicht.visualRect(zeile))) << zeile.data().toString().toStdString();
    }
    // Unticking "Einzeln" clears the folders above it but leaves their other children ticked.
    EXPECT_EQ(liste.data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

}  // namespace
