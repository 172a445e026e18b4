/*
 * Creates each pool on first use and reports whether work is still under way, in a pool or in a
 * thread that holds a Seitenarbeit.
 */
#include "platform/pools.h"

#include <atomic>

QThreadPool& netzpool()
{
    // Never deleted, because QThreadPool's destructor waits for its running tasks and would hold
    // up the exit.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(16);
        p->setExpiryTimeout(60'000);
        return p;
    }();
    return *pool;
}

QThreadPool& nebenpool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(2);
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return *pool;
}

namespace {

std::atomic<int> seitenarbeiten{0};

}  // namespace

Seitenarbeit::Seitenarbeit()
{
    ++seitenarbeiten;
}

Seitenarbeit::~Seitenarbeit()
{
    --seitenarbeiten;
}

bool hintergrundLaeuft()
{
    return seitenarbeiten > 0 || netzpool().activeThreadCount() > 0 || nebenpool().activeThreadCount() > 0;
}
