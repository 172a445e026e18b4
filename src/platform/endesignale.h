#pragma once
// The signals that end the program from outside (logout, kill, Ctrl-C: SIGTERM, SIGHUP,
// SIGINT) handed to the main thread, so they end it as its own quit command does. The
// platform folder picked in CMake defines it; one per process.
#include <functional>
#include <memory>

class Endesignale {
public:
    Endesignale();
    ~Endesignale();
    Endesignale(const Endesignale&) = delete;
    Endesignale& operator=(const Endesignale&) = delete;

    // Called on the main thread when a signal arrived; once for signals that arrive
    // together.
    void beimSignal(std::function<void()> handler);

private:
    struct Innen;
    std::unique_ptr<Innen> innen_;
};
