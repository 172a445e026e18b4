#pragma once
// Numeric text order: runs of digits compare by value, everything else by
// character code, case-sensitive, no locale. 1.10 > 1.9, 1.4.1 > 1.4.
#include <QString>

// < 0, 0, > 0 like strcmp.
int versionVergleich(const QString& a, const QString& b);
