#include "app/qtdeutsch.h"

#include "core/konstanten.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

std::unique_ptr<QTranslator> qtDeutsch()
{
    // Widgets, network and the key names are all in qtbase: its catalogue is all we use.
    auto uebersetzung = std::make_unique<QTranslator>();
    if (!uebersetzung->load(QLocale(QString::fromLatin1(deutsch)), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(uebersetzung.get()))
        return nullptr;
    return uebersetzung;
}
