#pragma once
// What this program changes about Qt itself, once the QApplication exists and before
// any window is made.
//
// The style: the platform's own, with the overflow icon of menu and tool bars read
// only when it is drawn (see ui/kit/stil.h).
//
// Qt's global thread pool: our own work runs in pools of its own (platform/pools.h),
// so this one serves only Qt's painting, which hands every antialiased fill of a
// translucent colour over a hundred rows or so to it in slices and waits for them. On
// a window as small as ours each slice is a few microseconds of work, less than
// starting a thread or waking one; one helper thread keeps the fill off the main
// thread's stack as Qt wants it, without one thread per processor.
void qtEinrichten();
