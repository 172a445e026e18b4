#pragma once
// Program-wide constants: the version, the folder of our files, the German locale
// and the trial-run sentence.
#include <QString>

// From the project version in CMakeLists.txt.
inline const QString VERSION = QStringLiteral(KISTENWEG_VERSION);

// The reverse-DNS id of the application: the name of its desktop entry, icon and AppStream data.
inline const QString programmKennung = QStringLiteral("de.kistenweg.kistenweg");

// ICU locale id of all German number formatting.
inline constexpr const char* deutsch = "de_DE";

inline const QString PROBE = QStringLiteral("Probebetrieb: kistenweg prüft vorerst nur und überträgt noch nichts.");

// The folder of the account, settings and log files, with a trailing "/".
// The platform's folder for application data plus "kistenweg"; created with its
// parents on first use, a failure is ignored.
QString appOrdner();
