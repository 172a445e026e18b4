/*
 * Puts a controller in front of a local Cloud whose sync handler can be held at a gate. The test
 * closes and opens the gate while the handler waits on a server thread, so the gate flag and the
 * prepared answer share one mutex. Progress is read back from two sides: the requests the Cloud
 * received and the lines the controller logged.
 */
#include "steuerung_umgebung.h"

#include "core/json.h"
#include "core/konstanten.h"
#include "jsontext.h"
#include "platform/pools.h"
#include "protokollzeilen.h"
#include "testbundle.h"
#include "testfrist.h"
#include "ui/kit/dialoge.h"
#include "ui/main/hauptfenster.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <chrono>

void SteuerungUmgebung::SetUp()
{
    ASSERT_TRUE(programme.isValid());
    qputenv("KISTENWEG_PROGRAMME", programme.path().toUtf8());
    bundle7 = rekordboxInstallieren(programme.path(), QStringLiteral("rekordbox 7"), QStringLiteral("7.1.3"));
    // Results and begun syncs are counted from the log, so lines of an earlier test would falsify
    // them.
    protokollLeeren();
    Dialoge::zuruecksetzen();
    QFile::remove(appOrdner() + QStringLiteral("einstellungen.json"));

    cloud.antworte("GET", "/api/status", 200, "{}");
    cloud.antworte("GET", "/api/stand", 200, "{}");
    abgleichAntwort(R"({"ergebnis": {"zustand": "aktuell"}})");
    cloud.bei("POST", "/api/abgleich", [this](const httplib::Request&, httplib::Response& r) {
        // The gate comes before the lock because it takes the same non-recursive mutex itself. The
        // answer is read only afterwards, so one set while a sync is held still reaches that sync.
        schleuse();
        std::lock_guard lock(sperre_);
        r.set_content(antwort_, "application/json");
    });
}

void SteuerungUmgebung::TearDown()
{
    // Opened first, or the wait below would last until the gate's own time limit.
    loslassen();
    // Requests still under way hold the controller's Cloud client.
    abwarten();
    st.reset();
    qunsetenv("KISTENWEG_PROGRAMME");
}

Steuerung& SteuerungUmgebung::starten(bool hintergrund, std::optional<QString> server)
{
    const Konto konto{QStringLiteral("Studio"),
                      QStringLiteral("Mac Süd"),
                      QStringLiteral("geheim"),
                      {server.value_or(cloud.adresse())}};
    st = std::make_unique<Steuerung>(konto, hintergrund, desktop.plattform(uhr, system));
    return *st;
}

void SteuerungUmgebung::rekordbox(bool offen, bool agent)
{
    // Each call replaces the whole picture: rekordbox(true) also ends the agent, and
    // rekordbox(false, true) leaves the agent running alone.
    system.orte = offen ? QStringList{bundle7} : QStringList{};
    system.prozesse[QStringLiteral("rekordbox")] = offen ? 1 : 0;
    system.prozesse[QStringLiteral("rekordboxAgent")] = agent ? 1 : 0;
}

void SteuerungUmgebung::abgleichAntwort(const std::string& koerper)
{
    std::lock_guard lock(sperre_);
    antwort_ = koerper;
}

void SteuerungUmgebung::anhalten()
{
    std::lock_guard lock(sperre_);
    gehalten_ = true;
}

void SteuerungUmgebung::schleuse()
{
    // Waiting releases the mutex, so the test can still change the answer or open the gate. When
    // the time runs out, the request simply goes on.
    std::unique_lock lock(sperre_);
    // Bounded, so a test that forgets to let go cannot hang the server's end.
    schleuse_.wait_for(lock, std::chrono::duration<double>(testfrist(20)), [this] { return !gehalten_; });
}

void SteuerungUmgebung::abwarten()
{
    // Blocks the calling thread, so a gate still closed must be opened before this.
    netzpool().waitForDone();
    nebenpool().waitForDone();
    // The workers handed their results back before they ended.
    QCoreApplication::processEvents();
}

void SteuerungUmgebung::loslassen()
{
    {
        // Changed under the mutex, so a handler between its check and its sleep cannot miss the
        // wake-up.
        std::lock_guard lock(sperre_);
        gehalten_ = false;
    }
    schleuse_.notify_all();
}

bool SteuerungUmgebung::warteAufErgebnisse(int anzahl)
{
    // Counts all results since SetUp, not new ones: after waiting for 1, the next result is
    // awaited with 2.
    return warteBis([anzahl] {
        const QStringList zeilen = protokollzeilen();
        return std::count_if(zeilen.begin(), zeilen.end(),
                             [](const QString& z) { return z.startsWith(QStringLiteral("  -> ")); })
               >= anzahl;
    });
}

QStringList SteuerungUmgebung::anlaesse() const
{
    QStringList liste;
    for (const auto& anfrage : cloud.anfragen("/api/abgleich"))
        liste << text(jsonObjekt(anfrage.koerper.c_str()), QStringLiteral("anlass"));
    return liste;
}

QStringList SteuerungUmgebung::begonnen()
{
    QStringList liste;
    // Cuts 10 characters in front and 5 behind: "Abgleich (hand) ..." has 19, which leaves the 4
    // of "hand".
    for (const QString& zeile : protokollzeilen())
        if (zeile.startsWith(QStringLiteral("Abgleich (")) && zeile.endsWith(QStringLiteral(") ...")))
            liste << zeile.mid(10, zeile.size() - 15);
    return liste;
}

QString SteuerungUmgebung::kopf() const
{
    return st->leiste().menue()->actions().at(0)->text();
}

QAction* SteuerungUmgebung::punkt(const QString& text) const
{
    for (QAction* a : st->leiste().menue()->actions())
        if (a->text() == text)
            return a;
    // Marks the test as failed without ending it; the caller gets null.
    ADD_FAILURE() << "kein Menüpunkt " << text.toStdString();
    return nullptr;
}
