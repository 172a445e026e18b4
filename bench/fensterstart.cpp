// Window mode from exec to its first frame, against bench_fensterstart_minimal, a
// minimal Qt program showing a window of the same widgets. Both run on an Xvfb of their
// own, in turn, pair by pair; the first frame is the first image a program puts on the
// X server, noted by the preloaded bench_erstes_bild in both alike. kistenweg syncs with
// a development Cloud that answers at once, on no session bus. Goal: the median of the
// pairs' ratios at most 1.3.
// Run by hand: build/<dir>/bench/bench_fensterstart
#include "cloudstart.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

struct Umgebung {
    QTemporaryDir heim;
    QProcess anzeige;
    QProcess cloud;
    QString display;
    QString programm;
    QString minimal;
    QString bildmelder;
};

Umgebung* umgebung = nullptr;
std::vector<double> verhaeltnisse;
double summeFenster = 0;
double summeMinimal = 0;

qint64 jetztNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Seconds from the start to the first frame; negative when none came.
double laufen(const QString& programm)
{
    const QString marke = umgebung->heim.filePath("erstes_bild");
    QFile::remove(marke);
    QProcessEnvironment u;
    u.insert("PATH", "/usr/bin:/bin");
    u.insert("LANG", "C.UTF-8");
    u.insert("HOME", umgebung->heim.filePath("heim"));
    u.insert("DISPLAY", umgebung->display);
    u.insert("QT_QPA_PLATFORM", "xcb");
    u.insert("QT_SCALE_FACTOR", "1");
    u.insert("LD_PRELOAD", umgebung->bildmelder);
    u.insert("ERSTES_BILD_DATEI", marke);
    u.insert("XDG_DATA_HOME", umgebung->heim.filePath("daten"));
    u.insert("XDG_CONFIG_HOME", umgebung->heim.filePath("konfig"));
    u.insert("XDG_RUNTIME_DIR", umgebung->heim.filePath("laufzeit"));
    u.insert("KISTENWEG_PROGRAMME", umgebung->heim.filePath("programme"));
    QProcess p;
    p.setProcessEnvironment(u);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const qint64 beginn = jetztNs();
    p.start(programm, {});
    double sekunden = -1;
    for (int i = 0; i < 30000 && sekunden < 0 && p.state() != QProcess::NotRunning; ++i) {
        QFile f(marke);
        if (f.open(QIODevice::ReadOnly)) {
            bool gelesen = false;
            const qint64 bild = f.readAll().trimmed().toLongLong(&gelesen);
            if (gelesen)
                sekunden = double(bild - beginn) / 1e9;
        }
        if (sekunden < 0)
            QThread::usleep(500);
    }
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
    return sekunden;
}

void BM_Paare(benchmark::State& state)
{
    for (auto _ : state) {
        const double fenster = laufen(umgebung->programm);
        const double minimal = laufen(umgebung->minimal);
        if (fenster < 0 || minimal < 0) {
            state.SkipWithError("ein Programm zeigte kein Bild");
            return;
        }
        summeFenster += fenster;
        summeMinimal += minimal;
        verhaeltnisse.push_back(fenster / minimal);
        state.SetIterationTime(fenster);
    }
    state.counters["minimal_ms"] = summeMinimal / double(state.iterations()) * 1000;
}

BENCHMARK(BM_Paare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

bool vorbereiten(const QString& ordner)
{
    umgebung->programm = QDir(ordner).filePath("../kistenweg");
    umgebung->minimal = QDir(ordner).filePath("bench_fensterstart_minimal");
    umgebung->bildmelder = QStringLiteral(BILDMELDER);
    const QString cloud = QDir(ordner).filePath("../tools/devcloud/kistenweg-cloud");
    for (const QString& p : {umgebung->programm, umgebung->minimal, umgebung->bildmelder, cloud})
        if (!QFile::exists(p)) {
            std::fprintf(stderr, "fehlt: %s\n", qPrintable(p));
            return false;
        }

    umgebung->anzeige.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    if (!umgebung->anzeige.waitForReadyRead(10000))
        return false;
    umgebung->display = ":" + QString::fromLatin1(umgebung->anzeige.readLine()).trimmed();

    const QString adresse = entwicklungscloudStarten(umgebung->cloud, cloud);
    for (const char* teil : {"konfig", "programme", "heim", "laufzeit"})
        QDir().mkpath(umgebung->heim.filePath(teil));
    QFile::setPermissions(umgebung->heim.filePath("laufzeit"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return !adresse.isEmpty() && kontoSchreiben(umgebung->heim.filePath("daten"), adresse);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Umgebung u;
    umgebung = &u;
    const bool bereit = vorbereiten(QCoreApplication::applicationDirPath());
    if (bereit) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    for (QProcess* p : {&u.cloud, &u.anzeige}) {
        p->kill();
        p->waitForFinished();
    }
    if (!bereit)
        return 1;
    if (!verhaeltnisse.empty()) {
        std::sort(verhaeltnisse.begin(), verhaeltnisse.end());
        const double n = double(verhaeltnisse.size());
        std::printf("Fensterbetrieb bis zum ersten Bild: %.1f ms, Minimalprogramm: %.1f ms, "
                    "Verhältnis im Median der Paare %.2f (Ziel ≤ 1,3)\n",
                    summeFenster / n * 1000, summeMinimal / n * 1000, verhaeltnisse[verhaeltnisse.size() / 2]);
    }
    return 0;
}
