#pragma once
// The start card: the start button, the countdown to the automatic start with its
// "Abbrechen" link, and the check box that switches the automatic start.
#include "platform/uhr.h"
#include "rekordbox/rekordbox.h"
#include "ui/kit/karte.h"

#include <QString>
#include <memory>
#include <optional>

class Einstellungen;
class QCheckBox;
class QLabel;
class QPushButton;

// What the countdown does at zero: start rekordbox, the one kind there is.
enum class Countdownart { Start };

class Startkarte final : public Karte {
    Q_OBJECT
public:
    Startkarte(Uhr& uhr, Einstellungen& einst, QWidget* eltern = nullptr);

    // Title and state of the start button for the chosen installation.
    void knopfAktualisieren(const std::optional<Installation>& wahl, bool rekordboxLaeuft);
    // The button takes no click until the next knopfAktualisieren.
    void knopfSperren();
    // The check box follows the saved setting again.
    void autostartUebernehmen();

    // Counts `sekunden` down, one a second; at zero Countdownart::Start asks for the start.
    void countdownStart(Countdownart art, int sekunden);
    void countdownStopp();
    // What the countdown does at zero; none while no countdown runs.
    const std::optional<Countdownart>& countdownArt() const { return countdownArt_; }

signals:
    // The button, Return or the end of the countdown.
    void startVerlangt();

private:
    void countdownText();
    void countdownTick();
    void autoGeaendert();

    Uhr& uhr_;
    Einstellungen& einst_;
    QPushButton* knStart_;
    QLabel* lblCountdown_;
    QPushButton* knCountdown_;
    QCheckBox* cbAuto_;
    std::unique_ptr<Wecker> countdownWecker_;
    int rest_ = 0;
    std::optional<Countdownart> countdownArt_;
};
