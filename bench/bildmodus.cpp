// Image mode from process start to the written PNG, against a development Cloud that
// answers at once, compared with bench_bildmodus_minimal, which asks the Cloud the same
// two requests, waits as long and writes one window of the same size.
// Time: both clocks stop when the PNG file is complete, before either program quits.
// The 0.4 s export delay and the sync are taken off, so what remains is the window's
// own cost. The sync is measured as image mode meets it: the first one in a fresh
// process, whose network stack starts cold. Goal: ratio at most 1.3.
// Processor time: user and system time of each whole run, taken off nothing (the
// yardstick makes the same requests). Goal: ratio at most 1.2.
// Run by hand: build/<dir>/bench/bench_bildmodus
#include "assessment/bewertung.h"
#include "cloud/zentrale.h"
#include "cloudstart.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr double exportVerzoegerung = 0.4;

struct Umgebung {
    QTemporaryDir heim;
    QProcess cloud;
    QString adresse;
    QString programm;
    QString minimal;
    int hoehe = 600;
};

Umgebung* umgebung = nullptr;
double mittelBild = 0;
double mittelMinimal = 0;
double mittelAbgleich = 0;
double rechenBild = 0;
double rechenMinimal = 0;

// User and system time of all children waited for so far.
double kinderRechenzeit()
{
    rusage verbrauch{};
    getrusage(RUSAGE_CHILDREN, &verbrauch);
    const auto sekunden = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return sekunden(verbrauch.ru_utime) + sekunden(verbrauch.ru_stime);
}

QProcessEnvironment prozessUmgebung()
{
    QProcessEnvironment u = QProcessEnvironment::systemEnvironment();
    u.insert("QT_QPA_PLATFORM", "offscreen");
    u.insert("QT_SCALE_FACTOR", "1");
    u.insert("XDG_DATA_HOME", umgebung->heim.filePath("daten"));
    u.insert("XDG_CONFIG_HOME", umgebung->heim.filePath("konfig"));
    u.insert("KISTENWEG_PROGRAMME", umgebung->heim.filePath("programme"));
    return u;
}

// Seconds from start until the image file is complete, that is closed after writing or
// moved into place whole;
// negative when the program failed or left no image. What a program does after its
// image is written (quitting, tearing down) is left out alike for both. `rechenzeit`
// gets the processor time of the whole run, `ausgabe` what the program printed.
double laufen(const QString& programm, const QStringList& argumente, const QString& bild, double& rechenzeit,
              QByteArray* ausgabe = nullptr)
{
    QFile::remove(bild);
    const int beobachter = inotify_init1(IN_CLOEXEC);
    if (beobachter < 0
        || inotify_add_watch(beobachter, QFile::encodeName(QFileInfo(bild).absolutePath()).constData(),
                             IN_CLOSE_WRITE | IN_MOVED_TO)
               < 0) {
        if (beobachter >= 0)
            close(beobachter);
        return -1;
    }
    const QByteArray name = QFile::encodeName(QFileInfo(bild).fileName());

    QProcess p;
    p.setProcessEnvironment(prozessUmgebung());
    const double vorher = kinderRechenzeit();
    QElapsedTimer uhr;
    uhr.start();
    p.start(programm, argumente);
    double sekunden = -1;
    alignas(inotify_event) char puffer[4096];
    pollfd warten{beobachter, POLLIN, 0};
    while (sekunden < 0 && uhr.elapsed() < 60000 && poll(&warten, 1, 60000) > 0) {
        const ssize_t laenge = read(beobachter, puffer, sizeof puffer);
        for (ssize_t stelle = 0; laenge > 0 && stelle < laenge;) {
            const auto* ereignis = reinterpret_cast<const inotify_event*>(puffer + stelle);
            if (ereignis->len > 0 && name == ereignis->name)
                sekunden = double(uhr.nsecsElapsed()) / 1e9;
            stelle += static_cast<ssize_t>(sizeof(inotify_event) + ereignis->len);
        }
    }
    close(beobachter);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0
        || !QFile::exists(bild))
        return -1;
    rechenzeit = kinderRechenzeit() - vorher;
    if (ausgabe)
        *ausgabe = p.readAllStandardOutput();
    return sekunden;
}

const char* kalterAbgleich = "--kalter-abgleich";

// In the child process started by BM_Abgleich: one sync with a fresh client (it
// probes first, as image mode's only client does); prints its seconds.
int einAbgleich(const QString& adresse)
{
    Zentrale zentrale(Konto{"Bank", "Bank", "", {adresse}});
    QElapsedTimer uhr;
    uhr.start();
    const Bewertung b = bewerten(zentrale, Anlass::Hand);
    std::printf("%.9f\n", double(uhr.nsecsElapsed()) / 1e9);
    return b.offline ? 1 : 0;
}

void BM_Abgleich(benchmark::State& state)
{
    double summe = 0;
    for (auto _ : state) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {kalterAbgleich, umgebung->adresse});
        bool gelesen = false;
        const double sekunden =
            p.waitForFinished(60000) && p.exitCode() == 0 ? p.readAllStandardOutput().trimmed().toDouble(&gelesen) : 0;
        if (!gelesen) {
            state.SkipWithError("der Abgleich im frischen Prozess schlug fehl");
            return;
        }
        summe += sekunden;
        state.SetIterationTime(sekunden);
    }
    mittelAbgleich = summe / double(state.iterations());
}

void BM_Bildbetrieb(benchmark::State& state)
{
    const QString bild = umgebung->heim.filePath("kistenweg.png");
    double summe = 0;
    double rechnen = 0;
    for (auto _ : state) {
        double rechenzeit = 0;
        const double gesamt = laufen(umgebung->programm, {"--bild", bild}, bild, rechenzeit);
        rechnen += rechenzeit;
        if (gesamt < 0) {
            state.SkipWithError("kistenweg --bild schrieb kein Bild");
            return;
        }
        const double eigen = gesamt - exportVerzoegerung - mittelAbgleich;
        summe += eigen;
        state.SetIterationTime(eigen);
    }
    umgebung->hoehe = QImage(bild).height();
    mittelBild = summe / double(state.iterations());
    rechenBild = rechnen / double(state.iterations());
    state.counters["rechenzeit_ms"] = rechenBild * 1000;
}

void BM_Minimal(benchmark::State& state)
{
    const QString bild = umgebung->heim.filePath("minimal.png");
    double summe = 0;
    double rechnen = 0;
    for (auto _ : state) {
        double rechenzeit = 0;
        QByteArray ausgabe;
        const double gesamt = laufen(umgebung->minimal, {bild, QString::number(umgebung->hoehe), umgebung->adresse},
                                     bild, rechenzeit, &ausgabe);
        rechnen += rechenzeit;
        if (gesamt < 0) {
            state.SkipWithError("bench_bildmodus_minimal schrieb kein Bild");
            return;
        }
        // Its wait is the export delay's; its requests it timed itself. On its one
        // connection the second request waits for the delayed acknowledgement of the
        // first (Nagle), which image mode's two connections do not.
        bool gelesen = false;
        const double anfragen = ausgabe.trimmed().toDouble(&gelesen);
        if (!gelesen) {
            state.SkipWithError("bench_bildmodus_minimal nannte die Zeit seiner Anfragen nicht");
            return;
        }
        const double eigen = gesamt - exportVerzoegerung - anfragen;
        summe += eigen;
        state.SetIterationTime(eigen);
    }
    mittelMinimal = summe / double(state.iterations());
    rechenMinimal = rechnen / double(state.iterations());
    state.counters["rechenzeit_ms"] = rechenMinimal * 1000;
}

// The order matters: the sync time is taken off image mode, image mode's height sizes
// the yardstick's window.
BENCHMARK(BM_Abgleich)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_Bildbetrieb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_Minimal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

bool vorbereiten(const QString& ordner)
{
    umgebung->programm = QDir(ordner).filePath("../kistenweg");
    umgebung->minimal = QDir(ordner).filePath("bench_bildmodus_minimal");
    const QString cloud = QDir(ordner).filePath("../tools/devcloud/kistenweg-cloud");
    for (const QString& p : {umgebung->programm, umgebung->minimal, cloud})
        if (!QFile::exists(p)) {
            std::fprintf(stderr, "fehlt: %s\n", qPrintable(p));
            return false;
        }

    umgebung->adresse = entwicklungscloudStarten(umgebung->cloud, cloud);
    QDir().mkpath(umgebung->heim.filePath("programme"));
    return !umgebung->adresse.isEmpty() && kontoSchreiben(umgebung->heim.filePath("daten"), umgebung->adresse);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], kalterAbgleich) == 0)
        return einAbgleich(QString::fromLocal8Bit(argv[2]));
    Umgebung u;
    umgebung = &u;
    if (!vorbereiten(QCoreApplication::applicationDirPath()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    u.cloud.kill();
    u.cloud.waitForFinished();
    if (mittelBild > 0 && mittelMinimal > 0)
        std::printf("Bildbetrieb ohne Abgleich und Verzögerung: %.1f ms, Minimalprogramm: %.1f ms, "
                    "Verhältnis %.2f (Ziel ≤ 1,3)\n",
                    mittelBild * 1000, mittelMinimal * 1000, mittelBild / mittelMinimal);
    if (rechenBild > 0 && rechenMinimal > 0)
        std::printf("Rechenzeit je Lauf: Bildbetrieb %.1f ms, Minimalprogramm %.1f ms, Verhältnis %.2f (Ziel ≤ 1,2)\n",
                    rechenBild * 1000, rechenMinimal * 1000, rechenBild / rechenMinimal);
    return 0;
}
