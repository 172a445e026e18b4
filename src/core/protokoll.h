#pragma once
// The append-only log "kistenweg.log" in appOrdner().
#include <QString>

// Appends "yyyy-MM-dd HH:mm:ss  <meldung>\n", control characters in the message
// escaped (\n, \r, \t, \xNN), so one call is one line. Safe from any thread: each
// line is written whole, never interleaved with another; a deleted file is created anew.
void protokoll(const QString& meldung);
