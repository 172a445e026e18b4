#pragma once
// The Cloud's answers as this program reads them, decoded once where they arrive. What
// an answer lacks or has wrong is decided here: a missing member reads as the empty
// text, no number, false or an empty list, and bytes that are no JSON at all as an
// answer without members. Nothing after this reads the Cloud's bytes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The Cloud's operating mode: a trial run that compares and transfers nothing, or live.
enum class Betrieb { Unbekannt, Schatten, Scharf };

// One change object: rows changed per table of rekordbox's database.
struct Aenderungen {
    double summe = 0;  // every number in it, at any depth
    std::optional<double> titel;  // "djmdContent"
    std::optional<double> playlisten;  // "djmdPlaylist"
};

// What a sync changed, or a trial run would change, in both directions.
struct Aenderungsrichtungen {
    Aenderungen zentrale;  // "aendert_zentrale": the Cloud's copy, from this computer
    Aenderungen geraet;  // "aendert_geraet": this computer, from the Cloud
};

// Another computer of the same library.
struct AndererRechner {
    QString name;
    bool rekordboxOffen = false;
    bool laeuft = false;  // transferring right now
};

// The library's numbers; an answer has them only with "titel".
struct Statistik {
    std::optional<double> titel;
    std::optional<double> playlisten;
    std::optional<double> hotCues;
    std::optional<double> dateigroesse;
    std::optional<double> analysiert;
    std::optional<double> analysegroesse;
    QString stand;  // the Cloud's time stamp, as sent
};

// The state of one sync as the Cloud reports it.
enum class Zustand {
    Aktuell,
    Abgeglichen,
    Schatten,
    SchattenUnveraendert,
    RekordboxOffen,
    Verschoben,
    LaeuftSchon,
    Angehalten,
    Fehler,
    NichtErreichbar,
    Unbekannt,
};

// "ergebnis": the outcome of this sync.
struct Abgleichsergebnis {
    QString zustand;  // as sent
    QString hinweis;
    QString fehler;
    Aenderungsrichtungen aenderungen;
};

// The answer to POST /api/abgleich.
struct Abgleichsantwort {
    Betrieb betrieb = Betrieb::Unbekannt;
    Zustand zustand = Zustand::Unbekannt;
    // Present whenever the answer has the member, of whatever kind.
    std::optional<Abgleichsergebnis> ergebnis;
    QString geraetZustand;  // "geraet.zustand"
    // "geraet.schatten_ergebnis": the trial run's result the Cloud keeps for this computer.
    std::optional<Aenderungsrichtungen> schattenErgebnis;
    std::optional<Statistik> statistik;
    QString appVersion;  // "app.version"
    QString appAdresse;  // "app.url"
    QList<AndererRechner> andere;

    static Abgleichsantwort lesen(const QByteArray& daten);
};

// The answer to GET /api/stand.
struct Standantwort {
    // "ausstehend" as its two readers take it: the start check as a truth (true, or a
    // number other than 0), the look when rekordbox opens as the text "1" or "true".
    bool ausstehend = false;
    bool ausstehendAlsText = false;
    QList<AndererRechner> andere;

    static Standantwort lesen(const QByteArray& daten);
};

// The "fehler" text of an answer with an error status; "" without one.
QString fehlertextLesen(const QByteArray& daten);
