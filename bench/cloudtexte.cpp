// The main window showing the verdict on hostile answers that stay under the size cap:
// a 5 MB "fehler" text, 100 000 other computers in "andere", and a 5 MB "stand". What
// the main thread does with a verdict (labels set, layout, one frame); goal ≤ 50 ms
// each. Reading and judging the answer's bytes runs on a pool thread and is measured
// alongside.
// Run by hand: build/<dir>/bench/bench_cloudtexte
#include "assessment/bewertung.h"
#include "cloud/zentrale.h"
#include "core/einstellungen.h"
#include "desktop_attrappe.h"
#include "fensterlauf.h"
#include "platform/uhr.h"
#include "system_attrappe.h"
#include "ui/main/hauptfenster.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QTemporaryDir>

namespace {

QJsonObject fehlerAntwort()
{
    return QJsonObject{{"ergebnis", QJsonObject{{"zustand", "fehler"}, {"fehler", QString(5'000'000, u'x')}}}};
}

QJsonObject andereAntwort()
{
    QJsonArray andere;
    for (int i = 0; i < 100'000; ++i)
        andere.append(QJsonObject{{"name", QStringLiteral("Mac %1").arg(i)}, {"laeuft", true}});
    return QJsonObject{{"ergebnis", QJsonObject{{"zustand", "aktuell"}}}, {"andere", andere}};
}

QJsonObject standAntwort()
{
    return QJsonObject{{"ergebnis", QJsonObject{{"zustand", "aktuell"}}},
                       {"statistik", QJsonObject{{"titel", 1}, {"stand", QString(5'000'000, u'7')}}}};
}

// The answer as the Cloud sends it.
const QByteArray& antwortFuer(int fall)
{
    static const QByteArray antworten[] = {
        QJsonDocument(fehlerAntwort()).toJson(QJsonDocument::Compact),
        QJsonDocument(andereAntwort()).toJson(QJsonDocument::Compact),
        QJsonDocument(standAntwort()).toJson(QJsonDocument::Compact),
    };
    return antworten[fall];
}

void Bewerten(benchmark::State& state)
{
    const QByteArray& antwort = antwortFuer(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bewertenAntwort(Abgleichsantwort::lesen(antwort)));
}
BENCHMARK(Bewerten)->Arg(0)->Arg(1)->Arg(2)->ArgName("fehler/andere/stand")->Unit(benchmark::kMillisecond);

// From the verdict's arrival on the main thread to its frame drawn; between two rounds
// the window shows a short verdict again, so every round really changes the labels.
void Anzeigen(benchmark::State& state)
{
    QTemporaryDir ordner;
    Einstellungen einst(ordner.filePath("einstellungen.json"));
    const Konto konto{"Studio", "mac", "geheim", {}};
    const auto zentrale = std::make_shared<Zentrale>(konto);
    QtUhr uhr;
    SystemAttrappe system;
    DesktopAttrappe desktop;
    Hauptfenster hauptfenster(konto, zentrale, einst, std::nullopt, nullptr, desktop.plattform(uhr, system));
    hauptfenster.fenster()->show();
    QApplication::processEvents();

    const Bewertung feindlich = bewertenAntwort(Abgleichsantwort::lesen(antwortFuer(int(state.range(0)))));
    const Bewertung kurz = bewertenAntwort(Abgleichsantwort::lesen(R"({"ergebnis":{"zustand":"aktuell"}})"));
    for (auto _ : state) {
        hauptfenster.bewertungZeigen(feindlich);
        QApplication::processEvents();
        // repaint() draws synchronously, so the frame is complete when it returns.
        hauptfenster.fenster()->repaint();
        state.PauseTiming();
        hauptfenster.bewertungZeigen(kurz);
        QApplication::processEvents();
        hauptfenster.fenster()->repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(Anzeigen)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("fehler/andere/stand")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return fensterBenchmarksLaufen(argc, argv);
}
