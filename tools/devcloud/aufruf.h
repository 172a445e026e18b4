#pragma once
// The command line of kistenweg-cloud.
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

struct Aufruf {
    int port = 8790;
    QString szenario;  // file name, empty: the sample library
    std::optional<QString> schluessel;  // required "X-Schluessel", if given
    bool hilfe = false;
};

// `argumente` without the program name; a failure is the German message.
std::variant<Aufruf, QString> aufrufLesen(const QStringList& argumente);
QString hilfeText();
