#pragma once
// The tests' deadlines in real time. KISTENWEG_ZEITFAKTOR (a number, 1 when unset)
// stretches every one of them on a slow machine, a sanitizer build or a loaded
// runner: a deadline only bounds a wait that ends as soon as what it waits for
// happens, so a longer one changes no result, only how long a failure takes to show.

double testfrist(double sekunden);
// The same in milliseconds, for Qt's waits.
int testfristMs(double sekunden);
