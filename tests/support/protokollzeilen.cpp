#include "protokollzeilen.h"

#include "core/konstanten.h"

#include <QFile>

namespace {

// "yyyy-MM-dd HH:mm:ss" and two blanks.
constexpr qsizetype stempelLaenge = 21;

}  // namespace

QStringList protokollzeilen()
{
    QFile f(appOrdner() + QStringLiteral("kistenweg.log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList meldungen;
    for (const QString& zeile : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        meldungen << zeile.mid(stempelLaenge);
    return meldungen;
}

void protokollLeeren()
{
    QFile::remove(appOrdner() + QStringLiteral("kistenweg.log"));
}
