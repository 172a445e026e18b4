/*
 * Runs a child process and gathers its two output streams in growing buffers, so a question about
 * the output covers the whole run so far. Reading happens on demand: a query first drains what
 * QProcess holds, then looks at the buffer. The waits poll such queries through warteBis, whose
 * event loop lets QProcess notice new output and the end of the process. EigeneAnzeige builds on
 * this with Xvfb, which reports its display number on standard output.
 */
#include "mitschrift.h"

#include "test_uhr.h"
#include "testfrist.h"

#include <csignal>

namespace {

// Generous: a start under ASan on a loaded 2-core machine.
constexpr double frist = 30;

}  // namespace

Mitschrift::Mitschrift(const QString& programm, const QProcessEnvironment& umgebung, const QStringList& argumente)
{
    prozess_.setProcessEnvironment(umgebung);
    prozess_.start(programm, argumente);
}

Mitschrift::~Mitschrift()
{
    // The wait after the kill reaps the process before prozess_ itself is destroyed.
    if (prozess_.state() != QProcess::NotRunning) {
        prozess_.kill();
        prozess_.waitForFinished(testfristMs(10));
    }
}

QByteArray Mitschrift::ausgabe()
{
    ausgabe_ += prozess_.readAllStandardOutput();
    return ausgabe_;
}

QByteArray Mitschrift::fehlerausgabe()
{
    fehlerausgabe_ += prozess_.readAllStandardError();
    return fehlerausgabe_;
}

int Mitschrift::zeilen(const QByteArray& zeile)
{
    // Split leaves the text after the last newline as a piece of its own, so an unfinished last
    // line counts as soon as it equals `zeile`.
    return static_cast<int>(ausgabe().split('\n').count(zeile));
}

bool Mitschrift::warteAuf(const QByteArray& zeile, int anzahl)
{
    return warteBis([&] { return zeilen(zeile) >= anzahl; }, frist);
}

bool Mitschrift::endetMit(int status)
{
    // The exit values count once the process has ended; death by a signal is a CrashExit and gives
    // false whatever the code.
    return warteBis([&] { return prozess_.state() == QProcess::NotRunning; }, frist)
           && prozess_.exitStatus() == QProcess::NormalExit && prozess_.exitCode() == status;
}

bool Mitschrift::laeuft() const
{
    return prozess_.state() != QProcess::NotRunning;
}

void Mitschrift::signal(int nummer)
{
    // Once it has ended its id is 0, and a kill of 0 would reach the test's own group.
    if (const auto pid = static_cast<pid_t>(prozess_.processId()); pid > 0)
        ::kill(pid, nummer);
}

EigeneAnzeige::EigeneAnzeige(const QProcessEnvironment& umgebung)
    : xvfb_(QStringLiteral("Xvfb"), umgebung,
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
             QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")})
{}

bool EigeneAnzeige::bereit(QProcessEnvironment& umgebung)
{
    // Xvfb writes the number of the display it found free once it accepts clients.
    if (!warteBis([&] { return xvfb_.ausgabe().endsWith('\n'); }, frist))
        return false;
    // The output "7\n" becomes the display ":7".
    umgebung.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(xvfb_.ausgabe().trimmed()));
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return true;
}
