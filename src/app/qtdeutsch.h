#pragma once
// Qt's own words in German: the names of keys in shortcuts ("Strg+W"), Qt's dialogs,
// buttons and context menus, and the network reasons that stand inside our texts.
#include <QTranslator>
#include <memory>

// Installs Qt's German translations for the life of the returned object; none when they
// are not installed, and then Qt keeps its English.
std::unique_ptr<QTranslator> qtDeutsch();
