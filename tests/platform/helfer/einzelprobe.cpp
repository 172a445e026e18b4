// A stand-in agent for the tests of the single instance and the end signals: takes the
// one place (in the folder given, else in the runtime folder), writes "agent" and every
// re-open to its output ("läuft schon" for a plain start beside an agent it cannot
// reach), and ends with "beendet" and status 0 on an end signal.
// einzelprobe [--ordner PFAD] [--hintergrund]
#include "core/konstanten.h"
#include "core/protokoll.h"
#include "platform/einzelinstanz.h"
#include "platform/endesignale.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

void zeile(const char* text)
{
    std::puts(text);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = QCoreApplication::arguments();
    const qsizetype ordnerStelle = argumente.indexOf(QStringLiteral("--ordner"));
    Endesignale signale;
    signale.beimSignal([] {
        zeile("beendet");
        QCoreApplication::exit(0);
    });
    Einzelinstanz einzeln(ordnerStelle > 0 ? argumente.value(ordnerStelle + 1) : QString(),
                          appOrdner() + QStringLiteral("laufzeit"), protokoll);
    const bool hintergrund = argumente.contains(QStringLiteral("--hintergrund"));
    switch (einzeln.nehmen(hintergrund ? Einzelinstanz::Wunsch::Nichts : Einzelinstanz::Wunsch::Wiederoeffnen)) {
    case Einzelinstanz::Ergebnis::Agent:
        break;
    case Einzelinstanz::Ergebnis::Unerreichbar:
        if (!hintergrund)
            zeile("läuft schon");
        return 0;
    case Einzelinstanz::Ergebnis::Beenden:
        return 0;
    }
    einzeln.beimWiederoeffnen([] { zeile("reopen"); });
    zeile("agent");
    return QCoreApplication::exec();
}
