// The main window and its settings sheet on a real display, for the accessibility walk:
// a verdict with numbers and the operating mode, the sheet open over it with the
// playlist tree from a Cloud in this process. Writes "bereit" once both are shown.
// vorleseprobe ORDNER
#include "assessment/bewertung.h"
#include "cloud/zentrale.h"
#include "core/einstellungen.h"
#include "desktop_attrappe.h"
#include "platform/uhr.h"
#include "system_attrappe.h"
#include "testserver.h"
#include "ui/main/hauptfenster.h"
#include "ui/settings/einstellungen_fenster.h"

#include <QApplication>
#include <QJsonDocument>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString ordner = QCoreApplication::arguments().value(1);

    Testserver cloud;
    cloud.antworte("GET", "/api/playlisten", 200, R"({"playlisten": [
        {"id": 1, "eltern": 0, "uuid": "u-sets", "name": "Sets", "ordner": true, "seq": 0},
        {"id": 2, "eltern": 1, "uuid": "u-club", "name": "Club", "titel": 1000, "seq": 0},
        {"id": 3, "eltern": 0, "uuid": "u-warm", "name": "Warm", "titel": 364, "seq": 1}],
        "lokal": {"Bank": ["u-warm"]}})");
    const Konto konto{QStringLiteral("Bank"), QStringLiteral("Bank"), QString(), {cloud.adresse()}};
    auto zentrale = std::make_shared<Zentrale>(konto);
    Einstellungen einst(ordner + QStringLiteral("/einstellungen.json"));
    QtUhr uhr;
    SystemAttrappe system;
    DesktopAttrappe desktop;

    Hauptfenster fenster(konto, zentrale, einst, std::nullopt, nullptr, desktop.plattform(uhr, system));
    fenster.oeffnen(false);
    Bewertung b;
    b.art = Art::Gut;
    b.titel = QStringLiteral("Bibliothek ist abgeglichen");
    b.detail = QStringLiteral("Auf dem neuesten Stand – es gab nichts zu übertragen.");
    b.betrieb = QStringLiteral("scharf");
    b.antwort = QJsonDocument::fromJson(R"({"statistik": {"titel": 4812, "playlisten": 87, "hot_cues": 40210,
        "dateigroesse": 523400000000}})")
                    .object();
    fenster.bewertungZeigen(b);
    fenster.einstellungenOeffnen();

    QTimer warten;
    QObject::connect(&warten, &QTimer::timeout, [&] {
        EinstellungenFenster* blatt = fenster.einstellungen();
        if (!blatt || !blatt->geladen() || !blatt->isVisible())
            return;
        warten.stop();
        std::puts("bereit");
        std::fflush(stdout);
    });
    warten.start(50);
    return QApplication::exec();
}
