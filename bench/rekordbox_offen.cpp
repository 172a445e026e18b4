// The watch asks every 3 seconds whether rekordbox is open. This compares one scan
// of our own processes' bundles with one pgrep start, the other way to ask.
#include "platform/linux/prozesse.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

void BundleScan(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Prozesse::laufendeBundles());
}
BENCHMARK(BundleScan)->Unit(benchmark::kMicrosecond);

void PgrepStart(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Prozesse::pgrepAnzahl(QStringLiteral("rekordbox")));
}
BENCHMARK(PgrepStart)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration (the mean when repeated) for the
// ratio printed at the end.
class Merker : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                zeiten[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> zeiten;
};

struct Prozesszahl {
    int alle = 0;
    int eigene = 0;
};

Prozesszahl prozesseZaehlen()
{
    Prozesszahl zahl;
    DIR* proc = opendir("/proc");
    if (!proc)
        return zahl;
    while (const dirent* e = readdir(proc)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        ++zahl.alle;
        struct stat info {};
        if (fstatat(dirfd(proc), e->d_name, &info, 0) == 0 && info.st_uid == geteuid())
            ++zahl.eigene;
    }
    closedir(proc);
    return zahl;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Merker merker;
    benchmark::RunSpecifiedBenchmarks(&merker);
    const double scan = merker.zeiten["BundleScan"];
    const double pgrep = merker.zeiten["PgrepStart"];
    const Prozesszahl zahl = prozesseZaehlen();
    std::printf("Prozesse: %d, davon eigene: %d\n", zahl.alle, zahl.eigene);
    if (scan > 0 && pgrep > 0)
        std::printf("Verhältnis Scan/pgrep: %.4f (Ziel <= 0.02)\n", scan / pgrep);
    benchmark::Shutdown();
    return 0;
}
