#include "platform/linux/busgruss.h"

#include <QtGlobal>
#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// The bus's wire format: the fixed part of a message header, the alignment of its parts.
constexpr qsizetype kopfBytes = 16;
// Far more than a reply to Hello or a signal the bus sends first (a few dozen bytes).
constexpr qsizetype hoechstensNachricht = 64 * 1024;
constexpr quint32 halloNummer = 1;

qsizetype ausgerichtet(qsizetype stelle, qsizetype auf)
{
    return (stelle + auf - 1) / auf * auf;
}

quint32 zahlBei(const QByteArray& daten, qsizetype stelle, bool klein)
{
    quint32 wert = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = quint32(quint8(daten[stelle + (klein ? 3 - i : i)]));
        wert = (wert << 8) | byte;
    }
    return wert;
}

void zahlAnhaengen(QByteArray& daten, quint32 wert)
{
    for (int i = 0; i < 4; ++i)
        daten += char((wert >> (8 * i)) & 0xff);
}

// org.freedesktop.DBus.Hello, little-endian.
QByteArray halloNachricht()
{
    QByteArray n;
    n += 'l';
    n += char(1);  // a method call
    n += char(0);
    n += char(1);  // the protocol's version
    zahlAnhaengen(n, 0);  // no body
    zahlAnhaengen(n, halloNummer);
    zahlAnhaengen(n, 0);  // the length of the header fields, filled in below
    const std::pair<char, const char*> felder[] = {{'\x01', "/org/freedesktop/DBus"},
                                                   {'\x06', "org.freedesktop.DBus"},
                                                   {'\x02', "org.freedesktop.DBus"},
                                                   {'\x03', "Hello"}};
    for (const auto& [code, wert] : felder) {
        n.append(ausgerichtet(n.size(), 8) - n.size(), '\0');
        n += code;
        n += char(1);
        n += code == '\x01' ? 'o' : 's';
        n += '\0';
        zahlAnhaengen(n, quint32(qstrlen(wert)));
        n += wert;
        n += '\0';
    }
    const auto feldlaenge = quint32(n.size() - kopfBytes);
    for (int i = 0; i < 4; ++i)
        n[12 + i] = char((feldlaenge >> (8 * i)) & 0xff);
    n.append(ausgerichtet(n.size(), 8) - n.size(), '\0');
    return n;
}

// Whether the whole message `n` is the bus's reply (a return or an error) to our Hello.
// The header fields are walked for the reply's serial; a field of a kind no bus puts
// into a reply's header ends the walk.
bool antwortAufHallo(const QByteArray& n)
{
    const bool klein = n[0] == 'l';
    if (n[1] != 2 && n[1] != 3)
        return false;
    const qsizetype ende = kopfBytes + zahlBei(n, 12, klein);
    qsizetype i = kopfBytes;
    while (ausgerichtet(i, 8) + 4 <= ende) {
        i = ausgerichtet(i, 8);
        const char code = n[i];
        if (n[i + 1] != 1 || n[i + 3] != '\0')
            return false;
        const char typ = n[i + 2];
        i += 4;
        if (typ == 'u') {
            i = ausgerichtet(i, 4);
            if (i + 4 > ende)
                return false;
            if (code == 5 && zahlBei(n, i, klein) == halloNummer)
                return true;
            i += 4;
        } else if (typ == 's' || typ == 'o') {
            i = ausgerichtet(i, 4);
            if (i + 4 > ende)
                return false;
            i += 4 + qsizetype(zahlBei(n, i, klein)) + 1;
        } else if (typ == 'g' && i < ende) {
            i += 1 + qsizetype(quint8(n[i])) + 1;
        } else {
            return false;
        }
    }
    return false;
}

}  // namespace

namespace Busgruss {

bool zugelassen(const QByteArray& zeile)
{
    const QByteArray id = zeile.mid(3, zeile.size() - 5);
    return zeile.startsWith("OK ") && zeile.endsWith("\r\n") && id.size() == 32
           && std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

QByteArray hallo()
{
    return "BEGIN\r\n" + halloNachricht();
}

Antwort aufHallo(const QByteArray& gesendet)
{
    if (gesendet.size() < kopfBytes)
        return {Antwort::Art::Unvollstaendig, kopfBytes};
    if ((gesendet[0] != 'l' && gesendet[0] != 'B') || gesendet[3] != 1)
        return {Antwort::Art::Muell};
    const bool klein = gesendet[0] == 'l';
    const qint64 laenge =
        ausgerichtet(kopfBytes + qint64(zahlBei(gesendet, 12, klein)), 8) + qint64(zahlBei(gesendet, 4, klein));
    if (laenge > hoechstensNachricht)
        return {Antwort::Art::Muell};
    if (gesendet.size() < laenge)
        return {Antwort::Art::Unvollstaendig, laenge};
    return {antwortAufHallo(gesendet.left(laenge)) ? Antwort::Art::Beantwortet : Antwort::Art::Andere, laenge};
}

}  // namespace Busgruss
