#pragma once
// The main of a benchmark that shows windows: offscreen unless a platform is named, and
// our files (settings, log) in a private folder, never in the user's home.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

inline int fensterBenchmarksLaufen(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir heim;
    qputenv("XDG_DATA_HOME", (heim.path() + "/daten").toUtf8());
    qputenv("XDG_CONFIG_HOME", (heim.path() + "/konfig").toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
