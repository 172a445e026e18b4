#pragma once
// What every fuzz target shares: a private folder for our files (the log goes to
// /dev/null, so a million runs write nothing), the input as a file, and a failed
// property that stops the run with its name.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The private folder, created on the first call; appOrdner() points into it.
const QString& fuzzOrdner();

// Writes the input to `name` in the private folder and returns the full path.
QString alsDatei(const QString& name, const std::uint8_t* daten, std::size_t groesse);

// Aborts (and so lets libFuzzer keep the input) when `bedingung` does not hold.
void pruefe(bool bedingung, const char* eigenschaft);
