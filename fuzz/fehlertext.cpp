// The "fehler" text of an answer with an error status held against the reading rules
// (antwortreferenz.h).
#include "antwortreferenz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    return antwortFuzzen(daten, groesse, [](const QByteArray& bytes, const QJsonValue& qt) {
        fehlertextVergleichen(fehlertextLesen(bytes), qt);
    });
}
