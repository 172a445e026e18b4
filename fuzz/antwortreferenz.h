#pragma once
// The Cloud's answers read the other way: through Qt's JSON library and the accessors of
// core/json, which spell out the reading rules path by path. The decoders of cloud/ are
// held against it: where simdjson takes an answer, they read what the rules read.
#include "cloud/antworten.h"

#include <QByteArray>
#include <QJsonParseError>
#include <QJsonValue>
#include <cstddef>
#include <cstdint>
#include <optional>

// The document as Qt reads it; none when Qt refuses it or it is nested deeper than the
// decoders take (Jsonlesen::tiefeGrenze); `fehler` says why Qt refused it.
std::optional<QJsonValue> qtDokument(const QByteArray& bytes, QJsonParseError& fehler);
// Whether simdjson takes the bytes as one whole document.
bool simdjsonNimmt(const QByteArray& bytes);

// Each of these stops the run when the decoded answer differs from what the rules read in
// `qt`; an absent `qt` stands for an answer without members.
void abgleichVergleichen(const Abgleichsantwort& ist, const QJsonValue& qt);
void standVergleichen(const Standantwort& ist, const QJsonValue& qt);
void fehlertextVergleichen(const QString& ist, const QJsonValue& qt);

// One run of a decoder's target: what simdjson takes reads as the rules read it in Qt's
// document, and what Qt refuses, simdjson refuses too and leaves as an answer without
// members. `vergleichen` decodes the bytes and compares.
int antwortFuzzen(const std::uint8_t* daten, std::size_t groesse,
                  void (*vergleichen)(const QByteArray& bytes, const QJsonValue& qt));
