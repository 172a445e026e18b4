#include "testfrist.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double zeitfaktor()
{
    static const double faktor = [] {
        const QByteArray wert = qgetenv("KISTENWEG_ZEITFAKTOR");
        bool ok = false;
        const double zahl = wert.toDouble(&ok);
        // Shorter than written would make sound tests fail; a typo leaves them as written.
        return ok && std::isfinite(zahl) && zahl >= 1.0 ? std::min(zahl, 1000.0) : 1.0;
    }();
    return faktor;
}

}  // namespace

double testfrist(double sekunden)
{
    return sekunden * zeitfaktor();
}

int testfristMs(double sekunden)
{
    return static_cast<int>(std::min(testfrist(sekunden) * 1000.0, 2'000'000'000.0));
}
