#pragma once
// The Linux side of the process questions: counts by process name (/proc/PID/comm),
// the bundles of our own running processes (/proc/PID/exe) and the detached start of
// a bundle.
#include <QList>
#include <QString>
#include <QStringList>

namespace Prozesse {

// For each of `namen`, in its order, the processes of every user named exactly so, as
// pgrep -x counts them. A name is taken literally.
QList<int> anzahlen(const QStringList& namen);
// The path before the last "/Contents/MacOS/" of each of our processes' executables;
// processes outside a bundle and other users' processes are left out.
QStringList laufendeBundles();
// Starts Contents/MacOS/<CFBundleExecutable> detached; the empty text or the reason.
QString bundleStarten(const QString& bundle);

}  // namespace Prozesse
