#pragma once
// The bytes of a desktop bus's handshake that tell whether it takes callers: the
// answer to our authentication, our Hello, and the bus's reply to it read from what
// it sent. Only the bus's reply to Hello shows that it takes callers: one that answers
// the first line of the handshake and then hangs holds up whoever connects next.
#include <QByteArray>

namespace Busgruss {

// The bus's answer to "AUTH EXTERNAL …": "OK" and its id of 32 hex digits, the line's
// end included.
bool zugelassen(const QByteArray& zeile);

// "BEGIN" and org.freedesktop.DBus.Hello, as every client says them next.
QByteArray hallo();

struct Antwort {
    enum class Art {
        Unvollstaendig,  // `laenge` bytes are needed to tell
        Beantwortet,  // the first message is the reply (a return or an error) to Hello
        Andere,  // the first message, `laenge` bytes, is another one (a signal)
        Muell,  // no message of a bus, or one far larger than any it sends first
    };
    Art art;
    qsizetype laenge = 0;
};

// Reads the message at the start of `gesendet`, what the bus sent after our Hello.
Antwort aufHallo(const QByteArray& gesendet);

}  // namespace Busgruss
