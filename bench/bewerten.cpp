// One sync as kistenweg makes it (probe of /api/status, then POST /api/abgleich,
// answer parsed and judged) against the development Cloud on loopback, compared
// with curl making the same two requests; goal: Bewerten at most 1.2 × Curl.
// A fresh Zentrale per iteration, so the probe is part of every round, as on the
// first sync after start. The Cloud answers uncompressed whatever the client offers
// (Qt offers brotli, curl nothing), so both move the same bytes; curl's figure also
// holds its process start.
#include "assessment/bewertung.h"
#include "cloud/zentrale.h"
#include "core/konto.h"
#include "entwicklungscloud.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

Entwicklungscloud* cloud = nullptr;

void Bewerten(benchmark::State& state)
{
    const Konto konto{"Messung", "Messplatz", "", {cloud->adresse()}};
    for (auto _ : state) {
        Zentrale zentrale(konto);
        const Bewertung b = bewerten(zentrale, Anlass::Hand);
        if (b.art != Art::Gut)
            state.SkipWithError("Abgleich nicht gut");
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(Bewerten)->Unit(benchmark::kMillisecond);

// One curl run with both requests; --next reuses the connection.
void Curl(benchmark::State& state)
{
    const std::string basis = cloud->adresse().toStdString();
    std::vector<std::string> teile = {
        "curl",
        "-s",
        "-o",
        "/dev/null",
        basis + "/api/status",
        "--next",
        "-s",
        "-o",
        "/dev/null",
        "-X",
        "POST",
        "-H",
        "Content-Type: application/json",
        "-H",
        "User-Agent: kistenweg/" KISTENWEG_VERSION,
        "-d",
        R"({"geraet":"Messplatz","anlass":"hand","version":")" KISTENWEG_VERSION R"("})",
        basis + "/api/abgleich",
    };
    std::vector<char*> argumente;
    for (std::string& teil : teile)
        argumente.push_back(teil.data());
    argumente.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argumente.data(), environ) != 0) {
            state.SkipWithError("curl nicht startbar");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("curl gescheitert");
    }
}
BENCHMARK(Curl)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Entwicklungscloud entwicklungscloud;
    if (!entwicklungscloud.starten(0)) {
        std::fprintf(stderr, "Entwicklungs-Cloud startet nicht\n");
        return 1;
    }
    cloud = &entwicklungscloud;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
