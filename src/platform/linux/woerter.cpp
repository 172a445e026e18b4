#include "platform/woerter.h"

QString Woerter::rechner()
{
    return QStringLiteral("Computer");
}

QString Woerter::rechnerGenitiv()
{
    return QStringLiteral("Computers");
}

// Panels of Linux desktops are not always at the top, and not always a menu bar.
QString Woerter::leiste()
{
    return QStringLiteral("Leiste");
}

// The download is a package, which the package manager installs over the old version.
QString Woerter::updateErsetzt()
{
    return QStringLiteral("Das Paket ersetzt beim Installieren die alte Version");
}

// Linux desktops hide no application as a whole; a window is minimised.
bool Woerter::ausblendenImMenue()
{
    return false;
}

QString Woerter::minimieren()
{
    return QStringLiteral("Minimieren");
}
