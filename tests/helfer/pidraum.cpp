// Runs a test program in a PID namespace of its own, with its own /proc:
//   kistenweg_pidraum <programm> [argumente …]
// The program sees only the processes it starts itself. A rekordbox of the developer,
// of another user or of another test run, which the counts by name would take for
// the program's own, stays outside; and every process the test leaves behind ends
// with it. Root may make the namespace; anyone else makes it inside a user namespace
// of their own, as themselves. Where neither may, the test is skipped and says why.
// Asked only for its list of tests, the program runs as it is.
//
// Between the program and the namespace's first process stands a small init that
// reaps every orphan (an ended process left unreaped still has its name in /proc
// and would count), so the program itself keeps the signals and the parent it has
// everywhere else.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool schreiben(const char* datei, const std::string& inhalt)
{
    const int fd = ::open(datei, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, inhalt.data(), inhalt.size()) == static_cast<ssize_t>(inhalt.size());
    ::close(fd);
    return ok;
}

// The new PID namespace takes effect for the children made after it.
bool eigenerNamensraum()
{
    if (::unshare(CLONE_NEWPID | CLONE_NEWNS) == 0)
        return true;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS) != 0)
        return false;
    // Mapped to themselves: files, /proc and the owner checks look as they do outside.
    return schreiben("/proc/self/setgroups", "deny")
           && schreiben("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1")
           && schreiben("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

void ueberspringen(const char* grund)
{
    std::printf("[  SKIPPED ] kein eigener PID-Namensraum möglich (%s): dieser Test zählt Prozesse nach Namen "
                "und liefe sonst neben jedem rekordbox des Rechners\n",
                grund);
    std::fflush(stdout);
}

[[noreturn]] void ausfuehren(char** argv)
{
    ::execvp(argv[0], argv);
    std::fprintf(stderr, "kistenweg_pidraum: %s: %s\n", argv[0], std::strerror(errno));
    ::_exit(127);
}

// The namespace's first process: mounts its /proc, starts the program, reaps until
// the program has ended and hands its status over the pipe.
[[noreturn]] void init(char** argv, int meldung)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
        // A container may mask parts of /proc, and then no second one may be mounted.
        ueberspringen(std::strerror(errno));
        ::_exit(0);
    }
    const pid_t programm = ::fork();
    if (programm < 0)
        ::_exit(125);
    if (programm == 0) {
        ::close(meldung);
        ausfuehren(argv);
    }
    int status = 0;
    for (;;) {
        const pid_t geendet = ::waitpid(-1, &status, 0);
        if (geendet == programm)
            break;
        if (geendet < 0 && errno != EINTR)
            ::_exit(125);
    }
    (void)!::write(meldung, &status, sizeof status);
    // The first process ending ends every other one in the namespace.
    ::_exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: kistenweg_pidraum <programm> [argumente …]\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            ausfuehren(argv + 1);

    if (!eigenerNamensraum()) {
        ueberspringen(std::strerror(errno));
        return 0;
    }
    int rohr[2];
    if (::pipe2(rohr, O_CLOEXEC) != 0)
        return 125;
    const pid_t erster = ::fork();
    if (erster < 0) {
        std::fprintf(stderr, "kistenweg_pidraum: %s\n", std::strerror(errno));
        return 125;
    }
    if (erster == 0) {
        ::close(rohr[0]);
        init(argv + 1, rohr[1]);
    }
    ::close(rohr[1]);
    // ctest's time-out and Ctrl-C end this process; the namespace goes with it
    // (its first process dies with its parent).
    int status = 0;
    const bool gemeldet = ::read(rohr[0], &status, sizeof status) == static_cast<ssize_t>(sizeof status);
    int initStatus = 0;
    while (::waitpid(erster, &initStatus, 0) < 0 && errno == EINTR) {}
    if (!gemeldet)
        status = initStatus;
    if (WIFSIGNALED(status)) {
        // Passed on as the same signal, so ctest names a crash as a crash; the core, if
        // any, is the program's, not this one's.
        const rlimit keinKern{0, 0};
        ::setrlimit(RLIMIT_CORE, &keinKern);
        std::signal(WTERMSIG(status), SIG_DFL);
        ::raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
}
