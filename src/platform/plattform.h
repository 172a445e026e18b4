#pragma once
// The seam handed to the controller and the windows: the clock and queues, and the machine.
class Uhr;
class System;

struct Plattform {
    Uhr& uhr;
    System& system;
};
