#pragma once
// The main window of window and image mode: syncs on opening, shows the verdict and
// the library numbers, counts down to the automatic start and launches rekordbox.
#include "assessment/bewertung.h"
#include "core/konto.h"
#include "platform/plattform.h"
#include "platform/uhr.h"
#include "rekordbox/rekordbox.h"
#include "ui/main/steuerungszugang.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QMainWindow;
class QPushButton;
class QWidget;
class Einstellungen;
class EinstellungenFenster;
class Karte;
class Pille;
class Rad;
struct Startpruefung;
class Symbolbild;
class Zentrale;

class Hauptfenster : public QObject {
    Q_OBJECT
public:
    Hauptfenster(Konto konto, Zentrale& zentrale, Einstellungen& einst, std::optional<QString> bild,
                 Steuerungszugang* steuerung, Plattform plattform, QObject* eltern = nullptr);
    ~Hauptfenster() override;

    QMainWindow* fenster() const { return fenster_; }

    // Flow
    void oeffnen(bool abgleichen);
    void starten();
    void abgleichen(const QString& anlass, bool autostartErlaubt, std::function<void()> fertig = {});
    void jetztAbgleichen();
    void countdownStart(const QString& art, int sekunden);
    void countdownText();
    void uhrTick();
    void countdownStopp();
    void countdownVerweis();
    void autoGeaendert();
    void startGedrueckt();
    void startKnopfAktualisieren();
    void rekordboxLaeuftAnzeigen();
    std::optional<Installation> gewaehlt() const;
    void verstecken();
    void einstellungenOeffnen();
    // Closing rules: whether a close request is granted, and what follows a granted one.
    bool sollSchliessen();
    void wirdGeschlossen();

    // Result display
    void zeige(const QString& art, const QString& titel, const QString& detail);
    void anzeigen(const Bewertung& b);
    void ergebnisAnzeigen(const Bewertung& b);
    void ladenAnzeigen(const QString& titel);
    void updateZeigen(const QString& version, const QString& adresse);
    void updateGedrueckt();

    // Launch
    void rekordboxStarten();
    void startenNachAbgleich();
    void rekordboxJetztStarten();

    // Writes the view as PNG at the screen's pixel ratio; false when it could not be written.
    static bool bildSpeichern(QWidget* inhalt, const QString& pfad);

    bool endgueltig = false;
    // Ends the application (image mode, and closing without a controller).
    std::function<void()> beenden;

    Konto konto;
    Zentrale& zentrale;
    Einstellungen& einst;
    std::optional<QString> bildPfad;
    QPointer<Steuerungszugang> steuerung;
    Plattform plattform;
    QList<Installation> installationen;

    QPushButton* knStart = nullptr;
    QLabel* lblCountdown = nullptr;
    QPushButton* knCountdown = nullptr;
    QCheckBox* cbAuto = nullptr;
    QPushButton* lnkAbgleich = nullptr;
    std::unique_ptr<Wecker> uhr;
    int rest = 0;
    std::optional<QString> countdownArt;
    bool beschaeftigt = false;
    std::optional<Bewertung> letzte;
    QPointer<EinstellungenFenster> einstellungen;

    Pille* pille = nullptr;
    Karte* karteStatus = nullptr;
    Symbolbild* bildZeichen = nullptr;
    Rad* rad = nullptr;
    QLabel* lblTitel = nullptr;
    QLabel* lblDetail = nullptr;
    QList<QLabel*> zahlen;
    QLabel* lblZeile1 = nullptr;
    QLabel* lblZeile2 = nullptr;
    std::unique_ptr<Wecker> ladeUhr;
    QDateTime ladeBeginn;
    QString ladeText;
    Karte* karteUpdate = nullptr;
    QLabel* lblUpdate = nullptr;
    std::optional<QString> updateAdresse;
    QWidget* ganz = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void aufbauen();
    // Shows the window in front with a fresh list of installations and start button.
    void vorzeigen();
    void ergebnis(const Bewertung& b, bool autostartErlaubt, const std::function<void()>& fertig);
    void startpruefungDa(const Startpruefung& p);
    void bildAusgeben();

    QMainWindow* fenster_ = nullptr;
};
