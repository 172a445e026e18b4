#pragma once
// Numeric text order: runs of digits compare by value, everything else by
// character code, case-sensitive, no locale. 1.10 > 1.9, 1.4.1 > 1.4.
#include <QString>

// < 0, 0, > 0 like strcmp. Equal values written with different leading zeros
// decide only between otherwise equal texts: more zeros is smaller (1.04 < 1.4).
int versionVergleich(const QString& a, const QString& b);
