// The watch step every 3 seconds: is rekordbox open (the bundles of our own processes),
// and while it saves, how many "rekordbox" and "rekordboxAgent" of ours run. Both
// against one pgrep -x start, the other way to ask. Meant to run as an ordinary user, as
// the agent does; bench_wachschritt holds the step to a plain listing of /proc.
#include "platform/linux/desktop/linux_system.h"
#include "rekordbox/rekordbox.h"
#include "zeitenmerker.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void Offen(benchmark::State& state)
{
    LinuxSystem system;
    for (auto _ : state)
        benchmark::DoNotOptimize(Rekordbox::offen(system));
}
BENCHMARK(Offen)->Unit(benchmark::kMicrosecond);

void Zaehlen(benchmark::State& state)
{
    LinuxSystem system;
    for (auto _ : state)
        benchmark::DoNotOptimize(Rekordbox::laeuft(system));
}
BENCHMARK(Zaehlen)->Unit(benchmark::kMicrosecond);

// One pgrep -x as the counts used to start it: posix_spawn with its output in a pipe,
// read to the end, the child reaped.
int pgrep(const char* name)
{
    int rohr[2];
    if (pipe2(rohr, O_CLOEXEC) != 0)
        return 0;
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char programm[] = "/usr/bin/pgrep";
    char genau[] = "-x";
    char* argumente[] = {programm, genau, const_cast<char*>(name), nullptr};
    pid_t pid = -1;
    const int fehler = posix_spawn(&pid, programm, &aktionen, nullptr, argumente, environ);
    posix_spawn_file_actions_destroy(&aktionen);
    close(rohr[1]);
    int zeilen = 0;
    char puffer[4096];
    for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            zeilen += puffer[i] == '\n';
    }
    close(rohr[0]);
    if (fehler == 0)
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    return zeilen;
}

void PgrepStart(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pgrep("rekordbox"));
}
BENCHMARK(PgrepStart)->Unit(benchmark::kMicrosecond);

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
    Zeitenmerker merker;
    benchmark::RunSpecifiedBenchmarks(&merker);
    const double offen = merker.zeiten["Offen"];
    const double zaehlen = merker.zeiten["Zaehlen"];
    const double start = merker.zeiten["PgrepStart"];
    const Prozesszahl zahl = prozesseZaehlen();
    std::printf("Prozesse: %d, davon eigene: %d (uid %d)\n", zahl.alle, zahl.eigene, static_cast<int>(geteuid()));
    if (start > 0) {
        std::printf("Offen/pgrep: %.4f (Ziel <= 0.02)\n", offen / start);
        std::printf("Zählen/pgrep: %.4f\n", zaehlen / start);
        std::printf("Offen+Zählen/pgrep: %.4f\n", (offen + zaehlen) / start);
    }
    benchmark::Shutdown();
    return 0;
}
