// A child process for the process tests, run as root by the test and dropping to
// uid 65534 (its own group too) before anything else:
//   prozesshelfer verborgen <name>  takes the process name <name>, forbids being looked
//                                   into (the kernel then hands the files of its /proc
//                                   entry to root), says "bereit" and waits to be killed
//   prozesshelfer zaehlen <name>    prints how many of its user's processes the process
//                                   table counts under <name>
#include "platform/linux/prozesse.h"

#include <QString>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr uid_t niemand = 65534;

bool alsNiemand()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(niemand) == 0 && ::setuid(niemand) == 0 && ::geteuid() == niemand;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    if (!alsNiemand())
        return 3;
    if (std::strcmp(argv[1], "verborgen") == 0) {
        if (::prctl(PR_SET_NAME, argv[2]) != 0 || ::prctl(PR_SET_DUMPABLE, 0) != 0)
            return 4;
        std::fputs("bereit\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (std::strcmp(argv[1], "zaehlen") == 0) {
        std::printf("%d", Prozesstabelle().blick({QString::fromLocal8Bit(argv[2])}).zahlen.value(0));
        return 0;
    }
    return 2;
}
