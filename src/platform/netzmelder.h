#pragma once
// Tells when the machine has a network connection again after it had none. On Linux
// that is NetworkManager's state on the system bus; without a system bus or
// NetworkManager it never calls.
#include <functional>

class Netzmelder {
public:
    virtual ~Netzmelder() = default;

    // Called on the main thread each time the connection comes back.
    virtual void beiVerbindung(std::function<void()> handler) = 0;
};
