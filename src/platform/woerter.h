#pragma once
// The words user texts take from the platform where they name the machine or its desktop:
// the computer, the bar the tray symbol sits in, how a downloaded update is put in place,
// and the main menu's window entries. The folder of the platform (linux/, macos/) picked
// in CMake defines them; the sentences around them are the same everywhere.
#include <QString>

namespace Woerter {

// The computer. A masculine noun on every platform, so the texts' "dem", "diesem" and
// "diesen" stand before it as they are.
QString rechner();
// Its genitive, as in "mit dem Stand dieses …".
QString rechnerGenitiv();
// The bar that holds the tray symbol, as in "Symbol in der …".
QString leiste();
// How the download of a new version replaces this one, a clause of the update
// notification: "<klausel>, deine Einstellungen bleiben erhalten."
QString updateErsetzt();
// Whether the main menu offers to hide the application (where the desktop has that).
bool ausblendenImMenue();
// The main menu's entry that minimises the window.
QString minimieren();

}  // namespace Woerter
