/*
 * Starts the development Cloud from the command line and keeps it running. Arguments and scenario
 * are read in full before the server is created, so a mistake in either ends the program before a
 * port is opened. Exit status 2 stands for bad arguments or an unreadable scenario, 1 for a port
 * that could not be bound.
 */
#include "aufruf.h"
#include "entwicklungscloud.h"

#include <QStringList>
#include <cstdio>
#include <mutex>

namespace {

void ausgeben(std::FILE* ziel, const QString& text)
{
    std::fputs(text.toUtf8().constData(), ziel);
    // Flushed each time, so a program reading through a pipe sees a line at once.
    std::fflush(ziel);
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList argumente;
    for (int i = 1; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    auto gelesen = aufrufLesen(argumente);
    if (auto* meldung = std::get_if<QString>(&gelesen)) {
        ausgeben(stderr, *meldung + QStringLiteral("\n\n") + hilfeText());
        return 2;
    }
    const Aufruf aufruf = std::get<Aufruf>(gelesen);
    if (aufruf.hilfe) {
        ausgeben(stdout, hilfeText());
        return 0;
    }

    Szenario szenario;
    if (!aufruf.szenario.isEmpty()) {
        auto geladen = Szenario::laden(aufruf.szenario);
        if (auto* meldung = std::get_if<QString>(&geladen)) {
            ausgeben(stderr, QStringLiteral("Szenario nicht lesbar: ") + *meldung + QStringLiteral("\n"));
            return 2;
        }
        szenario = std::get<Szenario>(std::move(geladen));
    }

    Entwicklungscloud cloud(std::move(szenario), aufruf.schluessel);
    std::mutex ausgabe;
    cloud.mitschreiben([&ausgabe](const QString& zeile) {
        // Requests are logged from several worker threads; the lock keeps their lines whole.
        std::lock_guard lock(ausgabe);
        ausgeben(stdout, zeile + QStringLiteral("\n"));
    });
    {
        // The address line comes first, before the line of any early request.
        std::lock_guard lock(ausgabe);
        if (!cloud.starten(aufruf.port)) {
            ausgeben(stderr,
                     QStringLiteral("Port ") + QString::number(aufruf.port) + QStringLiteral(" ist nicht frei.\n"));
            return 1;
        }
        // Asked only after starten, since port 0 gets its real number there.
        ausgeben(stdout, QStringLiteral("kistenweg-cloud hört auf ") + cloud.adresse() + QStringLiteral("\n"));
    }
    // Nothing in main calls stoppen, so the program serves until it is ended from outside.
    cloud.warten();
    return 0;
}
