#include "core/anmeldestart.h"

#include "core/dateischreiben.h"
#include "core/protokoll.h"
#include "platform/ablage.h"
#include "platform/dateilesen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <plist/plist.h>

#include <cstdlib>

namespace {

// The escapes of a string value (\\ \n \t \r), which readers undo first. In Exec
// `prozent` doubles "%", which would otherwise start a field code.
QString stringWert(const QString& text, bool prozent)
{
    QString wert;
    for (const QChar z : text) {
        if (z == u'\\')
            wert += QStringLiteral("\\\\");
        else if (z == u'\n')
            wert += QStringLiteral("\\n");
        else if (z == u'\t')
            wert += QStringLiteral("\\t");
        else if (z == u'\r')
            wert += QStringLiteral("\\r");
        else if (prozent && z == u'%')
            wert += QStringLiteral("%%");
        else
            wert += z;
    }
    return wert;
}

// One argument in Exec: the quoting rule first (inside double quotes the characters
// " ` $ \ need a backslash), then the escapes of a string value.
QString execArgument(const QString& argument)
{
    QString zitiert = QStringLiteral("\"");
    for (const QChar z : argument) {
        if (z == u'"' || z == u'`' || z == u'$' || z == u'\\')
            zitiert += u'\\';
        zitiert += z;
    }
    zitiert += u'"';
    return stringWert(zitiert, true);
}

QString programmPfad()
{
    const QString pfad = QCoreApplication::applicationFilePath();
    return pfad.isEmpty() ? QStringLiteral("/Applications/kistenweg.app/Contents/MacOS/kistenweg") : pfad;
}

// The platform picks the form of the entry.
QByteArray agentInhalt(const QString& programm)
{
    switch (Ablage::anmeldeform()) {
    case Ablage::Anmeldeform::Desktopeintrag:
        return Anmeldestart::desktopEintrag(programm);
    case Ablage::Anmeldeform::Launchd:
        return Anmeldestart::launchdListe(programm);
    }
    return {};
}

std::optional<QString> programmAus(const QByteArray& inhalt)
{
    switch (Ablage::anmeldeform()) {
    case Ablage::Anmeldeform::Desktopeintrag:
        return Anmeldestart::programmAusEintrag(inhalt);
    case Ablage::Anmeldeform::Launchd:
        return Anmeldestart::programmAusListe(inhalt);
    }
    return std::nullopt;
}

// The sentence of the failure, "<pfad> lässt sich nicht schreiben: <grund>", when the
// entry could not be written; an entry that was there before stays as it was.
std::optional<QString> schreiben()
{
    // A folder that cannot be made shows as the write's own failure just below.
    QDir().mkpath(QFileInfo(Anmeldestart::pfad()).absolutePath());
    if (const auto grund = ersetzen(Anmeldestart::pfad(), agentInhalt(programmPfad())))
        return Anmeldestart::pfad() + QStringLiteral(" lässt sich nicht schreiben: ") + *grund;
    return std::nullopt;
}

// Our entry is a few hundred bytes; anything much larger is not ours to read.
constexpr qint64 eintragGrenze = 64 * 1024;

std::optional<QByteArray> eintragLesen()
{
    auto gelesen = begrenztLesen(Anmeldestart::pfad(), eintragGrenze);
    if (auto* inhalt = std::get_if<QByteArray>(&gelesen))
        return std::move(*inhalt);
    return std::nullopt;
}

// A path names a file that can be run; a bare name is looked up in PATH as the desktop does.
bool vorhanden(const QString& programm)
{
    if (!programm.contains(u'/'))
        return !QStandardPaths::findExecutable(programm).isEmpty();
    const QFileInfo info(programm);
    return info.isFile() && info.isExecutable();
}

// The first argument of an Exec value: quoted up to the closing '"' (a backslash keeps the
// next character), otherwise up to the first blank; "%%" is a percent sign.
std::optional<QString> erstesArgument(const QString& exec)
{
    QString argument;
    qsizetype i = 0;
    while (i < exec.size() && exec[i] == u' ')
        ++i;
    if (i < exec.size() && exec[i] == u'"') {
        for (++i;; ++i) {
            if (i == exec.size())
                return std::nullopt;
            if (exec[i] == u'"')
                break;
            if (exec[i] == u'\\' && ++i == exec.size())
                return std::nullopt;
            argument += exec[i];
        }
    } else {
        for (; i < exec.size() && exec[i] != u' ' && exec[i] != u'\t'; ++i)
            argument += exec[i];
    }
    argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    if (argument.isEmpty())
        return std::nullopt;
    return argument;
}

}  // namespace

namespace Anmeldestart {

QString pfad()
{
    static const QString datei = Ablage::anmeldeDatei(label);
    return datei;
}

bool an()
{
    const auto inhalt = eintragLesen();
    return inhalt && programmAus(*inhalt);
}

std::optional<QString> setzen(bool ein)
{
    if (ein) {
        const auto fehler = schreiben();
        protokoll(fehler ? QStringLiteral("Start beim Anmelden nicht eingeschaltet: ") + *fehler
                         : QStringLiteral("Start beim Anmelden: an"));
        return fehler;
    }
    if (const auto grund = entfernen(pfad())) {
        const QString fehler = pfad() + QStringLiteral(" lässt sich nicht entfernen: ") + *grund;
        protokoll(QStringLiteral("Start beim Anmelden nicht ausgeschaltet: ") + fehler);
        return fehler;
    }
    protokoll(QStringLiteral("Start beim Anmelden: aus"));
    return std::nullopt;
}

void nachziehen()
{
    const auto inhalt = eintragLesen();
    if (!inhalt)
        return;
    const auto alt = programmAus(*inhalt);
    if (alt && vorhanden(*alt))
        return;
    // Only a write that failed half way leaves an empty or unreadable entry of ours
    // behind: the user had turned the login start on.
    const QString vorher =
        alt ? *alt + QStringLiteral(" gibt es nicht mehr") : QStringLiteral("der Eintrag nennt kein Programm");
    if (const auto fehler = schreiben())
        protokoll(QStringLiteral("Start beim Anmelden: ") + vorher + QStringLiteral(", Eintrag nicht erneuert: ")
                  + *fehler);
    else
        protokoll(QStringLiteral("Start beim Anmelden: ") + vorher + QStringLiteral(", Eintrag neu geschrieben für ")
                  + programmPfad());
}

QByteArray desktopEintrag(const QString& programm)
{
    const QString eintrag = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=kistenweg\n"
                                           "Exec=")
                            + execArgument(programm)
                            + QStringLiteral(" --hintergrund\n"
                                             "TryExec=")
                            // Blanks as \s: readers trim a value's blanks at either end.
                            + stringWert(programm, false).replace(u' ', QStringLiteral("\\s"))
                            + QStringLiteral("\n"
                                             "Terminal=false\n"
                                             "NoDisplay=true\n"
                                             "X-GNOME-Autostart-enabled=true\n");
    return eintrag.toUtf8();
}

QByteArray launchdListe(const QString& programm)
{
    plist_t liste = plist_new_dict();
    plist_dict_set_item(liste, "Label", plist_new_string(label.toUtf8().constData()));
    plist_t argumente = plist_new_array();
    plist_array_append_item(argumente, plist_new_string(programm.toUtf8().constData()));
    plist_array_append_item(argumente, plist_new_string("--hintergrund"));
    plist_dict_set_item(liste, "ProgramArguments", argumente);
    plist_dict_set_item(liste, "RunAtLoad", plist_new_bool(1));
    plist_dict_set_item(liste, "ProcessType", plist_new_string("Interactive"));
    plist_dict_set_item(liste, "LimitLoadToSessionType", plist_new_string("Aqua"));

    char* xml = nullptr;
    uint32_t laenge = 0;
    plist_to_xml(liste, &xml, &laenge);
    plist_free(liste);
    if (!xml)
        return {};
    const QByteArray ergebnis(xml, static_cast<qsizetype>(laenge));
    plist_to_xml_free(xml);
    return ergebnis;
}

std::optional<QString> wertLesen(QStringView roh)
{
    QString wert;
    for (qsizetype i = 0; i < roh.size(); ++i) {
        if (roh[i] != u'\\') {
            wert += roh[i];
            continue;
        }
        if (++i == roh.size())
            return std::nullopt;
        switch (roh[i].unicode()) {
        case u's':
            wert += u' ';
            break;
        case u'n':
            wert += u'\n';
            break;
        case u't':
            wert += u'\t';
            break;
        case u'r':
            wert += u'\r';
            break;
        case u'\\':
            wert += u'\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return wert;
}

std::optional<QString> programmAusEintrag(const QByteArray& eintrag)
{
    // The first Exec key of the main group; other groups (actions) start other things.
    bool hauptgruppe = false;
    for (QString zeile : QString::fromUtf8(eintrag).split(u'\n')) {
        if (zeile.endsWith(u'\r'))
            zeile.chop(1);
        if (zeile.startsWith(u'[')) {
            hauptgruppe = zeile == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype gleich = zeile.indexOf(u'=');
        if (!hauptgruppe || gleich < 0 || QStringView(zeile).left(gleich).trimmed() != QStringLiteral("Exec"))
            continue;
        const auto wert = wertLesen(QStringView(zeile).mid(gleich + 1).trimmed());
        if (!wert)
            return std::nullopt;
        return erstesArgument(*wert);
    }
    return std::nullopt;
}

std::optional<QString> programmAusListe(const QByteArray& liste)
{
    plist_t wurzel = nullptr;
    plist_from_memory(liste.constData(), static_cast<uint32_t>(liste.size()), &wurzel);
    if (!wurzel)
        return std::nullopt;
    std::optional<QString> programm;
    plist_t argumente =
        plist_get_node_type(wurzel) == PLIST_DICT ? plist_dict_get_item(wurzel, "ProgramArguments") : nullptr;
    plist_t erstes = argumente && plist_get_node_type(argumente) == PLIST_ARRAY && plist_array_get_size(argumente) > 0
                         ? plist_array_get_item(argumente, 0)
                         : nullptr;
    if (erstes && plist_get_node_type(erstes) == PLIST_STRING) {
        char* text = nullptr;
        plist_get_string_val(erstes, &text);
        if (text && *text)
            programm = QString::fromUtf8(text);
        std::free(text);
    }
    plist_free(wurzel);
    return programm;
}

}  // namespace Anmeldestart
