#pragma once
// The thread pools for blocking work. Qt's global pool has only as many threads as
// cores, so 480-second syncs there would starve each other.
#include <QThreadPool>

QThreadPool& netzpool();  // Cloud requests: room for several long syncs at once
QThreadPool& nebenpool();  // low-priority checks
