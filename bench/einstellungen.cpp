// The settings sheet with libraries of about 20 000 playlists and folders: from the
// answer's bytes to the shown tree and its summary (goal ≤ 50 ms), a click on the one
// top folder that holds everything, including the view's repaint (goal ≤ 10 ms), and
// the first frame of a new sheet (goal ≤ 200 ms); dropping a built tree is measured
// alongside. Three shapes of 20 001 entries: flat (all playlists in one folder), 100
// folders of 200 playlists, and 10 000 folders of one playlist each. And a large
// library of 25 000 entries, at once, twice and four times its size, from its bytes to
// the first frame (goal ≤ 50 ms at its size, growing in step), the reading alone beside
// Qt's parser over the same bytes. And one top folder of 12 500 folders of one playlist
// each, ×1 ×2 ×4: building the tree beside a tick of the open top folder.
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

// One top folder holding `ordnerZahl` folders that share the rest of the `gesamt` entries
// as playlists (all of them straight in the top folder when there are none); a quarter
// of the playlists stored as chosen. The answer as the Cloud sends it.
QByteArray bibliothek(int ordnerZahl, int gesamt = eintraegeGesamt)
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
    const int listen = gesamt - 1 - ordnerZahl;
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

// As the sheet reads an answer.
Playlistantwort wieDasFenster(QByteArray bytes)
{
    return Playlistantwort::lesen(std::move(bytes), QStringLiteral("mac"));
}

// The path of a loaded answer: the bytes read by `lesen` with the stored choice, the
// tree built into the sheet's empty model with its view attached, the summary line, and
// the first frame of the outline. Dropping the tree afterwards is not counted
// (BaumVerwerfen measures that).
void zumBild(benchmark::State& state, const QByteArray& bytes)
{
    std::size_t eintraege = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto modell = std::make_unique<Playlistbaum>();
        auto baum = std::make_unique<Playlistansicht>();
        einrichten(*baum, *modell);
        auto info = std::make_unique<QLabel>();
        // The bytes as the request layer hands them over: its own, not shared.
        QByteArray uebergeben(bytes.constData(), bytes.size());
        state.ResumeTiming();

        modell->einlesen(wieDasFenster(std::move(uebergeben)));
        info->setText(modell->zusammenfassung({}));
        // The reset is laid out on the next turn of the loop; repaint() then draws at once.
        QApplication::processEvents();
        baum->viewport()->repaint();

        state.PauseTiming();
        eintraege = Playlistbaum::alle(modell->wurzeln()).size();
        baum.reset();
        info.reset();
        modell.reset();
        state.ResumeTiming();
    }
    state.counters["eintraege"] = double(eintraege);
    state.counters["bytes"] = double(bytes.size());
}

void AntwortZuBaum(benchmark::State& state)
{
    zumBild(state, bibliothek(int(state.range(0))));
}
BENCHMARK(AntwortZuBaum)->Apply(gestalten);

// A large library as a DJ's grows: 20 000 × `faktor` playlists of 10 tracks on average
// (200 000 × `faktor`) in 5 000 × `faktor` folders, 50 × `faktor` at the top with 99
// below each, four playlists in every folder; a quarter of the playlists chosen. About
// 2.65 MB × `faktor`.
QByteArray grosseBibliothek(int faktor)
{
    QJsonArray playlisten;
    QJsonArray lokal;
    int id = 1;
    auto eintrag = [&](int eltern, bool ordner, int seq) {
        const int eigene = id++;
        const QString uuid = QStringLiteral("%1").arg(quint64(eigene) * 2654435761u, 16, 16, QLatin1Char('0'));
        playlisten.append(QJsonObject{
            {"id", eigene},
            {"eltern", eltern},
            {"uuid", uuid},
            {"name", (ordner ? QStringLiteral("Ordner ") : QStringLiteral("Set ")) + QString::number(eigene)},
            {"ordner", ordner},
            {"titel", ordner ? 0 : eigene % 21},
            {"seq", seq}});
        if (!ordner && eigene % 4 == 0)
            lokal.append(uuid);
        return eigene;
    };
    auto listen = [&](int ordner) {
        for (int l = 0; l < 4; ++l)
            eintrag(ordner, false, 3 - l);
    };
    for (int oben = 0; oben < 50 * faktor; ++oben) {
        const int ordner = eintrag(0, true, oben);
        listen(ordner);
        for (int unten = 0; unten < 99; ++unten)
            listen(eintrag(ordner, true, unten));
    }
    const QJsonObject antwort{{"playlisten", playlisten}, {"lokal", QJsonObject{{"mac", lokal}}}};
    return QJsonDocument(antwort).toJson(QJsonDocument::Compact);
}

void groessen(benchmark::internal::Benchmark* b)
{
    b->ArgName("faktor")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
}

// Goal: ≤ 50 ms at faktor 1, growing in step with the library.
void GrosseBibliothekZumBild(benchmark::State& state)
{
    zumBild(state, grosseBibliothek(int(state.range(0))));
}
BENCHMARK(GrosseBibliothekZumBild)->Apply(groessen);

// The yardstick of the reading: Qt's parser alone over the same bytes, as the request
// layer parses our own small files, without taking a single entry out.
void GrosseBibliothekQtDokument(benchmark::State& state)
{
    const QByteArray bytes = grosseBibliothek(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
}
BENCHMARK(GrosseBibliothekQtDokument)->Apply(groessen);

// The reading alone, on the worker thread in the sheet.
void GrosseBibliothekLesen(benchmark::State& state)
{
    const QByteArray bytes = grosseBibliothek(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray uebergeben(bytes.constData(), bytes.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(wieDasFenster(std::move(uebergeben)));
    }
}
BENCHMARK(GrosseBibliothekLesen)->Apply(groessen);

// The tree alone from an answer already read, on the main thread in the sheet, which
// hands the answer over.
void GrosseBibliothekBaum(benchmark::State& state)
{
    const Playlistantwort antwort = wieDasFenster(grosseBibliothek(int(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        auto modell = std::make_unique<Playlistbaum>();
        Playlistantwort uebergeben = antwort;
        state.ResumeTiming();
        modell->einlesen(std::move(uebergeben));
        state.PauseTiming();
        modell.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(GrosseBibliothekBaum)->Apply(groessen);

void BaumVerwerfen(benchmark::State& state)
{
    const Playlistantwort antwort = Playlistantwort::lesen(bibliothek(int(state.range(0))), {});
    for (auto _ : state) {
        state.PauseTiming();
        auto modell = std::make_unique<Playlistbaum>();
        modell->einlesen(antwort);
        state.ResumeTiming();
        modell.reset();
    }
}
BENCHMARK(BaumVerwerfen)->Apply(gestalten);

// The top folder open, as after the user opened it; every click changes all entries.
void umschalten(benchmark::State& state, const QByteArray& bytes)
{
    Playlistbaum modell;
    modell.einlesen(Playlistantwort::lesen(bytes, {}));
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

void OberenOrdnerUmschalten(benchmark::State& state)
{
    umschalten(state, bibliothek(int(state.range(0))));
}
BENCHMARK(OberenOrdnerUmschalten)->Apply(gestalten);

// 12 500 × `faktor` folders of one playlist each in the one top folder, 25 001 entries at
// faktor 1: the tick of the open top folder (goal: at most a quarter of building the tree
// from the answer, growing in step) beside building it.
QByteArray vieleOrdner(int faktor)
{
    return bibliothek(12500 * faktor, 25000 * faktor + 1);
}

void AntwortZuBaumGross(benchmark::State& state)
{
    zumBild(state, vieleOrdner(int(state.range(0))));
}
BENCHMARK(AntwortZuBaumGross)->Apply(groessen);

void OberenOrdnerUmschaltenGross(benchmark::State& state)
{
    umschalten(state, vieleOrdner(int(state.range(0))));
}
BENCHMARK(OberenOrdnerUmschaltenGross)->Apply(groessen);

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
