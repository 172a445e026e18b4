// The settings sheet with a library of about 20 000 playlists and folders: the parsed
// answer to the built tree and its summary (goal ≤ 50 ms), a click on the one top
// folder that holds everything, including the view's repaint (goal ≤ 10 ms), and the
// first frame of a new sheet (goal ≤ 200 ms); dropping a built tree is measured alongside.
// Run by hand: build/<dir>/bench/bench_einstellungen
#include "cloud/zentrale.h"
#include "core/einstellungen.h"
#include "desktop_attrappe.h"
#include "platform/plattform.h"
#include "platform/uhr.h"
#include "system_attrappe.h"
#include "ui/settings/einstellungen_fenster.h"
#include "ui/settings/playlistbaum.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

constexpr int ordnerZahl = 100;
constexpr int listenJeOrdner = 199;

// One top folder, 100 folders in it, 199 playlists in each: 20 101 entries, a quarter
// of them stored as chosen.
QJsonObject bibliothek()
{
    QJsonArray playlisten;
    QJsonArray lokal;
    auto eintrag = [&](int id, int eltern, bool ordner, int seq) {
        const QString uuid = QStringLiteral("uuid-%1").arg(id);
        playlisten.append(QJsonObject{{"id", id}, {"eltern", eltern}, {"uuid", uuid},
                                      {"name", QStringLiteral("Playlist %1").arg(id)}, {"ordner", ordner},
                                      {"titel", id % 500}, {"seq", seq}});
        if (!ordner && id % 4 == 0)
            lokal.append(uuid);
    };
    eintrag(1, 0, true, 0);
    int id = 2;
    for (int o = 0; o < ordnerZahl; ++o) {
        const int ordnerId = id++;
        eintrag(ordnerId, 1, true, ordnerZahl - o);
        for (int l = 0; l < listenJeOrdner; ++l)
            eintrag(id++, ordnerId, false, l % 7);
    }
    return QJsonObject{{"playlisten", playlisten}, {"lokal", QJsonObject{{"mac", lokal}}}};
}

// A sheet builds its tree once, into an empty model; dropping it is not part of the goal.
void AntwortZuBaum(benchmark::State& state)
{
    const QJsonValue antwort = bibliothek();
    std::size_t eintraege = 0;
    for (auto _ : state) {
        auto modell = std::make_unique<Playlistbaum>();
        modell->einlesen(antwort, Playlistbaum::vorherAus(antwort, QStringLiteral("mac")));
        benchmark::DoNotOptimize(modell->zusammenfassung({}));
        state.PauseTiming();
        eintraege = Playlistbaum::alle(modell->wurzeln()).size();
        modell.reset();
        state.ResumeTiming();
    }
    state.counters["eintraege"] = double(eintraege);
}

void BaumVerwerfen(benchmark::State& state)
{
    const QJsonValue antwort = bibliothek();
    for (auto _ : state) {
        state.PauseTiming();
        auto modell = std::make_unique<Playlistbaum>();
        modell->einlesen(antwort, {});
        state.ResumeTiming();
        modell.reset();
    }
}

BENCHMARK(AntwortZuBaum)->Unit(benchmark::kMillisecond);
BENCHMARK(BaumVerwerfen)->Unit(benchmark::kMillisecond);

void OberenOrdnerUmschalten(benchmark::State& state)
{
    const QJsonValue antwort = bibliothek();
    Playlistbaum modell;
    modell.einlesen(antwort, {});
    QTreeView baum;
    baum.setModel(&modell);
    baum.setHeaderHidden(true);
    baum.setUniformRowHeights(true);
    baum.resize(408, 280);
    baum.expand(modell.index(0, 0));
    baum.show();
    QApplication::processEvents();
    bool an = true;
    for (auto _ : state) {
        modell.setData(modell.index(0, 0), an ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        baum.viewport()->repaint();
        an = !an;
    }
}
BENCHMARK(OberenOrdnerUmschalten)->Unit(benchmark::kMillisecond);

void ErstesBild(benchmark::State& state)
{
    QTemporaryDir ordner;
    Einstellungen einst(ordner.filePath("einstellungen.json"));
    Zentrale zentrale(Konto{"Studio", "mac", "geheim", {}});
    QtUhr uhr;
    SystemAttrappe system;
    DesktopAttrappe desktop;
    const QList<Installation> installationen{{"7.1.3", "/A/7/rekordbox.app"}, {"6.8.5", "/A/6/rekordbox.app"}};
    for (auto _ : state) {
        EinstellungenFenster fenster(Konto{"Studio", "mac", "geheim", {}}, zentrale, einst, installationen, {},
                                     desktop.plattform(uhr, system), nullptr);
        fenster.show();
        // repaint() draws synchronously, so the frame is complete when it returns.
        QApplication::processEvents();
        fenster.repaint();
        benchmark::DoNotOptimize(fenster.isVisible());
    }
}
BENCHMARK(ErstesBild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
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
