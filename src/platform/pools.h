#pragma once
// The thread pools for blocking work. Qt's global pool has only as many threads as
// cores, so 480-second syncs there would starve each other.
#include <QThreadPool>

QThreadPool& netzpool();  // Cloud requests: room for several long syncs at once
QThreadPool& nebenpool();  // low-priority checks

// Held by a thread of its own, outside the pools, for as long as it is inside Qt and
// may stay there (a bus connection that never returns). The end of the process must
// not tear down Qt's statics under such a thread.
class Seitenarbeit {
public:
    Seitenarbeit();
    ~Seitenarbeit();
    Seitenarbeit(const Seitenarbeit&) = delete;
    Seitenarbeit& operator=(const Seitenarbeit&) = delete;
};

// Whether a pool task or a Seitenarbeit still runs.
bool hintergrundLaeuft();
