// Runs the built executable in image mode against a server on 127.0.0.1, as a user
// or a script would, and looks at the picture, the exit status and the log.
#include "dateien.h"
#include "echte_prozesse.h"
#include "stummer_bus.h"
#include "test_uhr.h"
#include "testfrist.h"
#include "testserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Lauf {
    QProcess::ExitStatus art = QProcess::CrashExit;
    int status = -1;
    QString ausgabe;
    QString fehlerausgabe;
};

class Bildbetrieb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(heim.isValid());
        ASSERT_EQ(fremdeRekordbox(), QString());
        server.antworte("GET", "/api/status", 200, R"({"ok": true})");
        server.antworte("POST", "/api/abgleich", 200,
                        R"({"ergebnis": {"zustand": "abgeglichen"}, "statistik": {"titel": 1234,
                            "playlisten": 56, "hot_cues": 789, "dateigroesse": 123456789012}})");
        ASSERT_TRUE(QDir().mkpath(heim.filePath("programme")));
        const QJsonObject konto{
            {"geraet", "Studio-Mac"}, {"schluessel", "geheim"}, {"server", QJsonArray{server.adresse()}}};
        dateiSchreiben(heim.filePath("daten/kistenweg/konto.json"), QJsonDocument(konto).toJson());
    }

    // Our account and folders, and the display platform, for the executable.
    void vorbereiten(QProcess& p, const QString& skalierung = QStringLiteral("1"),
                     const QString& plattform = QStringLiteral("offscreen")) const
    {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert("QT_QPA_PLATFORM", plattform);
        umgebung.insert("QT_SCALE_FACTOR", skalierung);
        umgebung.insert("XDG_DATA_HOME", heim.filePath("daten"));
        umgebung.insert("XDG_CONFIG_HOME", heim.filePath("konfig"));
        umgebung.insert("KISTENWEG_PROGRAMME", heim.filePath("programme"));
        p.setProcessEnvironment(umgebung);
    }

    Lauf starten(const QStringList& argumente, const QString& skalierung = QStringLiteral("1"),
                 const QString& plattform = QStringLiteral("offscreen"))
    {
        QProcess p;
        vorbereiten(p, skalierung, plattform);
        p.start(QStringLiteral(KISTENWEG_PROGRAMM), argumente);
        Lauf lauf;
        if (!p.waitForFinished(testfristMs(60))) {
            p.kill();
            p.waitForFinished();
            return lauf;
        }
        lauf.art = p.exitStatus();
        lauf.status = p.exitCode();
        lauf.ausgabe = QString::fromLocal8Bit(p.readAllStandardOutput());
        lauf.fehlerausgabe = QString::fromLocal8Bit(p.readAllStandardError());
        return lauf;
    }

    QString protokoll() const { return QString::fromUtf8(dateiLesen(heim.filePath("daten/kistenweg/kistenweg.log"))); }

    QTemporaryDir heim;
    Testserver server;
};

struct Massstab {
    const char* faktor;
    int breite;
};

void PrintTo(const Massstab& fall, std::ostream* os)
{
    *os << "Faktor " << fall.faktor << ", " << fall.breite << " Pixel breit";
}

class BildbetriebMassstab : public Bildbetrieb, public ::testing::WithParamInterface<Massstab> {};

TEST_P(BildbetriebMassstab, SchreibtDasBildNachDemAbgleichUndEndetMitNull)
{
    const QString pfad = heim.filePath("kistenweg.png");
    const Lauf lauf = starten({"--bild", pfad}, GetParam().faktor);
    ASSERT_EQ(lauf.art, QProcess::NormalExit) << lauf.fehlerausgabe.toStdString();
    EXPECT_EQ(lauf.status, 0) << lauf.fehlerausgabe.toStdString();

    const QImage bild(pfad, "PNG");
    ASSERT_FALSE(bild.isNull());
    EXPECT_EQ(bild.width(), GetParam().breite);
    // A blank grab has one colour; the window shows cards, text and a symbol.
    QSet<QRgb> farben;
    for (int y = 0; y < bild.height(); y += 3)
        for (int x = 0; x < bild.width(); x += 3)
            farben.insert(bild.pixel(x, y));
    EXPECT_GT(farben.size(), 20);

    const auto abgleiche = server.anfragen("/api/abgleich");
    ASSERT_EQ(abgleiche.size(), 1u);
    const QJsonObject koerper = QJsonDocument::fromJson(QByteArray::fromStdString(abgleiche[0].koerper)).object();
    EXPECT_EQ(koerper.value("anlass").toString(), "hand");
    EXPECT_TRUE(protokoll().contains("  gestartet (1.4, Gerät Studio-Mac)\n")) << protokoll().toStdString();
    EXPECT_FALSE(protokoll().contains("geheim"));
}

INSTANTIATE_TEST_SUITE_P(Bildbetrieb, BildbetriebMassstab, ::testing::Values(Massstab{"1", 520}, Massstab{"2", 1040}),
                         [](const auto& info) { return std::string("Faktor") + info.param.faktor; });

// Buses that accept and never answer: image mode asks each once, before Qt could, and
// writes its picture all the same; it connects none, as it posts nothing and shows no
// tray icon.
TEST_F(Bildbetrieb, StummeBusseHaltenDasBildNichtAufUndWerdenNurEinmalGefragt)
{
    StummerBus sitzung;
    StummerBus system;
    ASSERT_FALSE(sitzung.adresse().isEmpty());
    const QByteArray vorher = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", sitzung.adresse().toUtf8());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", system.adresse().toUtf8());
    const QString pfad = heim.filePath("kistenweg.png");
    const Lauf lauf = starten({"--bild", pfad});
    qputenv("DBUS_SESSION_BUS_ADDRESS", vorher);
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    EXPECT_EQ(lauf.status, 0) << lauf.fehlerausgabe.toStdString();
    EXPECT_TRUE(QFile::exists(pfad));
    // The program has ended: what it asked waits in the sockets' queues.
    ASSERT_TRUE(warteBis([&] { return sitzung.angenommen() > 0 && system.angenommen() > 0; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(sitzung.angenommen(), 1);
    EXPECT_EQ(system.angenommen(), 1);
}

// Image mode reads no image: it writes its PNG itself and its menu bar's overflow
// button is never drawn, so Qt's image format plugins are not even looked at (Qt
// reports each plugin folder it searches).
TEST_F(Bildbetrieb, LaedtKeineBildformatErweiterung)
{
    const QString pfad = heim.filePath("kistenweg.png");
    qputenv("QT_DEBUG_PLUGINS", "1");
    const Lauf lauf = starten({"--bild", pfad});
    qunsetenv("QT_DEBUG_PLUGINS");
    EXPECT_EQ(lauf.status, 0) << lauf.fehlerausgabe.toStdString();
    EXPECT_TRUE(QFile::exists(pfad));
    // The search is reported: the platform plugin is looked for the same way.
    EXPECT_TRUE(lauf.fehlerausgabe.contains(QStringLiteral("/platforms"))) << lauf.fehlerausgabe.toStdString();
    EXPECT_FALSE(lauf.fehlerausgabe.contains(QStringLiteral("/imageformats"))) << lauf.fehlerausgabe.toStdString();
}

// A script that calls image mode must not read a missing image as success.
TEST_F(Bildbetrieb, UnschreibbaresBildEndetMitEigenemStatusUndEinerZeile)
{
    // Below a plain file no folder can exist, whoever runs the test.
    dateiSchreiben(heim.filePath("datei"), {});
    ASSERT_TRUE(QDir(heim.path()).mkdir("ordner"));
    const std::pair<QString, QString> faelle[] = {
        {heim.filePath("fehlt/kistenweg.png"), "der Ordner fehlt"},
        {heim.filePath("datei/kistenweg.png"), "ein Teil des Pfads ist kein Ordner"},
        {heim.filePath("ordner"), "an dieser Stelle steht ein Ordner"},
        {"/dev/full", "kein Platz mehr auf dem Datenträger"},
    };
    for (const auto& [pfad, grund] : faelle) {
        const Lauf lauf = starten({"--bild", pfad});
        ASSERT_EQ(lauf.art, QProcess::NormalExit) << pfad.toStdString();
        EXPECT_EQ(lauf.status, 3) << pfad.toStdString();
        const QStringList zeilen = lauf.fehlerausgabe.split(u'\n').filter(QStringLiteral("kistenweg: "));
        EXPECT_EQ(zeilen, QStringList{"kistenweg: Die Datei " + pfad + " lässt sich nicht schreiben: " + grund + "."})
            << lauf.fehlerausgabe.toStdString();
    }
    EXPECT_FALSE(QFile::exists(heim.filePath("fehlt")));
    EXPECT_EQ(server.anfragen("/api/abgleich").size(), 4u);
}

// A FIFO in the image's place is written as a pipe, never replaced and never waited on
// without bound: nobody reading ends the run at once, with its reason.
TEST_F(Bildbetrieb, FifoOhneLeserEndetSofortMitGrund)
{
    const QString pfad = heim.filePath("kistenweg.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    const Lauf lauf = starten({"--bild", pfad});
    ASSERT_EQ(lauf.art, QProcess::NormalExit);
    EXPECT_EQ(lauf.status, 3);
    EXPECT_EQ(lauf.fehlerausgabe.split(u'\n').filter(QStringLiteral("kistenweg: ")),
              QStringList{"kistenweg: Die Datei " + pfad
                          + " lässt sich nicht schreiben: aus der FIFO an dieser Stelle liest niemand."})
        << lauf.fehlerausgabe.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(pfad).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// The reader of the FIFO takes the image whole; one that stops reading holds the run
// only until the end signal.
TEST_F(Bildbetrieb, FifoMitLeser)
{
    const QString pfad = heim.filePath("kistenweg.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    const int leser = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(leser, 0);
    // Less room than any image needs: the writer waits for the reader.
    ASSERT_GT(::fcntl(leser, F_SETPIPE_SZ, 4096), 0);
    const auto weiter = [leser] {
        pollfd p{leser, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    };

    QProcess p;
    vorbereiten(p);
    p.start(QStringLiteral(KISTENWEG_PROGRAMM), {"--bild", pfad});
    ASSERT_TRUE(warteBis(weiter, 30)) << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
    // Nothing taken for a moment: still waiting, and the end signal ends it.
    EXPECT_FALSE(p.waitForFinished(300));
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    EXPECT_TRUE(warteBis([&] { return p.state() == QProcess::NotRunning; }, 1));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    p.waitForFinished(testfristMs(10));
    char stueck[4096];
    while (::read(leser, stueck, sizeof stueck) > 0) {}

    // A reader that reads gets the whole image.
    QProcess q;
    vorbereiten(q);
    q.start(QStringLiteral(KISTENWEG_PROGRAMM), {"--bild", pfad});
    QByteArray png;
    ASSERT_TRUE(warteBis(
        [&] {
            ssize_t n;
            while ((n = ::read(leser, stueck, sizeof stueck)) > 0)
                png.append(stueck, n);
            return q.state() == QProcess::NotRunning && n == 0;
        },
        60));
    ::close(leser);
    EXPECT_EQ(q.exitCode(), 0) << QString::fromLocal8Bit(q.readAllStandardError()).toStdString();
    EXPECT_FALSE(QImage::fromData(png, "PNG").isNull()) << png.size();
}

// No one can click an alert away on these platforms; a script calling image mode would
// wait for ever.
TEST_F(Bildbetrieb, OhneKontoUndOhneBildschirmStehtDerHinweisAufStderr)
{
    ASSERT_TRUE(QFile::remove(heim.filePath("daten/kistenweg/konto.json")));
    for (const QString& plattform : {QStringLiteral("offscreen"), QStringLiteral("minimal")}) {
        const Lauf lauf = starten({"--bild", heim.filePath("kistenweg.png")}, QStringLiteral("1"), plattform);
        ASSERT_EQ(lauf.art, QProcess::NormalExit) << plattform.toStdString();
        EXPECT_EQ(lauf.status, 1);
        const QStringList zeilen = lauf.fehlerausgabe.split(u'\n').filter(QStringLiteral("kistenweg: "));
        EXPECT_EQ(zeilen,
                  (QStringList{"kistenweg: kistenweg ist auf diesem Computer noch nicht eingerichtet.",
                               "kistenweg: Die Datei " + heim.filePath("daten/kistenweg/konto.json") + " fehlt."}))
            << lauf.fehlerausgabe.toStdString();
    }
    EXPECT_FALSE(QFile::exists(heim.filePath("kistenweg.png")));
    EXPECT_TRUE(server.anfragen().empty());
}

TEST_F(Bildbetrieb, EinAnmeldestartOhneSeinProgrammZeigtDanachAufDiesesProgramm)
{
    const QString eintrag = heim.filePath("konfig/autostart/de.kistenweg.agent.desktop");
    dateiSchreiben(eintrag, "[Desktop Entry]\nType=Application\nExec=\"/alt/kistenweg\" --hintergrund\n");

    const Lauf lauf = starten({"--bild", heim.filePath("kistenweg.png")});
    ASSERT_EQ(lauf.art, QProcess::NormalExit);
    EXPECT_TRUE(dateiLesen(eintrag).contains("Exec=\"" + QFileInfo(KISTENWEG_PROGRAMM).absoluteFilePath().toUtf8()))
        << dateiLesen(eintrag).toStdString();
    EXPECT_TRUE(protokoll().contains("  Start beim Anmelden: /alt/kistenweg gibt es nicht mehr, Eintrag neu "
                                     "geschrieben für "))
        << protokoll().toStdString();
}

TEST_F(Bildbetrieb, HilfeUndVersionBrauchenWederAnzeigeNochKonto)
{
    // A window system that does not exist would abort any start that reaches it.
    for (const auto& [option, anfang] : {std::pair{"--help", "Aufruf: kistenweg "}, {"--version", "kistenweg 1.4\n"}}) {
        const Lauf lauf = starten({"--hintergrund", option}, QStringLiteral("1"), QStringLiteral("keine-anzeige"));
        ASSERT_EQ(lauf.art, QProcess::NormalExit) << option;
        EXPECT_EQ(lauf.status, 0) << option << lauf.fehlerausgabe.toStdString();
        EXPECT_TRUE(lauf.ausgabe.startsWith(anfang)) << lauf.ausgabe.toStdString();
        EXPECT_TRUE(lauf.fehlerausgabe.isEmpty()) << lauf.fehlerausgabe.toStdString();
    }
    EXPECT_TRUE(server.anfragen().empty());
    EXPECT_TRUE(protokoll().isEmpty());
}

TEST_F(Bildbetrieb, FensterbetriebGleichtBeimOeffnenAbUndLaeuftWeiter)
{
    QProcess p;
    vorbereiten(p);
    p.start(QStringLiteral(KISTENWEG_PROGRAMM), QStringList{});
    ASSERT_TRUE(p.waitForStarted());
    // The result is handled once its line is in the log.
    const bool abgeglichen = warteBis([&] { return protokoll().contains("  -> gut: "); }, 30.0);
    const bool laeuft = p.state() == QProcess::Running;
    p.kill();
    p.waitForFinished();
    ASSERT_TRUE(abgeglichen) << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
    EXPECT_NE(server.anfragen("/api/abgleich")[0].koerper.find(R"("anlass":"vorstart")"), std::string::npos);
    // The agent stays in the tray after its first sync.
    EXPECT_TRUE(laeuft);
    EXPECT_TRUE(protokoll().contains("  gestartet (1.4, Gerät Studio-Mac)\n"));
}

}  // namespace
