// The stand answer's decoder held against the reading rules (antwortreferenz.h).
#include "antwortreferenz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    return antwortFuzzen(daten, groesse, [](const QByteArray& bytes, const QJsonValue& qt) {
        standVergleichen(Standantwort::lesen(bytes), qt);
    });
}
