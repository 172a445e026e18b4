#pragma once
// The account of this computer towards the Cloud, read once from konto.json.
#include <QString>
#include <QStringList>
#include <variant>

struct Kontofehler {
    QString beschreibung;  // readable German sentence, shown in the start alert
    QString datei;  // the account file's full path
    bool fehlt = false;  // there is no file at all, as on a computer not yet set up
};

struct Konto {
    QString name;
    QString geraet;
    QString schluessel;
    QStringList server;

    // appOrdner() + "konto.json": where the account is read from, and where a new one goes.
    static QString datei();
    // Reads datei().
    static std::variant<Konto, Kontofehler> laden();
    // The same rules for any file; laden() uses it with the real path.
    static std::variant<Konto, Kontofehler> ladenAus(const QString& datei);
};
