// The watch step every 3 seconds beside one plain listing of /proc, side by side in one
// run, with 300 and with 2 000 processes of our own: a step while rekordbox is closed,
// and a step while its agent still saves (the counts that end the wait), each after
// something started; and a step on a quiet machine. Goal for the first two: at most 1.5
// times the listing. The run starts the processes itself and takes a PID
// namespace of its own where it may (as root, or in a user namespace of its own), so
// /proc holds exactly them; elsewhere it tops up the machine's processes to the number.
//
// Usage: build/release/bench/bench_wachschritt [benchmark options]
#include "platform/linux/desktop/linux_system.h"
#include "rekordbox/rekordbox.h"
#include "zeitenmerker.h"

#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int groessen[] = {300, 2000};
constexpr const char* namensraumMarke = "KISTENWEG_BANK_NAMENSRAUM";

// The yardstick: what any look at the processes has to pay at least.
int auflisten()
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    int zahl = 0;
    while (const dirent* e = readdir(proc))
        zahl += e->d_name[0] >= '1' && e->d_name[0] <= '9';
    closedir(proc);
    return zahl;
}

pid_t starten(const char* programm)
{
    char* argumente[] = {const_cast<char*>(programm), const_cast<char*>("3600"), nullptr};
    pid_t pid = -1;
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&pid, programm, &aktionen, nullptr, argumente, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&aktionen);
    return pid;
}

void beenden(pid_t pid)
{
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
}

// The processes of the run: sleepers that fill /proc to the size asked, and a stand-in
// rekordboxAgent for the saving wait.
class Bestand {
public:
    Bestand()
    {
        char muster[] = "/tmp/kistenweg-wachschritt.XXXXXX";
        if (mkdtemp(muster))
            ordner_ = muster;
        agentProgramm_ = ordner_ + "/rekordboxAgent";
        if (ordner_.empty() || !QFile::copy(QStringLiteral("/bin/sleep"), QString::fromStdString(agentProgramm_)))
            agentProgramm_.clear();
    }
    ~Bestand()
    {
        for (const pid_t pid : schlaefer_)
            beenden(pid);
        agent(false);
        if (!agentProgramm_.empty())
            unlink(agentProgramm_.c_str());
        if (!ordner_.empty())
            rmdir(ordner_.c_str());
    }

    void herrichten(int groesse, bool mitAgent)
    {
        agent(mitAgent);
        for (int fehlen = groesse - auflisten(); fehlen > 0; --fehlen) {
            const pid_t pid = starten("/bin/sleep");
            if (pid < 0)
                break;
            schlaefer_.push_back(pid);
        }
    }

private:
    void agent(bool an)
    {
        if (an && agent_ < 0 && !agentProgramm_.empty())
            agent_ = starten(agentProgramm_.c_str());
        if (!an && agent_ > 0) {
            beenden(agent_);
            agent_ = -1;
        }
    }

    std::string ordner_;
    std::string agentProgramm_;
    std::vector<pid_t> schlaefer_;
    pid_t agent_ = -1;
};

Bestand* bestand = nullptr;

void Auflisten(benchmark::State& state, int groesse)
{
    bestand->herrichten(groesse, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(auflisten());
    state.counters["Prozesse"] = auflisten();
}

// The agent's system, kept from step to step as the agent keeps it, after its first look.
// Before each step a thread starts and ends, untimed, as something does on any desktop
// between two steps: an id handed out makes the step list /proc. `ruhig`: nothing
// starts, as on a quiet machine.
void Schritt(benchmark::State& state, int groesse, bool agentSpeichert, bool ruhig)
{
    bestand->herrichten(groesse, agentSpeichert);
    LinuxSystem system;
    Rekordbox::lage(system);
    for (auto _ : state) {
        if (!ruhig) {
            state.PauseTiming();
            std::thread([] {}).join();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(Rekordbox::lage(system));
    }
    state.counters["Prozesse"] = auflisten();
}

// "Art/Groesse", the name of a benchmark and the key of its time.
std::string name(const char* art, int groesse)
{
    std::string text = art;
    text += '/';
    text += std::to_string(groesse);
    return text;
}

// Runs this program again as the first process of a PID namespace of its own with its
// own /proc; returns only when that cannot be had.
void inEigenenNamensraum(int argc, char** argv)
{
    if (getpid() == 1 || std::getenv(namensraumMarke))
        return;
    setenv(namensraumMarke, "1", 1);
    std::vector<const char*> aufruf = {"unshare", "--pid", "--fork", "--mount-proc", "--kill-child"};
    if (geteuid() != 0)
        aufruf.insert(aufruf.begin() + 1, {"--user", "--map-root-user"});
    aufruf.push_back("--");
    for (int i = 0; i < argc; ++i)
        aufruf.push_back(argv[i]);
    aufruf.push_back(nullptr);
    execvp(aufruf[0], const_cast<char* const*>(aufruf.data()));
}

}  // namespace

int main(int argc, char** argv)
{
    inEigenenNamensraum(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bestand bestandDesLaufs;
    bestand = &bestandDesLaufs;
    for (const int groesse : groessen) {
        benchmark::RegisterBenchmark(name("Auflisten", groesse).c_str(), Auflisten, groesse)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(name("Wachschritt", groesse).c_str(), Schritt, groesse, false, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(name("Speicherwarten", groesse).c_str(), Schritt, groesse, true, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(name("RuhigerWachschritt", groesse).c_str(), Schritt, groesse, false, true)
            ->Unit(benchmark::kMicrosecond);
    }
    Zeitenmerker merker;
    benchmark::RunSpecifiedBenchmarks(&merker);

    std::printf("%s\n", getpid() == 1 ? "Eigener PID-Namensraum: /proc zeigt nur die Prozesse dieses Laufs."
                                      : "Ohne eigenen PID-Namensraum: /proc zeigt auch die übrigen Prozesse.");
    for (const int groesse : groessen) {
        const double liste = merker.zeiten[name("Auflisten", groesse)];
        if (liste <= 0)
            continue;
        for (const char* schritt : {"Wachschritt", "Speicherwarten", "RuhigerWachschritt"}) {
            const double zeit = merker.zeiten[name(schritt, groesse)];
            if (zeit > 0)
                std::printf("%s / %s: %.2f (Ziel <= 1.5): %s\n", name(schritt, groesse).c_str(),
                            name("Auflisten", groesse).c_str(), zeit / liste,
                            zeit / liste <= 1.5 ? "erreicht" : "VERFEHLT");
        }
    }
    benchmark::Shutdown();
    return 0;
}
