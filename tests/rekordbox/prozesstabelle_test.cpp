// The process table remembers its last pass: processes that change under it after it
// first looked (a new program under an ended process's id, a program run later, an end
// nobody has reaped) must still be seen as they are now.
#include "benannte_faelle.h"
#include "dateien.h"
#include "echte_prozesse.h"
#include "platform/linux/prozesse.h"
#include "testfrist.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <linux/sched.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using benannt::PrintTo;

// A child that only this test reaps, so after its end it stays a zombie until the test
// ends it; with `wunsch`, under that process id, which the kernel grants only to root
// and only while the id is free.
class Kind {
public:
    explicit Kind(const QString& programm, pid_t wunsch = 0)
    {
        const QByteArray pfad = QFile::encodeName(programm);
        char dauer[] = "600";
        char* const argumente[] = {const_cast<char*>(pfad.constData()), dauer, nullptr};
        clone_args args{};
        args.exit_signal = SIGCHLD;
        if (wunsch > 0) {
            args.set_tid = reinterpret_cast<std::uintptr_t>(&wunsch);
            args.set_tid_size = 1;
        }
        // The child of this multithreaded process runs plain system calls until exec.
        pid_ = static_cast<pid_t>(syscall(SYS_clone3, &args, sizeof args));
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::execv(argumente[0], argumente);
            ::_exit(127);
        }
        fehler_ = pid_ < 0 ? errno : 0;
    }
    ~Kind()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {}
        }
    }
    Kind(const Kind&) = delete;
    Kind& operator=(const Kind&) = delete;

    pid_t pid() const { return pid_; }
    int fehler() const { return fehler_; }

private:
    pid_t pid_ = -1;
    int fehler_ = 0;
};

// Until the process runs `programm` (its exec lies after the start).
bool fuehrtAus(pid_t pid, const QString& programm)
{
    const QString exe = QStringLiteral("/proc/%1/exe").arg(pid);
    const QDeadlineTimer frist(testfristMs(10));
    while (QFileInfo(exe).symLinkTarget() != programm && !frist.hasExpired())
        QThread::msleep(5);
    return QFileInfo(exe).symLinkTarget() == programm;
}

// The state letter after the name in /proc/PID/stat.
char zustand(pid_t pid)
{
    const QByteArray stat = dateiLesen(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype ende = stat.lastIndexOf(')');
    return ende >= 0 && ende + 2 < stat.size() ? stat[ende + 2] : '?';
}

class Prozesstabellen : public EchteProzesse {
protected:
    void SetUp() override
    {
        EchteProzesse::SetUp();
        ASSERT_EQ(fremdeRekordbox(), QString());
        programm = kopie(QStringLiteral("rekordbox.app/Contents/MacOS/rekordbox"));
        bundle = QFileInfo(ordner.path()).canonicalFilePath() + QStringLiteral("/rekordbox.app");
    }

    // The pass sees rekordbox running, as the name and as the bundle.
    bool siehtRekordbox()
    {
        const Prozessblick blick = tabelle.blick({QStringLiteral("rekordbox")});
        return blick.zahlen == QList<int>{1} && blick.orte.contains(bundle);
    }
    // The passes it takes, at most `hoechstens`, until one sees rekordbox; 0 when none did.
    int blickeBisGesehen(int hoechstens)
    {
        for (int blicke = 1; blicke <= hoechstens; ++blicke) {
            if (siehtRekordbox())
                return blicke;
        }
        return 0;
    }

    Prozesstabelle tabelle;
    QString programm;
    QString bundle;
};

struct Spaeterfall {
    const char* name;
    int blickeVorher;  // passes that see the process before it runs rekordbox
    int blickeBisGesehen;  // passes after it within which it must be seen
};

const Spaeterfall spaeterfaelle[] = {
    // A launcher between fork and exec when first seen.
    {"GleichNachDemErstenBlick", 1, 1},
    {"NachEinigenBlicken", 3, Prozesstabelle::umlauf},
};

class SpaeterGestartet : public Prozesstabellen, public ::testing::WithParamInterface<Spaeterfall> {};

TEST_P(SpaeterGestartet, ProgrammWirdGesehen)
{
    const QString los = ordner.path() + QStringLiteral("/los");
    const QProcess& starter =
        starten(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("while [ ! -e \"$0\" ]; do sleep 0.01; done; exec \"$1\" 600"),
                 los, programm});
    for (int i = 0; i < GetParam().blickeVorher; ++i)
        ASSERT_FALSE(siehtRekordbox());

    dateiSchreiben(los, {});
    ASSERT_TRUE(fuehrtAus(static_cast<pid_t>(starter.processId()), programm));
    EXPECT_GT(blickeBisGesehen(GetParam().blickeBisGesehen), 0)
        << "nach " << GetParam().blickeBisGesehen << " Durchgängen";
}

INSTANTIATE_TEST_SUITE_P(Faelle, SpaeterGestartet, ::testing::ValuesIn(spaeterfaelle), benannt::nachName);

// The kernel hands out the id after `pid` next: it counts on from the last id handed
// out, which root in the namespace may set, as the ids wrapping around set it back.
bool alsNaechstes(pid_t pid)
{
    QFile letzte(QStringLiteral("/proc/sys/kernel/ns_last_pid"));
    return letzte.open(QIODevice::WriteOnly) && letzte.write(QByteArray::number(pid - 1)) > 0 && letzte.flush();
}

enum class Vergabe {
    Umlauf,  // the ids wrapped around and came to it again
    Gewaehlt,  // made under a chosen id, which moves no counter of the ids handed out
};

struct Wiederfall {
    const char* name;
    Vergabe vergabe;
    bool nochEinNeuer;  // another process starts beside it, as on any desktop
    int blickeBisGesehen;
};

// After the ids wrapped around the next pass lists all of /proc; a chosen id is found by
// the slice of each pass.
const Wiederfall wiederfaelle[] = {
    {"NachUmlaufDerNummern", Vergabe::Umlauf, false, 1},
    {"GewaehltMitEinemNeuenDaneben", Vergabe::Gewaehlt, true, Prozesstabelle::umlauf},
    {"GewaehltAllein", Vergabe::Gewaehlt, false, Prozesstabelle::umlauf},
};

class WiederVergeben : public Prozesstabellen, public ::testing::WithParamInterface<Wiederfall> {};

TEST_P(WiederVergeben, NeuerProzessUnterAlterNummerIstNeu)
{
    auto vorher = std::make_unique<Kind>(kopie(QStringLiteral("harmlos")));
    const pid_t pid = vorher->pid();
    ASSERT_GT(pid, 0) << vorher->fehler();
    ASSERT_TRUE(fuehrtAus(pid, kopie(QStringLiteral("harmlos"))));
    // Ids were handed out after it, so the wrapped-around counter comes back below them.
    const Kind spaeter(kopie(QStringLiteral("harmlos")));
    ASSERT_GT(spaeter.pid(), 0) << spaeter.fehler();
    // Past its second look, and the pass after the change must not be the one that looks
    // at this id again anyway, nor one that lists all of /proc.
    int durchgaenge = 0;
    do {
        ASSERT_FALSE(siehtRekordbox());
        ++durchgaenge;
    } while (durchgaenge < 3 || (durchgaenge + 1) % Prozesstabelle::umlauf == pid % Prozesstabelle::umlauf
             || (durchgaenge + 1) % Prozesstabelle::umlauf == 0);

    vorher.reset();
    const bool umlauf = GetParam().vergabe == Vergabe::Umlauf;
    if (umlauf && !alsNaechstes(pid))
        GTEST_SKIP() << "die nächste Prozessnummer lässt sich hier nicht setzen";
    const Kind danach(programm, umlauf ? 0 : pid);
    if (danach.pid() != pid)
        GTEST_SKIP() << "die Prozessnummer " << pid
                     << " ließ sich nicht neu vergeben: " << qt_error_string(danach.fehler()).toStdString();
    ASSERT_TRUE(fuehrtAus(pid, programm));
    std::unique_ptr<Kind> daneben;
    if (GetParam().nochEinNeuer)
        daneben = std::make_unique<Kind>(kopie(QStringLiteral("harmlos")));
    EXPECT_GT(blickeBisGesehen(GetParam().blickeBisGesehen), 0)
        << "nach " << GetParam().blickeBisGesehen << " Durchgängen";
}

INSTANTIATE_TEST_SUITE_P(Faelle, WiederVergeben, ::testing::ValuesIn(wiederfaelle), benannt::nachName);

struct Endfall {
    const char* name;
    bool nochEinNeuer;  // another process starts in the same time
};

const Endfall endfaelle[] = {{"Allein", false}, {"MitEinemNeuenDaneben", true}};

class EndeZwischenZweiBlicken : public Prozesstabellen, public ::testing::WithParamInterface<Endfall> {};

// rekordbox ends and is reaped between two passes: the next one counts it no more.
TEST_P(EndeZwischenZweiBlicken, ZaehltNichtMehr)
{
    auto app = std::make_unique<Kind>(programm);
    ASSERT_GT(app->pid(), 0) << app->fehler();
    ASSERT_TRUE(fuehrtAus(app->pid(), programm));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(siehtRekordbox());

    app.reset();
    std::unique_ptr<Kind> daneben;
    if (GetParam().nochEinNeuer)
        daneben = std::make_unique<Kind>(kopie(QStringLiteral("harmlos")));
    const Prozessblick blick = tabelle.blick({QStringLiteral("rekordbox")});
    EXPECT_EQ(blick.zahlen, QList<int>{0});
    EXPECT_FALSE(blick.orte.contains(bundle));
}

INSTANTIATE_TEST_SUITE_P(Faelle, EndeZwischenZweiBlicken, ::testing::ValuesIn(endfaelle), benannt::nachName);

// A zombie keeps its name, as pgrep counts it, but runs no program any more.
TEST_F(Prozesstabellen, UnabgeholtesEndeVerlaesstDieBundlesSofort)
{
    const Kind app(programm);
    ASSERT_GT(app.pid(), 0) << app.fehler();
    ASSERT_TRUE(fuehrtAus(app.pid(), programm));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(siehtRekordbox());

    ASSERT_EQ(::kill(app.pid(), SIGKILL), 0);
    const QDeadlineTimer frist(testfristMs(10));
    while (zustand(app.pid()) != 'Z' && !frist.hasExpired())
        QThread::msleep(5);
    ASSERT_EQ(zustand(app.pid()), 'Z');
    const Prozessblick blick = tabelle.blick({QStringLiteral("rekordbox")});
    EXPECT_FALSE(blick.orte.contains(bundle));
    EXPECT_EQ(blick.zahlen, QList<int>{1});
}

// A program may forbid being looked into; the kernel then hands the files of its /proc
// entry to root, and it is still its user's process.
TEST_F(Prozesstabellen, VerborgenerProzessZaehltFuerSeinenBenutzer)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "nur als root lässt sich ein Prozess eines anderen Benutzers starten";
    const QString helfer = QStringLiteral(KISTENWEG_PROZESSHELFER);
    QProcess& verborgen = starten(helfer, {QStringLiteral("verborgen"), QStringLiteral("rekordbox")});
    ASSERT_TRUE(verborgen.waitForReadyRead(testfristMs(10)));
    ASSERT_EQ(verborgen.readAll(), "bereit\n");
    ASSERT_EQ(QFileInfo(QStringLiteral("/proc/%1/comm").arg(verborgen.processId())).ownerId(), 0U);

    QProcess zaehlen;
    zaehlen.start(helfer, {QStringLiteral("zaehlen"), QStringLiteral("rekordbox")});
    ASSERT_TRUE(zaehlen.waitForFinished(testfristMs(30)));
    EXPECT_EQ(zaehlen.exitCode(), 0);
    EXPECT_EQ(zaehlen.readAllStandardOutput(), "1");
}

}  // namespace
