#pragma once
// The Linux side of the process questions: counts by process name (/proc/PID/comm),
// the bundles of our own running processes (/proc/PID/exe) and the detached start of
// a program.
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
// Starts the program at the path `programm` with `argumente`, in `ordner` (empty: ours),
// in a session of its own that outlives ours, reading nothing; the empty text or the reason.
QString losgeloestStarten(const QString& programm, const QStringList& argumente, const QString& ordner);

}  // namespace Prozesse
