#pragma once
// What a main window under test stands on: rekordbox bundles in a private programs
// folder, a Cloud on 127.0.0.1, the manual clock, the recording system and a
// controller double that answers only when the test says so.
#include "assessment/bewertung.h"
#include "cloud/zentrale.h"
#include "core/einstellungen.h"
#include "desktop_attrappe.h"
#include "system_attrappe.h"
#include "test_uhr.h"
#include "testserver.h"
#include "ui/main/hauptfenster.h"
#include "ui/main/startkarte.h"
#include "ui/main/statuskarte.h"
#include "ui/main/steuerungszugang.h"
#include "ui/main/updatekarte.h"

#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class SteuerungDouble final : public Steuerungszugang {
public:
    struct Mitteilung {
        QString titel;
        QString text;
        std::optional<Mitteilungsziel> ziel;
    };

    void abgleich(Anlass anlass, std::function<void(const Bewertung&)> fertig) override;
    void mitteilen(const QString& titel, const QString& text, const std::optional<Mitteilungsziel>& ziel) override;

    // Answers the oldest request still waiting.
    void antworte(const Bewertung& b);

    QStringList anlaesse;
    std::vector<std::function<void(const Bewertung&)>> wartend;
    std::vector<Mitteilung> mitteilungen;
};

// A part of the window, found by its object name.
template <class T>
T* teil(const Hauptfenster& h, const char* name)
{
    T* gefunden = h.fenster()->findChild<T*>(QLatin1String(name));
    EXPECT_NE(gefunden, nullptr) << name;
    return gefunden;
}
// The four library numbers, left to right.
QList<QLabel*> zahlen(const Hauptfenster& h);

// The verdict `b` offering version 1.5 for download: the window at its tallest.
Bewertung mitAngebot(Bewertung b);

// A verdict as the assessment makes it.
Bewertung bewertung(Art art, bool startbar, const QString& titel = QStringLiteral("Bibliothek ist abgeglichen"));

class HauptfensterUmgebung : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes <programme>/<ordner>/rekordbox.app with an Info.plist of that version.
    QString installiere(const QString& ordner, const QString& version);
    // Empties the programs folder.
    void keineInstallation();
    // The window under test; without a controller it is the window of image mode.
    Hauptfenster& fenster(bool mitSteuerung = true, std::optional<QString> bild = std::nullopt);
    // Opens `h` and lets the search for the installations come back, as it does long
    // before the Cloud answers.
    void oeffnen(Hauptfenster& h, bool abgleichen);
    // Lets the start check against the Cloud answer and come back.
    bool warteAufStartpruefung();

    QTemporaryDir programme;
    QTemporaryDir ablage;
    Testserver cloud;
    std::shared_ptr<Zentrale> zentrale;
    std::unique_ptr<Einstellungen> einst;
    TestUhr uhr;
    SystemAttrappe system;
    DesktopAttrappe desktop;
    SteuerungDouble steuerung;
    QString bundle7;
    std::unique_ptr<Hauptfenster> hf;
};
