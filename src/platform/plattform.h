#pragma once
// The seam handed to the controller and the windows: the clock and queues, the
// machine, and the desktop around the program (tray, notifications, wake, network).
class Aufwachmelder;
class Mitteilungen;
class Netzmelder;
class Statusplatz;
class System;
class Uhr;

struct Plattform {
    Uhr& uhr;
    System& system;
    Statusplatz& statusplatz;
    Mitteilungen& mitteilungen;
    Aufwachmelder& aufwachmelder;
    Netzmelder& netzmelder;
};
