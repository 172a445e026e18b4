#pragma once
// The Linux side of the process questions: pgrep counts, the bundles of our own
// running processes (/proc/PID/exe) and the detached start of a bundle.
#include <QString>
#include <QStringList>

namespace Prozesse {

int pgrepAnzahl(const QString& name);
// The path before the last "/Contents/MacOS/" of each of our processes' executables;
// processes outside a bundle and other users' processes are left out.
QStringList laufendeBundles();
// Starts Contents/MacOS/<CFBundleExecutable> detached; the empty text or the reason.
QString bundleStarten(const QString& bundle);

}  // namespace Prozesse
