#include "core/konstanten.h"

#include <QDir>

namespace {

QString datenOrdner()
{
    // The XDG rules ignore a relative or empty value.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

}  // namespace

QString appOrdner()
{
    static const QString ordner = [] {
        const QString pfad = QDir::cleanPath(datenOrdner() + QStringLiteral("/kistenweg")) + u'/';
        QDir().mkpath(pfad);
        return pfad;
    }();
    return ordner;
}
