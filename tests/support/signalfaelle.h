#pragma once
// The signals that end the agent from outside (kill, Ctrl-C, logout), one named case
// each, for the tables of the tests that send them.
#include <csignal>

struct Signalfall {
    const char* name;
    int nummer;
};

inline constexpr Signalfall signalfaelle[] = {{"Term", SIGTERM}, {"Int", SIGINT}, {"Hup", SIGHUP}};
