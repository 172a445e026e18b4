// Window mode from exec to its first frame, against bench_fensterstart_minimal, a
// minimal Qt program showing a window of the same widgets painted alike. Both run on an
// Xvfb of their own, in turn, pair by pair; each is timed from its own execve (the
// child notes the clock right before it), to the first image it puts on the X server,
// noted by the preloaded bench_erstes_bild in both alike. kistenweg syncs with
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
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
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

// Seconds from the program's execve to its first frame; negative when none came.
double laufen(const QString& programm)
{
    const QString marke = umgebung->heim.filePath("erstes_bild");
    QFile::remove(marke);
    std::vector<QByteArray> eintraege = {
        "PATH=/usr/bin:/bin",
        "LANG=C.UTF-8",
        "QT_QPA_PLATFORM=xcb",
        "QT_SCALE_FACTOR=1",
        "HOME=" + QFile::encodeName(umgebung->heim.filePath("heim")),
        "DISPLAY=" + umgebung->display.toLocal8Bit(),
        "LD_PRELOAD=" + QFile::encodeName(umgebung->bildmelder),
        "ERSTES_BILD_DATEI=" + QFile::encodeName(marke),
        "XDG_DATA_HOME=" + QFile::encodeName(umgebung->heim.filePath("daten")),
        "XDG_CONFIG_HOME=" + QFile::encodeName(umgebung->heim.filePath("konfig")),
        "XDG_RUNTIME_DIR=" + QFile::encodeName(umgebung->heim.filePath("laufzeit")),
        "KISTENWEG_PROGRAMME=" + QFile::encodeName(umgebung->heim.filePath("programme")),
    };
    std::vector<char*> envp;
    for (QByteArray& eintrag : eintraege)
        envp.push_back(eintrag.data());
    envp.push_back(nullptr);
    QByteArray pfad = QFile::encodeName(programm);
    char* argv[] = {pfad.data(), nullptr};

    int rohr[2];
    if (pipe2(rohr, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until the program runs.
        const int leer = open("/dev/null", O_RDWR);
        dup2(leer, STDIN_FILENO);
        dup2(leer, STDOUT_FILENO);
        dup2(leer, STDERR_FILENO);
        timespec jetzt{};
        clock_gettime(CLOCK_MONOTONIC, &jetzt);
        const qint64 ns = qint64(jetzt.tv_sec) * 1000000000LL + jetzt.tv_nsec;
        if (write(rohr[1], &ns, sizeof ns) == sizeof ns)
            execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(rohr[1]);
    qint64 beginn = 0;
    const bool gestartet = pid > 0 && read(rohr[0], &beginn, sizeof beginn) == sizeof beginn;
    close(rohr[0]);
    if (pid < 0)
        return -1;

    // An id once reaped may be another process's: it is signalled only while unreaped.
    bool abgeholt = false;
    const auto lebt = [&] {
        abgeholt = abgeholt || waitpid(pid, nullptr, WNOHANG) == pid;
        return !abgeholt;
    };
    double sekunden = -1;
    for (int i = 0; gestartet && i < 30000 && sekunden < 0 && lebt(); ++i) {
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
    if (lebt())
        kill(pid, SIGTERM);
    for (int i = 0; i < 10000 && lebt(); ++i)
        QThread::usleep(1000);
    if (lebt()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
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
