// Reading a crafted Info.plist, run by hand: 100 000 nested arrays in binary form
// (900 KB) and 1 000 000 nested elements in XML (15 MB). Both must read as no version
// in milliseconds; the parser alone overflows its stack on either.
#include "platform/bundleinfo.h"

#include "dateien.h"
#include "testbundle.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray binaerVerschachtelt(int ebenen)
{
    QList<QByteArray> objekte;
    for (int i = 1; i < ebenen; ++i)
        objekte.append(Binaerobjekt::liste({quint32(i)}));
    objekte.append(Binaerobjekt::liste({}));
    return binaerListe(objekte);
}

QByteArray xmlVerschachtelt(int ebenen)
{
    return "<plist>" + QByteArray("<array>").repeated(ebenen) + QByteArray("</array>").repeated(ebenen) + "</plist>";
}

void lesen(benchmark::State& state, const QByteArray& info)
{
    QTemporaryDir ordner;
    dateiSchreiben(ordner.filePath(QStringLiteral("rekordbox.app/Contents/Info.plist")), info);
    const QString bundle = ordner.filePath(QStringLiteral("rekordbox.app"));
    for (auto _ : state)
        benchmark::DoNotOptimize(Bundleinfo::text(bundle, "CFBundleShortVersionString"));
}

void BM_BinaerHunderttausendEbenen(benchmark::State& state)
{
    lesen(state, binaerVerschachtelt(100'000));
}
BENCHMARK(BM_BinaerHunderttausendEbenen)->Unit(benchmark::kMillisecond);

void BM_XmlMillionEbenen(benchmark::State& state)
{
    lesen(state, xmlVerschachtelt(1'000'000));
}
BENCHMARK(BM_XmlMillionEbenen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
