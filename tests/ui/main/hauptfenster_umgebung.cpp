/*
 * Supplies the fixture and doubles for tests of the main window: a fake cloud, temporary
 * directories with rekordbox installations, and a controller that records requests. SetUp prepares
 * the surroundings but no window; a test calls fenster and then oeffnen, after changing whatever
 * the window should find. Syncs stay pending until the test answers them, which makes the states
 * in between observable.
 */
#include "hauptfenster_umgebung.h"

#include "platform/pools.h"
#include "protokollzeilen.h"
#include "testbundle.h"
#include "ui/kit/dialoge.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>

void SteuerungDouble::abgleich(Anlass anlass, std::function<void(const Bewertung&)> fertig)
{
    anlaesse << wort(anlass);
    // Kept rather than called, so a sync lasts until antworte delivers its verdict.
    wartend.push_back(std::move(fertig));
}

void SteuerungDouble::mitteilen(const QString& titel, const QString& text, const std::optional<Mitteilungsziel>& ziel)
{
    mitteilungen.push_back({titel, text, ziel});
}

void SteuerungDouble::antworte(const Bewertung& b)
{
    ASSERT_FALSE(wartend.empty());
    // Answers go out in order of request. The callback leaves the list before it runs, so it may
    // request another sync without disturbing this removal.
    auto fertig = std::move(wartend.front());
    wartend.erase(wartend.begin());
    fertig(b);
}

QList<QLabel*> zahlen(const Hauptfenster& h)
{
    return h.fenster()->findChildren<QLabel*>(QStringLiteral("zahlen"));
}

Bewertung mitAngebot(Bewertung b)
{
    b.neueVersion = QStringLiteral("1.5");
    b.updateAdresse = QStringLiteral("https://example.org/kistenweg-1.5.zip");
    return b;
}

Bewertung bewertung(Art art, bool startbar, const QString& titel)
{
    Bewertung b;
    b.art = art;
    b.titel = titel;
    b.detail = QStringLiteral("Auf dem neuesten Stand – es gab nichts zu übertragen.");
    b.startbar = startbar;
    return b;
}

void HauptfensterUmgebung::SetUp()
{
    ASSERT_TRUE(programme.isValid());
    ASSERT_TRUE(ablage.isValid());
    qputenv("KISTENWEG_PROGRAMME", programme.path().toUtf8());
    protokollLeeren();
    Dialoge::zuruecksetzen();

    cloud.antworte("GET", "/api/status", 200, "{}");
    cloud.antworte("GET", "/api/stand", 200, "{}");
    zentrale = std::make_shared<Zentrale>(
        Konto{QStringLiteral("Studio"), QStringLiteral("Mac Süd"), QStringLiteral("geheim"), {cloud.adresse()}});
    einst = std::make_unique<Einstellungen>(ablage.filePath(QStringLiteral("einstellungen.json")));

    installiere(QStringLiteral("rekordbox 6"), QStringLiteral("6.8.5"));
    // Only the path of 7.1.3 is kept: with 6.8.5 installed beside it, tests can tell that the
    // newer one is started.
    bundle7 = installiere(QStringLiteral("rekordbox 7"), QStringLiteral("7.1.3"));
}

void HauptfensterUmgebung::TearDown()
{
    // Requests still under way hold the Cloud client and the server.
    netzpool().waitForDone();
    // Delivers queued events while the window still exists.
    QCoreApplication::processEvents();
    hf.reset();
    Dialoge::zuruecksetzen();
    qunsetenv("KISTENWEG_PROGRAMME");
}

QString HauptfensterUmgebung::installiere(const QString& ordner, const QString& version)
{
    return rekordboxInstallieren(programme.path(), ordner, version);
}

void HauptfensterUmgebung::keineInstallation()
{
    ASSERT_TRUE(QDir(programme.path()).removeRecursively());
    // The directory is recreated empty, so KISTENWEG_PROGRAMME still points to an existing path.
    ASSERT_TRUE(QDir().mkpath(programme.path()));
}

Hauptfenster& HauptfensterUmgebung::fenster(bool mitSteuerung, std::optional<QString> bild)
{
    // Replaces any earlier window, which leaves references from previous calls dangling.
    hf = std::make_unique<Hauptfenster>(zentrale->konto(), zentrale, *einst, std::move(bild),
                                        mitSteuerung ? &steuerung : nullptr, desktop.plattform(uhr, system));
    return *hf;
}

void HauptfensterUmgebung::oeffnen(Hauptfenster& h, bool abgleichen)
{
    h.oeffnen(abgleichen);
    ASSERT_TRUE(warteBis([this] { return uhr.unterwegs() == 0; }));
}

bool HauptfensterUmgebung::warteAufStartpruefung()
{
    // Relies on the exact title shown during the check. If that wording changes, or no check was
    // begun, the condition holds immediately.
    return warteBis(
        [this] { return teil<QLabel>(*hf, "lblTitel")->text() != QStringLiteral("Letzter Blick in die Cloud …"); });
}
