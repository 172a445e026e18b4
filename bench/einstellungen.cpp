// The settings sheet with libraries of about 20 000 playlists and folders: from the
// answer's bytes to the shown tree and its summary (goal ≤ 50 ms), a click on the one
// top folder that holds everything, including the view's repaint (goal ≤ 10 ms), and
// the first frame of a new sheet (goal ≤ 200 ms); dropping a built tree is measured
// alongside. Three shapes of 20 001 entries: flat (all playlists in one folder), 100
// folders of 200 playlists, and 10 000 folders of one playlist each.
// Run by hand: build/<dir>/bench/bench_einstellungen
#include "core/einstellungen.h"
#include "cloud/zentrale.h"
#include "desktop_attrappe.h"
#include "fensterlauf.h"
#include "platform/plattform.h"
#include "platform/uhr.h"
#include "system_attrappe.h"
#include "ui/settings/einstellungen_fenster.h"
#include "ui/settings/playlistansicht.h"
#include "ui/settings/playlistbaum.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>

namespace {

constexpr int eintraegeGesamt = 20001;

// One top folder holding `ordnerZahl` folders that share the rest of the 20 001 entries
// as playlists (all of them straight in the top folder when there are none); a quarter
// of the playlists stored as chosen. The answer as the Cloud sends it.
QByteArray bibliothek(int ordnerZahl)
{
    QJsonArray playlisten;
    QJsonArray lokal;
    auto eintrag = [&](int id, int eltern, bool ordner, int seq) {
        const QString uuid = QStringLiteral("uuid-%1").arg(id);
        playlisten.append(QJsonObject{{"id", id},
                                      {"eltern", eltern},
                                      {"uuid", uuid},
                                      {"name", QStringLiteral("Playlist %1").arg(id)},
                                      {"ordner", ordner},
                                      {"titel", id % 500},
                                      {"seq", seq}});
        if (!ordner && id % 4 == 0)
            lokal.append(uuid);
    };
    eintrag(1, 0, true, 0);
    int id = 2;
    const int listen = eintraegeGesamt - 1 - ordnerZahl;
    if (ordnerZahl == 0) {
        for (int l = 0; l < listen; ++l)
            eintrag(id++, 1, false, l % 7);
    }
    for (int o = 0; o < ordnerZahl; ++o) {
        const int ordnerId = id++;
        eintrag(ordnerId, 1, true, ordnerZahl - o);
        const int hier = listen / ordnerZahl + (o < listen % ordnerZahl ? 1 : 0);
        for (int l = 0; l < hier; ++l)
            eintrag(id++, ordnerId, false, l % 7);
    }
    const QJsonObject antwort{{"playlisten", playlisten}, {"lokal", QJsonObject{{"mac", lokal}}}};
    return QJsonDocument(antwort).toJson(QJsonDocument::Compact);
}

void gestalten(benchmark::internal::Benchmark* b)
{
    b->ArgName("ordner")->Arg(0)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
}

// The sheet's outline as it is built: rows of 22 points, no header, 408 × 280.
void einrichten(Playlistansicht& baum, Playlistbaum& modell)
{
    baum.setModel(&modell);
    baum.setHeaderHidden(true);
    baum.setUniformRowHeights(true);
    baum.resize(408, 280);
    baum.show();
    QApplication::processEvents();
}

// The path of a loaded answer: the bytes parsed as the request layer parses them, the
// stored choice, the tree built into the sheet's empty model with its view attached,
// the summary line, and the first frame of the outline. Dropping the answer and the
// tree afterwards is not counted (BaumVerwerfen measures the tree's part).
void AntwortZuBaum(benchmark::State& state)
{
    const QByteArray bytes = bibliothek(int(state.range(0)));
    std::size_t eintraege = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto modell = std::make_unique<Playlistbaum>();
        auto baum = std::make_unique<Playlistansicht>();
        einrichten(*baum, *modell);
        auto info = std::make_unique<QLabel>();
        QJsonValue antwort;
        state.ResumeTiming();

        antwort = QJsonDocument::fromJson(bytes).object();
        modell->einlesen(antwort, Playlistbaum::vorherAus(antwort, QStringLiteral("mac")));
        info->setText(modell->zusammenfassung({}));
        // The reset is laid out on the next turn of the loop; repaint() then draws at once.
        QApplication::processEvents();
        baum->viewport()->repaint();

        state.PauseTiming();
        eintraege = Playlistbaum::alle(modell->wurzeln()).size();
        baum.reset();
        info.reset();
        modell.reset();
        antwort = QJsonValue();
        state.ResumeTiming();
    }
    state.counters["eintraege"] = double(eintraege);
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(AntwortZuBaum)->Apply(gestalten);

void BaumVerwerfen(benchmark::State& state)
{
    const QJsonValue antwort = QJsonDocument::fromJson(bibliothek(int(state.range(0)))).object();
    for (auto _ : state) {
        state.PauseTiming();
        auto modell = std::make_unique<Playlistbaum>();
        modell->einlesen(antwort, {});
        state.ResumeTiming();
        modell.reset();
    }
}
BENCHMARK(BaumVerwerfen)->Apply(gestalten);

// The top folder open, as after the user opened it; every click changes all entries.
void OberenOrdnerUmschalten(benchmark::State& state)
{
    const QJsonValue antwort = QJsonDocument::fromJson(bibliothek(int(state.range(0)))).object();
    Playlistbaum modell;
    modell.einlesen(antwort, {});
    Playlistansicht baum;
    einrichten(baum, modell);
    baum.expand(modell.index(0, 0));
    QApplication::processEvents();
    bool an = true;
    for (auto _ : state) {
        modell.setData(modell.index(0, 0), an ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        baum.viewport()->repaint();
        an = !an;
    }
}
BENCHMARK(OberenOrdnerUmschalten)->Apply(gestalten);

void ErstesBild(benchmark::State& state)
{
    QTemporaryDir ordner;
    Einstellungen einst(ordner.filePath("einstellungen.json"));
    const auto zentrale = std::make_shared<Zentrale>(Konto{"Studio", "mac", "geheim", {}});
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
    return fensterBenchmarksLaufen(argc, argv);
}
