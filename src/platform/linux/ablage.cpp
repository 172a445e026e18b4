#include "platform/ablage.h"

#include <QDir>
#include <QStorageInfo>

namespace {

// The XDG base directory rules ignore a relative or empty value.
QString xdgOrdner(const char* variable, const QString& vorgabe)
{
    const QString xdg = qEnvironmentVariable(variable);
    return !xdg.isEmpty() && QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + vorgabe;
}

}  // namespace

QString Ablage::benutzerdaten()
{
    return xdgOrdner("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

Ablage::Anmeldeform Ablage::anmeldeform()
{
    return Anmeldeform::Desktopeintrag;
}

QString Ablage::anmeldeDatei(const QString& label)
{
    return xdgOrdner("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/autostart/") + label
           + QStringLiteral(".desktop");
}

// Linux has no one folder for applications: a user puts a program of their own into
// ~/Applications, an administrator one for all into /opt, and /Applications is where a
// layout copied from the computers the rekordbox bundles come from keeps them.
// KISTENWEG_PROGRAMME names the one folder to search instead (the demo, the package
// check, the tests).
QStringList Ablage::programmOrdner()
{
    const QString ort = qEnvironmentVariable("KISTENWEG_PROGRAMME");
    if (!ort.isEmpty())
        return {ort};
    return {QDir::homePath() + QStringLiteral("/Applications"), QStringLiteral("/opt"),
            QStringLiteral("/Applications")};
}

std::optional<qint64> Ablage::frei()
{
    const QStorageInfo datentraeger(QDir::homePath());
    if (!datentraeger.isValid() || !datentraeger.isReady())
        return std::nullopt;
    const qint64 frei = datentraeger.bytesAvailable();
    if (frei < 0)
        return std::nullopt;
    return frei;
}
