#pragma once
// The Cloud's JSON on simdjson's On-Demand values, read by the rules every answer shares:
// a value as text, as a number, as a truth or as the sum of its numbers. Only the
// decoders of cloud/ read the Cloud's bytes: through here, but for the playlist answer,
// large enough to be checked and read in one pass of its own (playlistantwort.cpp).
#include <simdjson.h>

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

namespace Jsonlesen {

using Wert = simdjson::ondemand::value;
using Fehler = simdjson::error_code;

// The deepest nesting an answer may have: the Cloud's go four deep; one deeper than this
// is no answer, and no walk over it can run out of stack.
inline constexpr int tiefeGrenze = 64;

// Checks the whole of `daten` first: one JSON object or array, well formed to its end,
// at most tiefeGrenze deep, at most the size the request layer reads. Then hands its top
// level to `lesen`. False when the bytes are no such document, or `lesen` failed: the
// caller keeps its empty answer, as for any answer without the members it reads.
bool dokument(const QByteArray& daten, const std::function<Fehler(Wert)>& lesen);

// Any value taken in full: every scalar read as its kind demands, every string unescaped,
// every container walked, since On-Demand only checks what is read and an answer with a
// fault anywhere is no answer. A container deeper than `grenze`, counting the `tiefe`
// that hold the value, is a fault.
Fehler pruefen(Wert wert, std::size_t tiefe, std::size_t grenze);

// The members of an object in order, with their keys unescaped; none for any other kind.
// A key given twice is handed over twice: whoever assigns keeps the last, as JSON readers do.
Fehler mitglieder(Wert wert, const std::function<Fehler(std::string_view, Wert)>& feld);
// The members named in `leser`, each handed to its reader; the others are passed over.
using Leser = std::function<Fehler(Wert)>;
Fehler felder(Wert wert, std::initializer_list<std::pair<std::string_view, Leser>> leser);
// Readers for felder that fill `ziel` by the rules below.
Leser alsText(QString& ziel);
Leser alsZahl(std::optional<double>& ziel);
Leser alsWahr(bool& ziel);
// The elements of an array in order; none for any other kind.
Fehler elemente(Wert wert, const std::function<Fehler(Wert)>& element);

// A text as sent; a number in plain decimal digits; true and false as "1" and "0"; null
// as ""; an object or array as its JSON.
Fehler text(Wert wert, QString& ziel);
// A number; true as 1 and false as 0; a text that is exactly a decimal number; else none.
Fehler zahl(Wert wert, std::optional<double>& ziel);
// True for true and for a number other than 0; false for everything else.
Fehler wahr(Wert wert, bool& ziel);
// Every number in an object tree, true counting 1; texts, null and arrays count 0. A
// key given twice counts once, with its last value.
Fehler summe(Wert wert, double& ziel);
// summe, handing each member's zahl to `jeMitglied` on the way when it is an object.
Fehler summeMit(Wert wert, double& gesamt,
                const std::function<void(std::string_view, const std::optional<double>&)>& jeMitglied);
// text and wahr, and zahl and summe, of one value, which can be read only once.
Fehler textUndWahr(Wert wert, QString& alsText, bool& alsWahr);
Fehler zahlUndSumme(Wert wert, std::optional<double>& anzahl, double& gesamt);

}  // namespace Jsonlesen
