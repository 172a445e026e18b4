#pragma once
// The main window of window and image mode: syncs on opening, shows the verdict and
// the library numbers, counts down to the automatic start and launches rekordbox.
#include "assessment/bewertung.h"
#include "core/konto.h"
#include "platform/plattform.h"
#include "platform/uhr.h"
#include "rekordbox/rekordbox.h"
#include "ui/kit/statusart.h"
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
    void abgleichen(Anlass anlass, bool autostartErlaubt, std::function<void()> fertig = {});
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
    void zeige(Status status, const QString& titel, const QString& detail);
    void anzeigen(const Bewertung& b);
    void ergebnisAnzeigen(const Bewertung& b);
    void ladenAnzeigen(const QString& titel);
    void updateZeigen(const QString& version, const QString& adresse);
    void updateGedrueckt();

    // Launch
    void rekordboxStarten();
    void startenNachAbgleich();
    void rekordboxJetztStarten();

    // Writes the view as PNG at the screen's pixel ratio; the reason in German when it
    // could not be written.
    static std::optional<QString> bildSpeichern(QWidget* inhalt, const QString& pfad);
    // Image mode's exit status when the image could not be written (the scripts that
    // call it must not read a failure as success).
    static constexpr int bildNichtGeschrieben = 3;

    // The controller's quit command: the next close request is granted.
    void setzeEndgueltig() { endgueltig_ = true; }
    // A sync or start check of this window runs.
    bool beschaeftigt() const { return beschaeftigt_; }
    // The assessment shown last.
    const std::optional<Bewertung>& letzte() const { return letzte_; }
    // What the countdown does at zero; none while no countdown runs.
    const std::optional<QString>& countdownArt() const { return countdownArt_; }
    // The settings sheet while it is open.
    EinstellungenFenster* einstellungen() const;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void aufbauen();
    // Shows the window in front with a fresh list of installations and start button.
    void vorzeigen();
    void ergebnis(const Bewertung& b, bool autostartErlaubt, const std::function<void()>& fertig);
    void startpruefungDa(const Startpruefung& p);
    void bildAusgeben();

    bool endgueltig_ = false;
    Konto konto_;
    Zentrale& zentrale_;
    Einstellungen& einst_;
    std::optional<QString> bildPfad_;
    QPointer<Steuerungszugang> steuerung_;
    Plattform plattform_;
    QList<Installation> installationen_;

    QPushButton* knStart_ = nullptr;
    QLabel* lblCountdown_ = nullptr;
    QPushButton* knCountdown_ = nullptr;
    QCheckBox* cbAuto_ = nullptr;
    QPushButton* lnkAbgleich_ = nullptr;
    std::unique_ptr<Wecker> uhr_;
    int rest_ = 0;
    std::optional<QString> countdownArt_;
    bool beschaeftigt_ = false;
    std::optional<Bewertung> letzte_;
    QPointer<EinstellungenFenster> einstellungen_;

    Pille* pille_ = nullptr;
    Karte* karteStatus_ = nullptr;
    Symbolbild* bildZeichen_ = nullptr;
    Rad* rad_ = nullptr;
    QLabel* lblTitel_ = nullptr;
    QLabel* lblDetail_ = nullptr;
    QList<QLabel*> zahlen_;
    QLabel* lblZeile1_ = nullptr;
    QLabel* lblZeile2_ = nullptr;
    std::unique_ptr<Wecker> ladeUhr_;
    QDateTime ladeBeginn_;
    QString ladeText_;
    Karte* karteUpdate_ = nullptr;
    QLabel* lblUpdate_ = nullptr;
    std::optional<QString> updateAdresse_;
    QWidget* ganz_ = nullptr;

    QMainWindow* fenster_ = nullptr;
};
