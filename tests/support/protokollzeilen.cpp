/*
 * Reads the log file afresh on each call, so lines written between two calls show up in the
 * second.
 */
#include "protokollzeilen.h"

#include "core/konstanten.h"
#include "dateien.h"

#include <QFile>

namespace {

// "yyyy-MM-dd HH:mm:ss" and two blanks.
constexpr qsizetype stempelLaenge = 21;

QString protokollpfad()
{
    return appOrdner() + QStringLiteral("kistenweg.log");
}

}  // namespace

QStringList protokollzeilen()
{
    QStringList meldungen;
    // The stamp is cut by width, 10 + 1 + 8 + 2 = 21 characters, without checking what stands
    // there.
    for (const QString& zeile : protokolltext().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        meldungen << zeile.mid(stempelLaenge);
    return meldungen;
}

QString protokolltext()
{
    return QString::fromUtf8(dateiLesen(protokollpfad()));
}

void protokollLeeren()
{
    QFile::remove(protokollpfad());
}
