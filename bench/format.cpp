// Cost of the German formatters and of summing a Cloud change tree, run by hand.
#include "core/format.h"
#include "core/json.h"

#include <QJsonObject>

#include <benchmark/benchmark.h>

static void BM_fZahl(benchmark::State& state)
{
    double wert = 1234567.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fZahl(wert));
        wert += 1;
    }
}
BENCHMARK(BM_fZahl);

static void BM_fGB(benchmark::State& state)
{
    double bytes = 99940000000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fGB(bytes));
        bytes += 1e6;
    }
}
BENCHMARK(BM_fGB);

static void BM_fZeitText(benchmark::State& state)
{
    const QString stempel = QStringLiteral("2026-03-10 07:05:59");
    for (auto _ : state)
        benchmark::DoNotOptimize(fZeit(stempel));
}
BENCHMARK(BM_fZeitText);

// A change tree as the Cloud sends it: a few categories with a handful of counts each.
static void BM_summe(benchmark::State& state)
{
    QJsonObject baum;
    for (int kategorie = 0; kategorie < state.range(0); ++kategorie) {
        QJsonObject zahlen;
        for (int i = 0; i < 8; ++i)
            zahlen.insert(QStringLiteral("feld%1").arg(i), i);
        baum.insert(QStringLiteral("kategorie%1").arg(kategorie), zahlen);
    }
    const QJsonValue wert = baum;
    for (auto _ : state)
        benchmark::DoNotOptimize(summe(wert));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 8);
}
BENCHMARK(BM_summe)->Arg(4)->Arg(256);

BENCHMARK_MAIN();
