#pragma once
// The append-only log "kistenweg.log" in appOrdner(), with the older part before it in
// "kistenweg.log.1".
#include <QString>
#include <QtGlobal>

// The log keeps to this size: a line that would take it further first moves it to
// "kistenweg.log.1", in place of the older part there.
inline constexpr qint64 protokollGrenze = 1024 * 1024;

// Appends "yyyy-MM-dd HH:mm:ss  <meldung>\n", control characters in the message
// escaped (\n, \r, \t, \xNN), so one call is one line. Safe from any thread: each
// line is written whole, never interleaved with another; a deleted file is created anew.
void protokoll(const QString& meldung);
