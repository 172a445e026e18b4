#pragma once
// Tells when the machine has woken from sleep. On Linux that is logind's
// PrepareForSleep(false); without a system bus or logind it never calls.
#include <functional>

class Aufwachmelder {
public:
    virtual ~Aufwachmelder() = default;

    // Called on the main thread after every wake.
    virtual void beimAufwachen(std::function<void()> handler) = 0;
};
