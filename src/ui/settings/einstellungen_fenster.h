#pragma once
// The settings sheet on the main window: which rekordbox to start, the automatic and
// the login start (stored locally), and the playlists the Cloud keeps on this computer.
#include "cloud/antworten.h"
#include "core/konto.h"
#include "platform/plattform.h"
#include "rekordbox/rekordbox.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

struct Rohantwort;
class Einstellungen;
class Playlistansicht;
class Playlistbaum;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class Zentrale;

class EinstellungenFenster : public QDialog {
    Q_OBJECT
public:
    // Builds the content; nothing is shown or loaded yet.
    EinstellungenFenster(Konto konto, std::shared_ptr<Zentrale> zentrale, Einstellungen& einst,
                         QList<Installation> installationen, Betrieb betrieb, Plattform plattform, QWidget* eltern);

    // Starts loading the playlist tree; returns at once. Called right after open().
    void laden();
    // Rewrites the info line from the current check marks.
    void zusammenfassen();
    // Stores the local choices and, when it changed, sends the playlist choice; ends with 1.
    void sichern();
    // Ends with 0; nothing is stored.
    void abbrechen();

    // Escape ends here too, through QDialog::reject.
    void done(int ergebnis) override;

    bool geladen() const { return geladen_; }
    const QSet<QString>& vorher() const { return vorher_; }
    Playlistbaum& modell() const { return *modell_; }

    QComboBox* popVersion = nullptr;
    QCheckBox* cbAuto = nullptr;
    QCheckBox* cbAnmeldung = nullptr;
    Playlistansicht* baum = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* knAbbrechen = nullptr;
    QPushButton* knSichern = nullptr;

private:
    QWidget* karteRekordbox();
    QWidget* kartePlaylisten();
    QWidget* knopfreihe();
    struct Playlistladung;
    void playlistenDa(Playlistladung& ladung);
    void hochgeladen(const Rohantwort& antwort, qsizetype anzahl);

    Konto konto_;
    std::shared_ptr<Zentrale> zentrale_;
    Einstellungen& einst_;
    QList<Installation> installationen_;
    Betrieb betrieb_;
    Plattform plattform_;
    Playlistbaum* modell_;
    QSet<QString> vorher_;
    bool geladen_ = false;
    // A sheet ended by "Abbrechen" while the upload ran must not end a second time.
    bool beendet_ = false;
};
