#include "platform/endesignale.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int signale[] = {SIGTERM, SIGINT, SIGHUP};

// The writing end for the handler; a signal handler can reach nothing else.
volatile sig_atomic_t schreibende = -1;

// Only async-signal-safe calls: one byte into the pipe. A full pipe already holds a
// wake-up for the main thread, so a byte that does not fit is not missed.
void beiSignal(int nummer)
{
    const int gesichert = errno;
    const char zeichen = static_cast<char>(nummer);
    if (schreibende >= 0) {
        const ssize_t geschrieben = write(schreibende, &zeichen, 1);
        static_cast<void>(geschrieben);
    }
    errno = gesichert;
}

}  // namespace

struct Endesignale::Innen {
    int rohr[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> melder;
    std::function<void()> handler;
};

Endesignale::Endesignale() : innen_(std::make_unique<Innen>())
{
    if (pipe2(innen_->rohr, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    schreibende = innen_->rohr[1];
    innen_->melder = std::make_unique<QSocketNotifier>(innen_->rohr[0], QSocketNotifier::Read);
    QObject::connect(innen_->melder.get(), &QSocketNotifier::activated, innen_->melder.get(), [innen = innen_.get()] {
        // Signals that came in together (a kill and a logout) end the program once.
        char zeichen[64];
        ssize_t gelesen;
        bool angekommen = false;
        while ((gelesen = read(innen->rohr[0], zeichen, sizeof zeichen)) > 0 || (gelesen < 0 && errno == EINTR))
            angekommen = angekommen || gelesen > 0;
        if (angekommen && innen->handler)
            innen->handler();
    });

    struct sigaction aktion {};
    aktion.sa_handler = beiSignal;
    sigemptyset(&aktion.sa_mask);
    // Interrupted system calls resume, so no read elsewhere in the program sees EINTR.
    aktion.sa_flags = SA_RESTART;
    for (const int nummer : signale)
        sigaction(nummer, &aktion, nullptr);
}

Endesignale::~Endesignale()
{
    struct sigaction vorgabe {};
    vorgabe.sa_handler = SIG_DFL;
    sigemptyset(&vorgabe.sa_mask);
    for (const int nummer : signale)
        sigaction(nummer, &vorgabe, nullptr);
    schreibende = -1;
    innen_->melder.reset();
    for (const int ende : innen_->rohr)
        if (ende >= 0)
            close(ende);
}

void Endesignale::beimSignal(std::function<void()> handler)
{
    innen_->handler = std::move(handler);
}
