// Peak memory of image mode while the Cloud answers the sync with far too much: an
// answer of 1 GiB with its length announced, and one without end. kistenweg runs as
// its own process against a server on 127.0.0.1; its peak resident size comes from
// the kernel (wait4). Goal: at most the cap (32 MiB) plus 60 MB in both cases; a
// small answer is measured alongside as the yardstick. Each case runs five times.
// Run by hand, while no rekordbox runs (image mode skips the sync then):
// build/<dir>/bench/bench_antwortgrenze [path to kistenweg]
#include "cloud/zentrale.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr size_t gibibyte = size_t(1) << 30;
const std::string block(64 * 1024, ' ');

// The sync's answer for each address prefix: small, 1 GiB announced, endless.
void einrichten(httplib::Server& server, std::atomic<bool>& halt)
{
    server.Get(R"(/(\w+)/api/status)",
               [](const httplib::Request&, httplib::Response& a) { a.set_content("{}", "application/json"); });
    server.Post("/klein/api/abgleich", [](const httplib::Request&, httplib::Response& a) {
        a.set_content(R"({"ergebnis":{"zustand":"aktuell"}})", "application/json");
    });
    server.Post("/gross/api/abgleich", [&halt](const httplib::Request&, httplib::Response& a) {
        a.set_content_provider(gibibyte, "application/json", [&halt](size_t versatz, size_t, httplib::DataSink& senke) {
            return !halt && senke.write(block.data(), std::min(block.size(), gibibyte - versatz));
        });
    });
    server.Post("/endlos/api/abgleich", [&halt](const httplib::Request&, httplib::Response& a) {
        a.set_chunked_content_provider("application/json", [&halt](size_t, httplib::DataSink& senke) {
            return !halt && senke.write(block.data(), block.size());
        });
    });
}

struct Lauf {
    double sekunden = 0;
    double spitzeMB = 0;
    int status = -1;
};

Lauf laufen(const std::string& programm, const QString& heim, const std::string& bild)
{
    std::vector<std::string> umgebung;
    for (char** e = environ; *e; ++e)
        umgebung.emplace_back(*e);
    umgebung.push_back("QT_QPA_PLATFORM=offscreen");
    umgebung.push_back("XDG_DATA_HOME=" + (heim + "/daten").toStdString());
    umgebung.push_back("XDG_CONFIG_HOME=" + (heim + "/konfig").toStdString());
    umgebung.push_back("KISTENWEG_PROGRAMME=" + (heim + "/programme").toStdString());
    std::vector<char*> env;
    for (std::string& e : umgebung)
        env.push_back(e.data());
    env.push_back(nullptr);
    std::string a0 = programm, a1 = "--bild", a2 = bild;
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};

    Lauf lauf;
    QElapsedTimer uhr;
    uhr.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, programm.c_str(), nullptr, nullptr, argv, env.data()) != 0)
        return lauf;
    int status = 0;
    rusage verbrauch{};
    wait4(pid, &status, 0, &verbrauch);
    lauf.sekunden = double(uhr.nsecsElapsed()) / 1e9;
    lauf.spitzeMB = double(verbrauch.ru_maxrss) * 1024.0 / 1e6;
    lauf.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return lauf;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::string programm =
        argc > 1 ? argv[1] : QDir(QCoreApplication::applicationDirPath()).filePath("../kistenweg").toStdString();

    httplib::Server server;
    std::atomic<bool> halt = false;
    einrichten(server, halt);
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread faden([&] { server.listen_after_bind(); });

    QTemporaryDir heim;
    QDir().mkpath(heim.filePath("daten/kistenweg"));
    QDir().mkpath(heim.filePath("programme"));
    const double grenzeMB = double(Zentrale::antwortGrenze) / 1e6;
    std::printf("%-8s %10s %14s %8s   Ziel: Spitze <= %.1f MB (Grenze + 60 MB)\n", "Antwort", "Sekunden",
                "Spitze RSS MB", "Status", grenzeMB + 60);
    for (const char* art : {"klein", "gross", "endlos"}) {
        QFile konto(heim.filePath("daten/kistenweg/konto.json"));
        konto.open(QIODevice::WriteOnly | QIODevice::Truncate);
        konto.write(QStringLiteral(R"({"geraet": "Messplatz", "server": ["http://127.0.0.1:%1/%2"]})")
                        .arg(port)
                        .arg(QString::fromLatin1(art))
                        .toUtf8());
        konto.close();
        for (int runde = 0; runde < 5; ++runde) {
            const Lauf lauf = laufen(programm, heim.path(), heim.filePath("bild.png").toStdString());
            std::printf("%-8s %10.2f %14.1f %8d   %s\n", art, lauf.sekunden, lauf.spitzeMB, lauf.status,
                        lauf.spitzeMB <= grenzeMB + 60 ? "ok" : "verfehlt");
        }
    }
    halt = true;
    server.stop();
    faden.join();
    return 0;
}
