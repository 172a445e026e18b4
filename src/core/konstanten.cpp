/*
 * Derives the data folder's path once, in a function-local static that later calls reuse, even
 * across threads.
 */
#include "core/konstanten.h"

#include "platform/ablage.h"

#include <QDir>

QString appOrdner()
{
    static const QString ordner = [] {
        const QString pfad = QDir::cleanPath(Ablage::benutzerdaten() + QStringLiteral("/kistenweg")) + u'/';
        QDir().mkpath(pfad);
        return pfad;
    }();
    return ordner;
}
