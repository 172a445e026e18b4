#pragma once
// A Cloud request held at the test server while its askers go.
#include "cloud/zentrale.h"
#include "platform/pools.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

// A gate for a test server's handler: the request waits in it until the test opens it.
// Bounded, so a test that fails before it opens cannot hang the server's end.
class Schleuse {
public:
    ~Schleuse() { oeffnen(); }

    // In the handler, on the server's thread.
    void warten()
    {
        std::unique_lock lock(sperre_);
        offen_.wait_for(lock, std::chrono::seconds(20), [this] { return auf_; });
    }
    void oeffnen()
    {
        {
            std::lock_guard lock(sperre_);
            auf_ = true;
        }
        offen_.notify_all();
    }

private:
    std::mutex sperre_;
    std::condition_variable offen_;
    bool auf_ = false;
};

// The last owner of `zentrale` but the request waiting in `schleuse` lets go: the
// request keeps the client until it is done, and then lets go of it too.
inline void ohneBesitzerZuEnde(std::shared_ptr<Zentrale>& zentrale, Schleuse& schleuse)
{
    const std::weak_ptr<Zentrale> client = zentrale;
    zentrale.reset();
    EXPECT_FALSE(client.expired()) << "die Anfrage hält den Client nicht";
    schleuse.oeffnen();
    netzpool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(client.expired()) << "die Anfrage lässt den Client nicht los";
}
