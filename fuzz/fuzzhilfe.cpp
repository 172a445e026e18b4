/*
 * Sets up the private folder once per process, writes inputs into it and ends the run on a failed
 * property.
 */
#include "fuzzhilfe.h"

#include "core/konstanten.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

const QString& fuzzOrdner()
{
    // The order matters: XDG_DATA_HOME has to be set before appOrdner() is asked, or the log link
    // would land outside the private folder.
    static const QString ordner = [] {
        static QTemporaryDir heim;
        qputenv("XDG_DATA_HOME", heim.path().toUtf8());
        QFile::link(QStringLiteral("/dev/null"), appOrdner() + QStringLiteral("kistenweg.log"));
        return heim.path() + u'/';
    }();
    return ordner;
}

QString alsDatei(const QString& name, const std::uint8_t* daten, std::size_t groesse)
{
    const QString pfad = fuzzOrdner() + name;
    // `name` may contain folders, as "rekordbox.app/Contents/Info.plist" does; everything before
    // the last slash is created first.
    QDir().mkpath(pfad.section(u'/', 0, -2));
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || datei.write(reinterpret_cast<const char*>(daten), qint64(groesse)) != qint64(groesse))
        pruefe(false, "Eingabe als Datei geschrieben");
    return pfad;
}

void pruefe(bool bedingung, const char* eigenschaft)
{
    if (bedingung)
        return;
    std::fprintf(stderr, "Eigenschaft verletzt: %s\n", eigenschaft);
    std::abort();
}
