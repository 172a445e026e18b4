#pragma once
// How the playlist tree reads on the accessibility bus. The item view's own reading hands
// out a new element for a row each time it is asked and calls a row's tick "Toggle"
// without marking the row as one that can be ticked, so a screen reader takes the row
// for a plain one and says nothing when Space ticks it. Here each shown row is one
// element for as long as it is shown, tickable, with the tick as its "toggle" action.

class QTreeView;

namespace Playlistzugang {

// `ansicht` reads as a playlist tree, as described above.
void alsPlaylistbaum(QTreeView* ansicht);

}  // namespace Playlistzugang
