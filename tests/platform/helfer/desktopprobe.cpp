// The real seam of this machine as main builds it, on the buses its environment names:
// posts one notification, writes "bereit", then "klick <ziel>" for a clicked
// notification, "aufgewacht" for every wake and "verbunden" each time the network
// is back.
#include "platform/aufwachmelder.h"
#include "platform/echte_plattform.h"
#include "platform/mitteilungen.h"
#include "platform/netzmelder.h"

#include <QApplication>
#include <cstdio>

namespace {

void zeile(const QString& text)
{
    std::puts(qPrintable(text));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    EchtePlattform::vorbereiten();
    QApplication app(argc, argv);
    const EchtePlattform echt;
    const Plattform plattform = echt.plattform();
    plattform.mitteilungen.beimKlick([](const QString& ziel) { zeile(QStringLiteral("klick ") + ziel); });
    plattform.aufwachmelder.beimAufwachen([] { zeile(QStringLiteral("aufgewacht")); });
    plattform.netzmelder.beiVerbindung([] { zeile(QStringLiteral("verbunden")); });
    plattform.mitteilungen.mitteilen(
        QStringLiteral("Version 1.5"), QStringLiteral("ist da"),
        Mitteilungsziel{QStringLiteral("https://example.org/probe"), QStringLiteral("Herunterladen"), QString()},
        Dringlichkeit::Normal);
    zeile(QStringLiteral("bereit"));
    return QApplication::exec();
}
