#pragma once
// The main window of the probes on a real display, opened and showing a verdict with
// numbers and the operating mode; the playlist tree its sheet loads comes from a Cloud
// in this process.
#include "assessment/bewertung.h"
#include "cloud/zentrale.h"
#include "core/einstellungen.h"
#include "desktop_attrappe.h"
#include "platform/uhr.h"
#include "system_attrappe.h"
#include "testserver.h"
#include "ui/main/hauptfenster.h"

#include <memory>

struct Probefenster {
    // `ordner` holds the settings file.
    explicit Probefenster(const QString& ordner)
        : konto{QStringLiteral("Bank"), QStringLiteral("Bank"), QString(), {cloud.adresse()}},
          zentrale(std::make_shared<Zentrale>(konto)),
          einst(ordner + QStringLiteral("/einstellungen.json")),
          fenster(konto, zentrale, einst, std::nullopt, nullptr, desktop.plattform(uhr, system))
    {
        cloud.antworte("GET", "/api/playlisten", 200, R"({"playlisten": [
            {"id": 1, "eltern": 0, "uuid": "u-sets", "name": "Sets", "ordner": true, "seq": 0},
            {"id": 2, "eltern": 1, "uuid": "u-club", "name": "Club", "titel": 1000, "seq": 0},
            {"id": 3, "eltern": 0, "uuid": "u-warm", "name": "Warm", "titel": 364, "seq": 1}],
            "lokal": {"Bank": ["u-warm"]}})");
        fenster.oeffnen(false);
        Bewertung b;
        b.art = Art::Gut;
        b.titel = QStringLiteral("Bibliothek ist abgeglichen");
        b.detail = QStringLiteral("Auf dem neuesten Stand – es gab nichts zu übertragen.");
        b.betrieb = Betrieb::Scharf;
        b.statistik = Abgleichsantwort::lesen(R"({"statistik": {"titel": 4812, "playlisten": 87, "hot_cues": 40210,
            "dateigroesse": 523400000000}})")
                          .statistik;
        fenster.bewertungZeigen(b);
    }

    Testserver cloud;
    const Konto konto;
    std::shared_ptr<Zentrale> zentrale;
    Einstellungen einst;
    QtUhr uhr;
    SystemAttrappe system;
    DesktopAttrappe desktop;
    Hauptfenster fenster;
};
