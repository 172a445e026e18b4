#include "app/startoptionen.h"

Startoptionen Startoptionen::lesen(const QStringList& argumente)
{
    Startoptionen o;
    const qsizetype bei = argumente.indexOf(QStringLiteral("--bild"));
    if (bei >= 0 && bei + 1 < argumente.size())
        o.bild = argumente.at(bei + 1);
    o.hintergrund = argumente.contains(QStringLiteral("--hintergrund"));
    return o;
}

Startoptionen Startoptionen::lesen(int argc, char** argv)
{
    QStringList argumente;
    for (int i = 1; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    return lesen(argumente);
}
