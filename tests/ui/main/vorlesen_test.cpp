#include "hauptfenster_umgebung.h"

#include "jsontext.h"

#include <QAccessible>
#include <QCoreApplication>

namespace {

using Vorlesen = HauptfensterUmgebung;

struct Gehoert {
    QAccessible::Role rolle;
    QString name;
    bool operator==(const Gehoert&) const = default;
};

// What a screen reader reads of the window, in the order of its tree: every element
// without parts of its own that is shown and has a name.
QList<Gehoert> vorgelesen(QAccessibleInterface* knoten)
{
    QList<Gehoert> gehoert;
    if (!knoten || knoten->state().invisible)
        return gehoert;
    if (knoten->childCount() == 0) {
        if (!knoten->text(QAccessible::Name).isEmpty())
            gehoert.append({knoten->role(), knoten->text(QAccessible::Name)});
        return gehoert;
    }
    for (int i = 0; i < knoten->childCount(); ++i)
        gehoert += vorgelesen(knoten->child(i));
    return gehoert;
}

// Each number is read with its caption, the status once, and the pill as a status.
TEST_F(Vorlesen, ZahlenMitIhrerUnterschriftStatusEinmalPilleAlsStatus)
{
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    Bewertung b = bewertung(Art::Gut, true);
    b.betrieb = Betrieb::Scharf;
    b.statistik =
        Abgleichsantwort::lesen(jsonBytes(R"({"statistik": {"titel": 4812, "playlisten": 87, "hot_cues": 40210,
        "dateigroesse": 523400000000}})"))
            .statistik;
    h.bewertungZeigen(b);
    QCoreApplication::processEvents();

    const QList<Gehoert> gehoert = vorgelesen(QAccessible::queryAccessibleInterface(h.fenster()));
    QStringList namen;
    for (const Gehoert& g : gehoert)
        namen << g.name;
    SCOPED_TRACE(namen.join(QStringLiteral(" | ")).toStdString());
    for (const char* zahl : {"4.812 Titel", "87 Playlisten", "40.210 Hot Cues", "523 GB Musik"})
        EXPECT_TRUE(gehoert.contains(Gehoert{QAccessible::StaticText, QString::fromUtf8(zahl)})) << zahl;
    for (const char* allein : {"Titel", "Playlisten", "Hot Cues", "Musik", "4.812"})
        EXPECT_FALSE(std::any_of(gehoert.begin(), gehoert.end(), [&](const Gehoert& g) {
            return g.name == QString::fromUtf8(allein);
        })) << allein;
    EXPECT_EQ(std::count_if(gehoert.begin(), gehoert.end(),
                            [](const Gehoert& g) { return g.name == QStringLiteral("Bibliothek ist abgeglichen"); }),
              1);
    EXPECT_TRUE(gehoert.contains(Gehoert{QAccessible::StatusBar, QStringLiteral("Aktiv")}));
}

}  // namespace
