/*
 * Reads a scenario from JSON, checks it strictly and looks up its entries by path. laden reads the
 * file and hands its bytes to lesen, which has vorgabeLesen check each entry. The first mistake
 * ends the reading with a German message, and each level puts its place in front, so no half-read
 * scenario is returned.
 */
#include "szenario.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// Every member is optional: {} is a valid entry and leaves the sample answer as it is.
std::variant<Vorgabe, QString> vorgabeLesen(const QString& pfad, const QJsonValue& wert)
{
    const QString wo = QStringLiteral("„") + pfad + QStringLiteral("“: ");
    if (!wert.isObject())
        return wo + QStringLiteral("erwartet ein Objekt mit „status“, „verzoegerung“ oder „antwort“");
    Vorgabe vorgabe;
    const QJsonObject eintrag = wert.toObject();
    for (auto it = eintrag.begin(); it != eintrag.end(); ++it) {
        const QString& name = it.key();
        const QJsonValue& inhalt = it.value();
        if (name == QLatin1String("status")) {
            const double status = inhalt.toDouble(-1);
            // JSON numbers are doubles, so whole ones are found by comparing with the truncated
            // value: 200.5 becomes 200, differs and is refused.
            if (!inhalt.isDouble() || status != static_cast<int>(status) || status < 100 || status > 599)
                return wo + QStringLiteral("„status“ muss eine ganze Zahl von 100 bis 599 sein");
            vorgabe.status = static_cast<int>(status);
        } else if (name == QLatin1String("verzoegerung")) {
            if (!inhalt.isDouble() || inhalt.toDouble() < 0)
                return wo + QStringLiteral("„verzoegerung“ muss eine Zahl von Sekunden ab 0 sein");
            vorgabe.verzoegerung = inhalt.toDouble();
        } else if (name == QLatin1String("antwort")) {
            // Only these two can be the top level of the answer the Cloud sends, so a bare text or
            // number is refused here.
            if (!inhalt.isObject() && !inhalt.isArray())
                return wo + QStringLiteral("„antwort“ muss ein Objekt oder eine Liste sein");
            vorgabe.antwort = inhalt;
        } else {
            // Unknown names are errors, so a misspelt "staus" is reported and not silently
            // ignored.
            return wo + QStringLiteral("unbekannter Eintrag „") + name + QStringLiteral("“");
        }
    }
    return vorgabe;
}

}  // namespace

std::variant<Szenario, QString> Szenario::lesen(const QByteArray& json)
{
    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(json, &fehler);
    if (fehler.error != QJsonParseError::NoError)
        return QStringLiteral("kein gültiges JSON: ") + fehler.errorString();
    if (!dokument.isObject())
        return QStringLiteral("erwartet ein Objekt mit einem Eintrag je Pfad");
    Szenario szenario;
    const QJsonObject wurzel = dokument.object();
    for (auto it = wurzel.begin(); it != wurzel.end(); ++it) {
        // Only the leading slash is checked. "/api/stand?x=1" is accepted but matches no request,
        // as the lookup uses the path without its query.
        if (!it.key().startsWith(QLatin1Char('/')))
            return QStringLiteral("„") + it.key() + QStringLiteral("“ ist kein Pfad (er beginnt mit „/“)");
        auto vorgabe = vorgabeLesen(it.key(), it.value());
        if (auto* meldung = std::get_if<QString>(&vorgabe))
            return *meldung;
        szenario.setze(it.key(), std::get<Vorgabe>(std::move(vorgabe)));
    }
    return szenario;
}

// Puts the file name before a message from lesen, which knows only the bytes; a full message names
// file, path and member.
std::variant<Szenario, QString> Szenario::laden(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return datei + QStringLiteral(": ") + f.errorString();
    auto szenario = lesen(f.readAll());
    if (auto* meldung = std::get_if<QString>(&szenario))
        return datei + QStringLiteral(": ") + *meldung;
    return szenario;
}

// The path must match exactly, upper and lower case included: "/api/stand/" doesn't find
// "/api/stand". The result is a copy, so the caller doesn't depend on the map.
std::optional<Vorgabe> Szenario::fuer(const QString& pfad) const
{
    const auto it = vorgaben_.constFind(pfad);
    if (it == vorgaben_.constEnd())
        return std::nullopt;
    return *it;
}
