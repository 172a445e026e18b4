/*
 * Turns the account file into either a checked Konto or a Kontofehler carrying a finished German
 * sentence. A load runs in a fixed order: bounded read, JSON parse, field extraction, then the
 * checks on the values, and the first failure ends it. The field helpers report no errors of their
 * own; they turn a wrong type into an empty value, so a missing field and a mistyped one meet the
 * same emptiness check. No state is kept between loads.
 */
#include "core/konto.h"

#include "core/konstanten.h"
#include "platform/dateilesen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

namespace {

// A real account is a few hundred bytes.
constexpr qint64 kontoGrenze = 1024 * 1024;

QString parseGrund(QJsonParseError::ParseError fehler)
{
    // Without a default label, a compiler that checks enum switches can point out an error code
    // added to Qt later; until then such a code gets the general text at the end.
    switch (fehler) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("ein Objekt ist nicht abgeschlossen");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("nach einem Schlüssel fehlt der Doppelpunkt");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("eine Liste ist nicht abgeschlossen");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("zwischen zwei Werten fehlt das Komma");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("ein Wert ist ungültig");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("der Text endet mitten in einer Zahl");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("eine Zahl ist ungültig");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("ein Escape-Zeichen ist ungültig");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("der Text ist kein gültiges UTF-8");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("eine Zeichenkette ist nicht abgeschlossen");
    case QJsonParseError::MissingObject:
        return QStringLiteral("oben steht weder ein Objekt noch eine Liste");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("die Verschachtelung ist zu tief");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("die Datei ist zu groß");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("hinter dem Ende stehen weitere Zeichen");
    case QJsonParseError::NoError:
        break;
    }
    return QStringLiteral("unbekannter Fehler");
}

QString textFeld(const QJsonObject& objekt, const QString& schluessel)
{
    const QJsonValue v = objekt.value(schluessel);
    return v.isString() ? v.toString() : QString();
}

// Only an array of strings counts; anything else in it makes the whole list empty.
QStringList serverListe(const QJsonValue& v)
{
    if (!v.isArray())
        return {};
    QStringList liste;
    for (const QJsonValue& eintrag : v.toArray()) {
        if (!eintrag.isString())
            return {};
        QString adresse = eintrag.toString();
        // Exactly one trailing slash goes: "host/" becomes "host", while "host//" still ends in
        // one.
        if (adresse.endsWith(u'/'))
            adresse.chop(1);
        liste.append(adresse);
    }
    return liste;
}

}  // namespace

QString Konto::datei()
{
    return appOrdner() + QStringLiteral("konto.json");
}

std::variant<Konto, Kontofehler> Konto::laden()
{
    return ladenAus(datei());
}

std::variant<Konto, Kontofehler> Konto::ladenAus(const QString& datei)
{
    // Leaves `fehlt` at false, so a file that exists but is unusable stays distinguishable from
    // one that is not there; only the branch for Fehlt below sets it.
    const auto abgelehnt = [&datei](QString beschreibung) { return Kontofehler{std::move(beschreibung), datei}; };
    const auto gelesen = begrenztLesen(datei, kontoGrenze);
    if (const auto* fehler = std::get_if<Lesefehler>(&gelesen)) {
        if (fehler->art == Lesefehler::Art::Fehlt)
            return Kontofehler{QStringLiteral("Die Datei ") + datei + QStringLiteral(" fehlt."), datei, true};
        return abgelehnt(QStringLiteral("Die Datei ") + datei + QStringLiteral(" lässt sich nicht lesen: ")
                         + lesegrund(*fehler, kontoGrenze) + u'.');
    }
    // Refers into `gelesen`, which therefore has to stay alive and unchanged while the bytes are
    // parsed.
    const QByteArray& inhalt = std::get<QByteArray>(gelesen);

    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(inhalt, &fehler);
    if (fehler.error != QJsonParseError::NoError)
        return abgelehnt(QStringLiteral("Die Datei ") + datei + QStringLiteral(" ist kein gültiges JSON: ")
                         + parseGrund(fehler.error) + QStringLiteral(" (Zeichen ") + QString::number(fehler.offset)
                         + QStringLiteral(")."));

    // A file whose top level is a list parses without error, but object() is then empty; all
    // fields come out empty and the check below rejects the file as incomplete.
    const QJsonObject objekt = dokument.object();
    Konto konto{textFeld(objekt, QStringLiteral("name")), textFeld(objekt, QStringLiteral("geraet")),
                textFeld(objekt, QStringLiteral("schluessel")), serverListe(objekt.value(QStringLiteral("server")))};
    // One entry in "server" that is no string also ends here, since serverListe then gives an
    // empty list.
    if (konto.geraet.isEmpty() || konto.server.isEmpty())
        return abgelehnt(datei + QStringLiteral(" ist unvollständig."));
    // The key travels in a request header as it stands; a line break would end that
    // header and start another request.
    if (std::any_of(konto.schluessel.cbegin(), konto.schluessel.cend(),
                    [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
        return abgelehnt(QStringLiteral("Der Schlüssel in der Datei ") + datei
                         + QStringLiteral(" enthält Steuerzeichen."));
    // Has to follow the check on `geraet`: that field is known to be filled by now, so a returned
    // account always has a name to show.
    if (konto.name.isEmpty())
        konto.name = konto.geraet;
    return konto;
}
