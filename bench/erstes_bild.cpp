// Preloaded into a program under test on an X display: notes the moment of its first
// frame, the first image it puts on the server (PutImage, or MIT-SHM's PutImage), as
// CLOCK_MONOTONIC nanoseconds in the file that ERSTES_BILD_DATEI names. Both programs of a
// start-up benchmark go through it alike, so neither prints anything to be timed.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>

namespace {

constexpr uint8_t putImage = 72;  // core protocol
constexpr uint8_t shmPutImage = 3;  // MIT-SHM's minor opcode

std::atomic<bool> gemerkt{false};

void pruefen(const xcb_protocol_request_t* anfrage)
{
    const bool bild = anfrage->ext ? anfrage->opcode == shmPutImage && std::strcmp(anfrage->ext->name, "MIT-SHM") == 0
                                   : anfrage->opcode == putImage;
    if (!bild || gemerkt.exchange(true))
        return;
    timespec jetzt{};
    clock_gettime(CLOCK_MONOTONIC, &jetzt);
    if (const char* datei = std::getenv("ERSTES_BILD_DATEI")) {
        if (FILE* f = std::fopen(datei, "w")) {
            std::fprintf(f, "%lld\n", static_cast<long long>(jetzt.tv_sec) * 1000000000LL + jetzt.tv_nsec);
            std::fclose(f);
        }
    }
}

template <typename F>
F weiter(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

unsigned int xcb_send_request(xcb_connection_t* c, int flags, struct iovec* vector,
                              const xcb_protocol_request_t* request)
{
    static const auto echt = weiter<decltype(&xcb_send_request)>("xcb_send_request");
    pruefen(request);
    return echt(c, flags, vector, request);
}

uint64_t xcb_send_request64(xcb_connection_t* c, int flags, struct iovec* vector, const xcb_protocol_request_t* request)
{
    static const auto echt = weiter<decltype(&xcb_send_request64)>("xcb_send_request64");
    pruefen(request);
    return echt(c, flags, vector, request);
}

unsigned int xcb_send_request_with_fds(xcb_connection_t* c, int flags, struct iovec* vector,
                                       const xcb_protocol_request_t* request, unsigned int num_fds, int* fds)
{
    static const auto echt = weiter<decltype(&xcb_send_request_with_fds)>("xcb_send_request_with_fds");
    pruefen(request);
    return echt(c, flags, vector, request, num_fds, fds);
}

uint64_t xcb_send_request_with_fds64(xcb_connection_t* c, int flags, struct iovec* vector,
                                     const xcb_protocol_request_t* request, unsigned int num_fds, int* fds)
{
    static const auto echt = weiter<decltype(&xcb_send_request_with_fds64)>("xcb_send_request_with_fds64");
    pruefen(request);
    return echt(c, flags, vector, request, num_fds, fds);
}
}
