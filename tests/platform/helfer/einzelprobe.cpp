// A stand-in agent for the tests of the single instance and the end signals: takes the
// one place (in the folder given, else in the runtime folder), writes "agent" and every
// re-open to its output, and ends with "beendet" and status 0 on an end signal.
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
    if (!einzeln.nehmen(argumente.contains(QStringLiteral("--hintergrund")) ? Einzelinstanz::Wunsch::Nichts
                                                                            : Einzelinstanz::Wunsch::Wiederoeffnen))
        return 0;
    einzeln.beimWiederoeffnen([] { zeile("reopen"); });
    zeile("agent");
    return QCoreApplication::exec();
}
