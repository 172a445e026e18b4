// The handshake's answers read from what a bus sends, the reply to Hello a message at a
// time, as the bus probe reads them: each step asks for more than there is, ends, or passes over a whole
// message of at least its header.
#include "fuzzhilfe.h"

#include "platform/linux/busgruss.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    // The first line answers the authentication; what follows it, our Hello.
    QByteArray gesendet(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    const qsizetype zeilenende = gesendet.indexOf('\n') + 1;
    Busgruss::zugelassen(gesendet.left(zeilenende));
    gesendet.remove(0, zeilenende);
    for (;;) {
        const Busgruss::Antwort antwort = Busgruss::aufHallo(gesendet);
        switch (antwort.art) {
        case Busgruss::Antwort::Art::Unvollstaendig:
            pruefe(antwort.laenge > gesendet.size(), "verlangt mehr, als da ist");
            return 0;
        case Busgruss::Antwort::Art::Beantwortet:
        case Busgruss::Antwort::Art::Muell:
            return 0;
        case Busgruss::Antwort::Art::Andere:
            pruefe(antwort.laenge >= 16 && antwort.laenge <= gesendet.size(), "überspringt eine ganze Nachricht");
            gesendet.remove(0, antwort.laenge);
        }
    }
}
