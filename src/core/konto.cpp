#include "core/konto.h"

#include "core/konstanten.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

QString parseGrund(QJsonParseError::ParseError fehler)
{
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

// The common reasons in German; anything rarer keeps the system's wording.
QString leseGrund(const QFile& datei)
{
    if (datei.error() == QFileDevice::PermissionsError)
        return QStringLiteral("keine Berechtigung");
    if (QFileInfo(datei).isDir())
        return QStringLiteral("an ihrer Stelle steht ein Ordner");
    return datei.errorString();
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
        if (adresse.endsWith(u'/'))
            adresse.chop(1);
        liste.append(adresse);
    }
    return liste;
}

}  // namespace

std::variant<Konto, Kontofehler> Konto::laden()
{
    return ladenAus(appOrdner() + QStringLiteral("konto.json"));
}

std::variant<Konto, Kontofehler> Konto::ladenAus(const QString& datei)
{
    QFile f(datei);
    if (!f.exists())
        return Kontofehler{QStringLiteral("Die Datei ") + datei + QStringLiteral(" fehlt.")};
    const auto nichtLesbar = [&] {
        return Kontofehler{QStringLiteral("Die Datei ") + datei
                           + QStringLiteral(" lässt sich nicht lesen: ") + leseGrund(f) + u'.'};
    };
    if (!f.open(QIODevice::ReadOnly))
        return nichtLesbar();
    const QByteArray inhalt = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return nichtLesbar();

    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(inhalt, &fehler);
    if (fehler.error != QJsonParseError::NoError)
        return Kontofehler{QStringLiteral("Die Datei ") + datei
                           + QStringLiteral(" ist kein gültiges JSON: ") + parseGrund(fehler.error)
                           + QStringLiteral(" (Zeichen ") + QString::number(fehler.offset)
                           + QStringLiteral(").")};

    const QJsonObject objekt = dokument.object();
    Konto konto{textFeld(objekt, QStringLiteral("name")), textFeld(objekt, QStringLiteral("geraet")),
                textFeld(objekt, QStringLiteral("schluessel")),
                serverListe(objekt.value(QStringLiteral("server")))};
    if (konto.geraet.isEmpty() || konto.server.isEmpty())
        return Kontofehler{datei + QStringLiteral(" ist unvollständig.")};
    if (konto.name.isEmpty())
        konto.name = konto.geraet;
    return konto;
}
