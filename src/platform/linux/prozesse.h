#pragma once
// The Linux side of the process questions: pgrep counts, the bundles of our own
// running processes (/proc/PID/exe) and the detached start of a bundle.
#include <QList>
#include <QString>
#include <QStringList>

namespace Prozesse {

// Processes named exactly `name`, counted by /usr/bin/pgrep -x; 0 when it cannot run.
int pgrepAnzahl(const QString& name);
// The same for several names at once: all pgreps run side by side, the counts come
// back in the order of `namen`.
QList<int> pgrepAnzahlen(const QStringList& namen);
// The path before the last "/Contents/MacOS/" of each of our processes' executables;
// processes outside a bundle and other users' processes are left out.
QStringList laufendeBundles();
// Starts Contents/MacOS/<CFBundleExecutable> detached; the empty text or the reason.
QString bundleStarten(const QString& bundle);

}  // namespace Prozesse
