// One agent per user, with real processes: stand-in agents (einzelprobe) that take the
// place as kistenweg does, in a runtime folder of the test's own.
#include "benannte_faelle.h"
#include "dateien.h"
#include "mitschrift.h"
#include "signalfaelle.h"
#include "test_uhr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using benannt::PrintTo;

class Einzelinstanz : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(laufzeit.isValid());
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(daten.isValid());
        umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit.path());
        umgebung.insert(QStringLiteral("TMPDIR"), temp.path());
        umgebung.insert(QStringLiteral("XDG_DATA_HOME"), daten.path());
    }

    // The messages the probes logged, without their time stamps.
    QStringList protokoll() const
    {
        QStringList zeilen;
        const QString text = QString::fromUtf8(
            dateiLesen(umgebung.value(QStringLiteral("XDG_DATA_HOME")) + QStringLiteral("/kistenweg/kistenweg.log")));
        for (const QString& zeile : text.split(u'\n', Qt::SkipEmptyParts))
            zeilen << zeile.section(QStringLiteral("  "), 1);
        return zeilen;
    }

    Mitschrift& starten(const QStringList& argumente = {})
    {
        probes.push_back(std::make_unique<Mitschrift>(QStringLiteral(EINZELPROBE), umgebung, argumente));
        return *probes.back();
    }
    Mitschrift& agent()
    {
        Mitschrift& a = starten();
        EXPECT_TRUE(a.warteAuf("agent"));
        return a;
    }

    QTemporaryDir laufzeit;  // private to us, as a session makes it
    QTemporaryDir temp;
    QTemporaryDir daten;  // XDG_DATA_HOME: the log, and the fallback place of the socket
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<Mitschrift>> probes;
};

TEST_F(Einzelinstanz, EinZweiterStartOeffnetWiederUndEndet)
{
    Mitschrift& erster = agent();
    Mitschrift& zweiter = starten();
    EXPECT_TRUE(zweiter.endetMit(0));
    EXPECT_TRUE(erster.warteAuf("reopen"));
    EXPECT_EQ(zweiter.zeilen("agent"), 0);
    EXPECT_TRUE(erster.laeuft());
}

TEST_F(Einzelinstanz, EinZweiterHintergrundstartAendertNichts)
{
    Mitschrift& erster = agent();
    EXPECT_TRUE(starten({QStringLiteral("--hintergrund")}).endetMit(0));
    // A plain start after it: its re-open is the first and only one.
    EXPECT_TRUE(starten().endetMit(0));
    ASSERT_TRUE(erster.warteAuf("reopen"));
    EXPECT_EQ(erster.zeilen("reopen"), 1);
}

TEST_F(Einzelinstanz, DenSocketEinesAbgestuerztenUebernimmtDerNaechste)
{
    Mitschrift& abgestuerzt = agent();
    abgestuerzt.signal(SIGKILL);
    ASSERT_TRUE(warteBis([&] { return !abgestuerzt.laeuft(); }));
    ASSERT_TRUE(QFileInfo::exists(laufzeit.filePath(QStringLiteral("kistenweg.sock"))));

    Mitschrift& neuer = agent();
    EXPECT_TRUE(starten().endetMit(0));
    EXPECT_TRUE(neuer.warteAuf("reopen"));
}

TEST_F(Einzelinstanz, VonStartsImSelbenMomentBleibtGenauEinAgent)
{
    constexpr int zugleich = 4;
    for (int runde = 0; runde < 10; ++runde) {
        probes.clear();
        for (int i = 0; i < zugleich; ++i)
            starten(i % 2 ? QStringList{QStringLiteral("--hintergrund")} : QStringList{});
        int agenten = 0;
        int beendet = 0;
        ASSERT_TRUE(warteBis(
            [&] {
                agenten = 0;
                beendet = 0;
                for (const auto& p : probes) {
                    agenten += p->zeilen("agent");
                    beendet += !p->laeuft();
                }
                return agenten + beendet >= zugleich;
            },
            30))
            << "Runde " << runde;
        EXPECT_EQ(agenten, 1) << "Runde " << runde;
        for (const auto& p : probes) {
            if (p->zeilen("agent") == 0) {
                EXPECT_TRUE(p->endetMit(0)) << "Runde " << runde;
            }
        }
    }
}

class Endesignal : public Einzelinstanz, public ::testing::WithParamInterface<Signalfall> {};

TEST_P(Endesignal, EndetWieDerEigeneBefehl)
{
    Mitschrift& a = agent();
    a.signal(GetParam().nummer);
    EXPECT_TRUE(a.warteAuf("beendet"));
    EXPECT_TRUE(a.endetMit(0));
}

INSTANTIATE_TEST_SUITE_P(Signale, Endesignal, ::testing::ValuesIn(signalfaelle), benannt::nachName);

TEST_F(Einzelinstanz, ZusammenAngekommeneEndesignaleEndenEinmal)
{
    Mitschrift& a = agent();
    // Held while stopped, both arrive together when it goes on.
    a.signal(SIGSTOP);
    a.signal(SIGTERM);
    a.signal(SIGHUP);
    a.signal(SIGCONT);
    EXPECT_TRUE(a.endetMit(0));
    EXPECT_EQ(a.zeilen("beendet"), 1);
}

struct Ortsfall {
    const char* name;
    bool laufzeitGesetzt;
    bool laufzeitPrivat;
    bool tempNameVergeben;  // <temp>/kistenweg-<uid> was made first, open to all
    bool imLaufzeitordner;  // else in a private folder inside the data folder
};

const Ortsfall ortsfaelle[] = {
    {"Laufzeitordner", true, true, false, true},
    {"OhneLaufzeitordner", false, false, false, false},
    {"LaufzeitordnerFuerAlle", true, false, false, false},
    {"OhneLaufzeitordnerTempnameVergeben", false, false, true, false},
};

class Ort : public Einzelinstanz, public ::testing::WithParamInterface<Ortsfall> {};

TEST_P(Ort, SocketLiegtNurInEinemPrivatenOrdner)
{
    if (!GetParam().laufzeitGesetzt)
        umgebung.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    constexpr auto fuerAlle = QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (!GetParam().laufzeitPrivat) {
        ASSERT_TRUE(QFile::setPermissions(laufzeit.path(), QFile::permissions(laufzeit.path()) | fuerAlle));
    }
    if (GetParam().tempNameVergeben) {
        // As another user leaves it: root can give it away; anyone else leaves it open.
        const QString vergeben = temp.filePath(QStringLiteral("kistenweg-") + QString::number(geteuid()));
        ASSERT_TRUE(QDir().mkdir(vergeben));
        ASSERT_TRUE(QFile::setPermissions(vergeben, QFile::permissions(vergeben) | fuerAlle));
        if (geteuid() == 0) {
            ASSERT_EQ(chown(QFile::encodeName(vergeben).constData(), 65534, 65534), 0);
        }
    }
    Mitschrift& erster = agent();
    const QString eigener = daten.filePath(QStringLiteral("kistenweg/laufzeit"));
    const QString ordner = GetParam().imLaufzeitordner ? laufzeit.path() : eigener;
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/kistenweg.sock")));
    EXPECT_EQ(QFileInfo::exists(laufzeit.filePath(QStringLiteral("kistenweg.sock"))), GetParam().imLaufzeitordner);
    if (!GetParam().imLaufzeitordner) {
        EXPECT_EQ(QFile::permissions(eigener)
                      & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup | QFile::WriteGroup
                         | QFile::ExeGroup),
                  QFile::Permissions());
    }
    // Second starts find the agent there.
    EXPECT_TRUE(starten().endetMit(0));
    EXPECT_TRUE(starten({QStringLiteral("--hintergrund")}).endetMit(0));
    EXPECT_TRUE(erster.warteAuf("reopen"));
    EXPECT_EQ(protokoll(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Orte, Ort, ::testing::ValuesIn(ortsfaelle), benannt::nachName);

// Whatever state our own folder is in where there is no private runtime folder, one
// agent runs: of three starts, the first. Our own folder, opened, is closed again and
// serves; where no socket can be had the agent's lock turns the later starts away, each
// with one line, and the plain start says that kistenweg runs already.
enum class Ordnerzustand { Offen, Fremd, Verknuepfung, Datei, OrdnerStattSocket, ZuTief, LangerLaufzeitordner };

struct Zustandsfall {
    const char* name;
    Ordnerzustand zustand;
};

const Zustandsfall zustandsfaelle[] = {
    {"OffenerOrdner", Ordnerzustand::Offen},
    {"OrdnerEinesAnderen", Ordnerzustand::Fremd},
    {"Verknuepfung", Ordnerzustand::Verknuepfung},
    {"DateiStattOrdner", Ordnerzustand::Datei},
    {"OrdnerStattSocket", Ordnerzustand::OrdnerStattSocket},
    {"DatenordnerZuTief", Ordnerzustand::ZuTief},
    {"LangerLaufzeitordner", Ordnerzustand::LangerLaufzeitordner},
};

class Ordner : public Einzelinstanz, public ::testing::WithParamInterface<Zustandsfall> {
protected:
    // Puts our own folder into the case's state; false when it cannot be made here.
    bool herrichten()
    {
        umgebung.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const QString eigener = daten.filePath(QStringLiteral("kistenweg/laufzeit"));
        const QByteArray name = QFile::encodeName(eigener);
        constexpr auto nurWir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        switch (GetParam().zustand) {
        case Ordnerzustand::Offen:
            return QDir().mkpath(eigener)
                   && QFile::setPermissions(eigener, nurWir | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                         | QFile::ExeOther);
        case Ordnerzustand::Fremd:
            return geteuid() == 0 && QDir().mkpath(eigener) && chown(name.constData(), 65534, 65534) == 0;
        case Ordnerzustand::Verknuepfung: {
            const QString ziel = daten.filePath(QStringLiteral("anderswo"));
            return QDir().mkpath(ziel) && QFile::setPermissions(ziel, nurWir)
                   && QDir().mkpath(QFileInfo(eigener).path()) && QFile::link(ziel, eigener);
        }
        case Ordnerzustand::Datei:
            dateiSchreiben(eigener, {});
            return QFileInfo(eigener).isFile();
        case Ordnerzustand::OrdnerStattSocket:
            return QDir().mkpath(eigener + QStringLiteral("/kistenweg.sock")) && QFile::setPermissions(eigener, nurWir);
        case Ordnerzustand::ZuTief: {
            // The socket's path 157 bytes long: an ordinary long home path does it.
            const QString anhang = QStringLiteral("/kistenweg/laufzeit/kistenweg.sock");
            const QString tief = daten.filePath(QString(157 - anhang.size() - daten.path().size() - 1, u't'));
            umgebung.insert(QStringLiteral("XDG_DATA_HOME"), tief);
            return QDir().mkpath(tief);
        }
        case Ordnerzustand::LangerLaufzeitordner: {
            // Private, but the socket's name in it is longer than a socket address holds.
            const QString lang = laufzeit.filePath(QString(120, u'x'));
            umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), lang);
            return QDir().mkdir(lang) && QFile::setPermissions(lang, nurWir);
        }
        }
        return false;
    }
};

TEST_P(Ordner, VonDreiStartsBleibtEinAgent)
{
    if (!herrichten())
        GTEST_SKIP() << "der Zustand lässt sich hier nicht herstellen";
    Mitschrift& erster = agent();
    Mitschrift& zweiter = starten();
    EXPECT_TRUE(zweiter.endetMit(0));
    Mitschrift& dritter = starten({QStringLiteral("--hintergrund")});
    EXPECT_TRUE(dritter.endetMit(0));
    EXPECT_EQ(zweiter.zeilen("agent") + dritter.zeilen("agent"), 0);
    EXPECT_TRUE(erster.laeuft());

    if (GetParam().zustand == Ordnerzustand::Offen) {
        EXPECT_TRUE(erster.warteAuf("reopen"));
        EXPECT_EQ(QFile::permissions(daten.filePath(QStringLiteral("kistenweg/laufzeit")))
                      & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                         | QFile::ExeOther),
                  QFile::Permissions());
        EXPECT_EQ(protokoll(), QStringList());
        return;
    }
    EXPECT_EQ(zweiter.zeilen("läuft schon"), 1);
    EXPECT_EQ(dritter.zeilen("läuft schon"), 0);
    const QStringList zeilen = protokoll();
    ASSERT_EQ(zeilen.size(), 3) << zeilen.join(u'\n').toStdString();
    EXPECT_TRUE(zeilen[0].startsWith(QStringLiteral("kein Socket für weitere Starts: "))) << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[1].startsWith(QStringLiteral("Start beendet: kistenweg läuft schon")))
        << zeilen[1].toStdString();
    EXPECT_EQ(zeilen[2], zeilen[1]);
    // What is not ours is left as it is.
    EXPECT_EQ(QDir(daten.filePath(QStringLiteral("anderswo")))
                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
}

INSTANTIATE_TEST_SUITE_P(Zustaende, Ordner, ::testing::ValuesIn(zustandsfaelle), benannt::nachName);

struct Startfall {
    const char* name;
    QStringList argumente;
};

const Startfall startfaelle[] = {
    {"Fensterstart", {}},
    {"Anmeldestart", {QStringLiteral("--hintergrund")}},
};

class GehalteneSperre : public Einzelinstanz, public ::testing::WithParamInterface<Startfall> {};

// A start stuck while it takes over keeps the lock: later starts give up after a
// short wait, as beside a stuck agent, and say so once.
TEST_P(GehalteneSperre, EndetBaldMitEinerZeile)
{
    const int sperre = open(QFile::encodeName(laufzeit.filePath(QStringLiteral("kistenweg.lock"))).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(sperre, 0);
    ASSERT_EQ(flock(sperre, LOCK_EX), 0);
    Mitschrift& start = starten(GetParam().argumente);
    EXPECT_TRUE(start.endetMit(0));
    close(sperre);
    EXPECT_EQ(start.zeilen("agent"), 0);
    ASSERT_EQ(protokoll().size(), 1);
    EXPECT_TRUE(protokoll().front().startsWith(QStringLiteral("Start beendet: "))) << protokoll().front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Starts, GehalteneSperre, ::testing::ValuesIn(startfaelle), benannt::nachName);

// A client of the agent's socket that no start would be.
class Anrufer {
public:
    explicit Anrufer(const QString& pfad) : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(pfad);
        if (fd_ < 0 || name.size() >= qsizetype(sizeof adresse.sun_path))
            return;
        std::copy(name.begin(), name.end(), adresse.sun_path);
        verbunden_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    }
    ~Anrufer()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Anrufer(const Anrufer&) = delete;
    Anrufer& operator=(const Anrufer&) = delete;

    bool verbunden() const { return verbunden_; }
    // As much of `daten` as the socket takes without waiting.
    void senden(const QByteArray& daten) { (void)send(fd_, daten.constData(), size_t(daten.size()), MSG_NOSIGNAL); }
    // The agent has closed its end: the stream ends, or is reset.
    bool getrennt()
    {
        char puffer[4096];
        for (;;) {
            const ssize_t n = recv(fd_, puffer, sizeof puffer, 0);
            if (n > 0)
                continue;
            return n == 0 || (errno != EAGAIN && errno != EINTR);
        }
    }

private:
    int fd_;
    bool verbunden_ = false;
};

// An agent whose main thread hangs: its socket is there, but nobody takes the callers
// queued on it. A start gives up after a short wait, ends and says so once.
TEST_F(Einzelinstanz, NebenEinemHaengendenAgentenEndetDerStartMitEinerZeile)
{
    const int haengend = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(haengend, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(laufzeit.filePath(QStringLiteral("kistenweg.sock")));
    ASSERT_LT(name.size(), qsizetype(sizeof adresse.sun_path));
    std::copy(name.begin(), name.end(), adresse.sun_path);
    ASSERT_EQ(bind(haengend, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
    ASSERT_EQ(listen(haengend, 0), 0);
    // The queue is full once a caller is turned away.
    std::vector<std::unique_ptr<Anrufer>> wartend;
    while (wartend.size() < 16) {
        wartend.push_back(std::make_unique<Anrufer>(laufzeit.filePath(QStringLiteral("kistenweg.sock"))));
        if (!wartend.back()->verbunden())
            break;
    }
    ASSERT_FALSE(wartend.back()->verbunden());

    Mitschrift& start = starten();
    EXPECT_TRUE(start.endetMit(0));
    close(haengend);
    EXPECT_EQ(start.zeilen("agent"), 0);
    ASSERT_EQ(protokoll().size(), 1);
    EXPECT_TRUE(protokoll().front().startsWith(QStringLiteral("Start beendet: "))) << protokoll().front().toStdString();
}

struct Anruferfall {
    const char* name;
    QByteArray sendet;
};

const Anruferfall anruferfaelle[] = {
    {"Stumm", {}},
    {"HalberWunsch", QByteArrayLiteral("reop")},
    {"OhneEnde", QByteArray(1 << 20, 'x')},
};

class Fremdanruf : public Einzelinstanz, public ::testing::WithParamInterface<Anruferfall> {};

TEST_P(Fremdanruf, WirdGetrenntOhneWirkung)
{
    Mitschrift& a = agent();
    Anrufer anrufer(laufzeit.filePath(QStringLiteral("kistenweg.sock")));
    ASSERT_TRUE(anrufer.verbunden());
    anrufer.senden(GetParam().sendet);
    EXPECT_TRUE(warteBis([&] { return anrufer.getrennt(); }, 30));
    EXPECT_EQ(a.zeilen("reopen"), 0);
    EXPECT_TRUE(a.laeuft());
}

INSTANTIATE_TEST_SUITE_P(Anrufer, Fremdanruf, ::testing::ValuesIn(anruferfaelle), benannt::nachName);

// Restores the test's own descriptor limit when it goes.
class Grenze {
public:
    Grenze() { getrlimit(RLIMIT_NOFILE, &vorher_); }
    ~Grenze() { setrlimit(RLIMIT_NOFILE, &vorher_); }
    Grenze(const Grenze&) = delete;
    Grenze& operator=(const Grenze&) = delete;

    rlim_t hoechstens() const { return vorher_.rlim_max; }
    bool setzen(rlim_t weich) const
    {
        rlimit neu = vorher_;
        neu.rlim_cur = weich;
        return setrlimit(RLIMIT_NOFILE, &neu) == 0;
    }

private:
    rlimit vorher_{};
};

TEST_F(Einzelinstanz, NachEinerFlutStummerAnruferKommtDerNaechsteStartDurch)
{
    constexpr rlim_t ueblich = 1024;  // what a desktop session gives a program
    constexpr size_t flut = 1100;
    const Grenze grenze;
    if (grenze.hoechstens() < flut + 256)
        GTEST_SKIP() << "höchstens " << grenze.hoechstens() << " Deskriptoren";
    ASSERT_TRUE(grenze.setzen(ueblich));
    Mitschrift& erster = agent();
    ASSERT_TRUE(grenze.setzen(flut + 256));

    // Each caller stays connected and silent; the backlog may be full for a moment.
    std::vector<std::unique_ptr<Anrufer>> anrufer;
    const QString pfad = laufzeit.filePath(QStringLiteral("kistenweg.sock"));
    EXPECT_TRUE(warteBis(
        [&] {
            while (anrufer.size() < flut) {
                auto neu = std::make_unique<Anrufer>(pfad);
                if (!neu->verbunden())
                    return false;
                anrufer.push_back(std::move(neu));
            }
            return true;
        },
        60))
        << anrufer.size() << " verbunden";

    EXPECT_TRUE(starten().endetMit(0));
    EXPECT_TRUE(erster.warteAuf("reopen"));
    EXPECT_TRUE(erster.laeuft());
}

}  // namespace
