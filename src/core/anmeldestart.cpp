#include "core/anmeldestart.h"

#include "core/protokoll.h"
#include "platform/ablage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <plist/plist.h>

namespace {

// One argument in Exec: the quoting rule first (inside double quotes the characters
// " ` $ \ need a backslash), then the escapes of a string value, which readers
// undo before the quoting rule; "%" would otherwise start a field code.
QString execArgument(const QString& argument)
{
    QString zitiert = QStringLiteral("\"");
    for (const QChar z : argument) {
        if (z == u'"' || z == u'`' || z == u'$' || z == u'\\')
            zitiert += u'\\';
        zitiert += z;
    }
    zitiert += u'"';

    QString wert;
    for (const QChar z : zitiert) {
        if (z == u'\\')
            wert += QStringLiteral("\\\\");
        else if (z == u'\n')
            wert += QStringLiteral("\\n");
        else if (z == u'\t')
            wert += QStringLiteral("\\t");
        else if (z == u'\r')
            wert += QStringLiteral("\\r");
        else if (z == u'%')
            wert += QStringLiteral("%%");
        else
            wert += z;
    }
    return wert;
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

}  // namespace

namespace Anmeldestart {

QString url()
{
    static const QString datei = Ablage::anmeldeDatei(label);
    return datei;
}

bool an()
{
    return QFileInfo::exists(url());
}

void setzen(bool ein)
{
    if (ein) {
        const QByteArray inhalt = agentInhalt(programmPfad());
        QDir().mkpath(QFileInfo(url()).absolutePath());
        QSaveFile f(url());
        if (f.open(QIODevice::WriteOnly)) {
            f.write(inhalt);
            f.commit();
        }
        protokoll(QStringLiteral("Start beim Anmelden: an"));
    } else {
        QFile::remove(url());
        protokoll(QStringLiteral("Start beim Anmelden: aus"));
    }
}

QByteArray desktopEintrag(const QString& programm)
{
    const QString eintrag = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=kistenweg\n"
                                           "Exec=")
                            + execArgument(programm)
                            + QStringLiteral(" --hintergrund\n"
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

}  // namespace Anmeldestart
