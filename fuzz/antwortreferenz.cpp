/*
 * Reads a Cloud answer through Qt and the accessors of core/json and stops the run at the first
 * field the decoders read differently. antwortFuzzen is the entry: it parses with Qt, asks
 * simdjson about the same bytes, checks that their refusals agree, then hands a target's
 * comparison the bytes and Qt's value. The comparisons go down from whole answers to lists, texts
 * and numbers; they end in pruefe, which aborts, so none returns a result.
 */
#include "antwortreferenz.h"

#include "cloud/jsonlesen.h"
#include "core/json.h"
#include "fuzzhilfe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// Counts nested containers, a scalar being 0: in {"a":[1]} the 1 gives 0, the array 1 and the
// object 2. An empty object or array still counts 1.
int tiefe(const QJsonValue& wert)
{
    int innen = 0;
    if (wert.isObject()) {
        const QJsonObject objekt = wert.toObject();
        for (auto it = objekt.begin(); it != objekt.end(); ++it)
            innen = std::max(innen, tiefe(it.value()));
        return innen + 1;
    }
    if (wert.isArray()) {
        for (const QJsonValue& kind : wert.toArray())
            innen = std::max(innen, tiefe(kind));
        return innen + 1;
    }
    return 0;
}

// Sums may add the same numbers in another order, and Qt's reader rounds a long
// mantissa a digit differently from simdjson's, which rounds exactly.
bool ungefaehr(double a, double b)
{
    // NaN is unequal even to itself, so two of them have to be matched here.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // Left to the last line, infinity against 5 would pass, since the difference and the tolerance
    // both come out infinite.
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    // The tolerance stays at 1e-9 for small values and grows with larger ones: two numbers near
    // 1e6 may differ by about 0.002.
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a) + std::abs(b));
}

bool ungefaehr(const std::optional<double>& a, const std::optional<double>& b)
{
    // Two absent numbers match, an absent one against a present one does not; *b is read only once
    // both are known to be there.
    return a.has_value() == b.has_value() && (!a || ungefaehr(*a, *b));
}

// The text rules leave the form of an object or an array open; a number's digits are
// held to its value.
void textVergleichen(const QString& ist, const QJsonValue& qt, const QString& weg, const char* was)
{
    // An absent path is neither number nor container, so it falls to the last branch, where `ist`
    // must equal what text() gives for it.
    const QJsonValue wert = pfad(qt, weg);
    if (wert.isDouble())
        pruefe(ungefaehr(dezimalLesen(ist), wert.toDouble()), was);
    else if (!wert.isObject() && !wert.isArray())
        pruefe(ist == text(qt, weg), was);
}

void aenderungenVergleichen(const Aenderungen& ist, const QJsonValue& qt, const char* was)
{
    pruefe(ungefaehr(ist.titel, zahl(qt, QStringLiteral("djmdContent"))), was);
    pruefe(ungefaehr(ist.playlisten, zahl(qt, QStringLiteral("djmdPlaylist"))), was);
    pruefe(ungefaehr(ist.summe, summe(qt)), was);
}

void richtungenVergleichen(const Aenderungsrichtungen& ist, const QJsonValue& qt, const char* was)
{
    aenderungenVergleichen(ist.zentrale, pfad(qt, QStringLiteral("aendert_zentrale")), was);
    aenderungenVergleichen(ist.geraet, pfad(qt, QStringLiteral("aendert_geraet")), was);
}

void andereVergleichen(const QList<AndererRechner>& ist, const QJsonValue& qt)
{
    const QJsonValue andere = pfad(qt, QStringLiteral("andere"));
    // Anything but an array counts as an empty list, so the decoder must then give no entries.
    const QJsonArray liste = andere.isArray() ? andere.toArray() : QJsonArray{};
    pruefe(ist.size() == liste.size(), "jeder andere Rechner gelesen");
    // Entries are compared by position, so the decoder has to keep the order of the array.
    for (qsizetype i = 0; i < std::min(ist.size(), liste.size()); ++i) {
        textVergleichen(ist[i].name, liste[i], QStringLiteral("name"), "Name des anderen Rechners");
        pruefe(ist[i].rekordboxOffen == wahr(liste[i], QStringLiteral("rekordbox_offen")), "rekordbox_offen");
        pruefe(ist[i].laeuft == wahr(liste[i], QStringLiteral("laeuft")), "laeuft");
    }
}

std::optional<double> zahlIn(const QJsonValue& statistik, const char* schluessel)
{
    return zahl(statistik, QString::fromLatin1(schluessel));
}

}  // namespace

std::optional<QJsonValue> qtDokument(const QByteArray& bytes, QJsonParseError& fehler)
{
    const QJsonDocument dokument = QJsonDocument::fromJson(bytes, &fehler);
    if (dokument.isNull())
        return std::nullopt;
    const QJsonValue wert = dokument.isObject() ? QJsonValue(dokument.object()) : QJsonValue(dokument.array());
    // `fehler` still reports no error here, so a document refused only for its depth gets no
    // exemption in antwortFuzzen and simdjson has to refuse it too.
    if (tiefe(wert) > Jsonlesen::tiefeGrenze)
        return std::nullopt;
    return wert;
}

bool simdjsonNimmt(const QByteArray& bytes)
{
    // The callback reads nothing and reports success, so the verdict is that of
    // Jsonlesen::dokument alone.
    return Jsonlesen::dokument(bytes, [](Jsonlesen::Wert) { return simdjson::SUCCESS; });
}

void abgleichVergleichen(const Abgleichsantwort& ist, const QJsonValue& qt)
{
    const QString betrieb = text(qt, QStringLiteral("betrieb"));
    pruefe(ist.betrieb
               == (betrieb == QLatin1String("schatten") ? Betrieb::Schatten
                   : betrieb == QLatin1String("scharf") ? Betrieb::Scharf
                                                        : Betrieb::Unbekannt),
           "Betrieb");
    const QJsonValue ergebnis = pfad(qt, QStringLiteral("ergebnis"));
    pruefe(ist.ergebnis.has_value() == !ergebnis.isUndefined(), "ein Ergebnis, wo die Antwort eines hat");
    if (ist.ergebnis) {
        textVergleichen(ist.ergebnis->zustand, qt, QStringLiteral("ergebnis.zustand"), "Zustand");
        textVergleichen(ist.ergebnis->hinweis, qt, QStringLiteral("ergebnis.hinweis"), "Hinweis");
        textVergleichen(ist.ergebnis->fehler, qt, QStringLiteral("ergebnis.fehler"), "Fehlertext");
        richtungenVergleichen(ist.ergebnis->aenderungen, ergebnis, "Änderungen des Ergebnisses");
    }
    // Holds both ways: "aktuell" must not decode to Unbekannt, and a word outside this list must.
    // Which known Zustand a word becomes is not compared, and a word newly known to the decoder
    // has to be added here as well.
    pruefe((ist.zustand == Zustand::Unbekannt)
               == (!ist.ergebnis || ist.ergebnis->zustand.isEmpty() ||
                   [&] {
                       const QString z = ist.ergebnis->zustand;
                       for (const char* wort :
                            {"aktuell", "abgeglichen", "schatten", "schatten_unveraendert", "rekordbox_offen",
                             "verschoben", "laeuft_schon", "angehalten", "fehler", "nicht_erreichbar"})
                           if (z == QLatin1String(wort))
                               return false;
                       return true;
                   }()),
           "ein Zustand ist bekannt, wenn sein Wort es ist");
    textVergleichen(ist.geraetZustand, qt, QStringLiteral("geraet.zustand"), "Gerätezustand");
    const QJsonValue schatten = pfad(qt, QStringLiteral("geraet.schatten_ergebnis"));
    pruefe(ist.schattenErgebnis.has_value() == !schatten.isUndefined(), "Schattenergebnis, wo eines ist");
    if (ist.schattenErgebnis)
        richtungenVergleichen(*ist.schattenErgebnis, schatten, "Änderungen des Schattenergebnisses");
    const QJsonValue statistik = pfad(qt, QStringLiteral("statistik"));
    // The title count decides for the whole block: {"statistik":{"hot_cues":5}} must decode to no
    // statistics at all.
    pruefe(ist.statistik.has_value() == !pfad(statistik, QStringLiteral("titel")).isUndefined(),
           "Zahlen nur mit Titeln");
    if (ist.statistik) {
        pruefe(ungefaehr(ist.statistik->titel, zahlIn(statistik, "titel")), "titel");
        pruefe(ungefaehr(ist.statistik->playlisten, zahlIn(statistik, "playlisten")), "playlisten");
        pruefe(ungefaehr(ist.statistik->hotCues, zahlIn(statistik, "hot_cues")), "hot_cues");
        pruefe(ungefaehr(ist.statistik->dateigroesse, zahlIn(statistik, "dateigroesse")), "dateigroesse");
        pruefe(ungefaehr(ist.statistik->analysiert, zahlIn(statistik, "analysiert")), "analysiert");
        pruefe(ungefaehr(ist.statistik->analysegroesse, zahlIn(statistik, "analysegroesse")), "analysegroesse");
        textVergleichen(ist.statistik->stand, statistik, QStringLiteral("stand"), "stand");
    }
    textVergleichen(ist.appVersion, qt, QStringLiteral("app.version"), "app.version");
    textVergleichen(ist.appAdresse, qt, QStringLiteral("app.url"), "app.url");
    andereVergleichen(ist.andere, qt);
}

void standVergleichen(const Standantwort& ist, const QJsonValue& qt)
{
    pruefe(ist.ausstehend == wahr(qt, QStringLiteral("ausstehend")), "ausstehend als Wahrheit");
    // The same member is held to a second, stricter reading: only the exact words "1" and "true"
    // count, so "TRUE" does not.
    const QString ausstehend = text(qt, QStringLiteral("ausstehend"));
    pruefe(ist.ausstehendAlsText == (ausstehend == QLatin1String("1") || ausstehend == QLatin1String("true")),
           "ausstehend als Text");
    andereVergleichen(ist.andere, qt);
}

void fehlertextVergleichen(const QString& ist, const QJsonValue& qt)
{
    textVergleichen(ist, qt, QStringLiteral("fehler"), "Fehlertext");
}

int antwortFuzzen(const std::uint8_t* daten, std::size_t groesse,
                  void (*vergleichen)(const QByteArray& bytes, const QJsonValue& qt))
{
    fuzzOrdner();
    const QByteArray bytes(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    QJsonParseError fehler{};
    const std::optional<QJsonValue> qt = qtDokument(bytes, fehler);
    const bool genommen = simdjsonNimmt(bytes);
    // Qt refuses a number whose value underflows to 0 (1e-400), which is valid JSON and
    // which simdjson reads as 0; nothing to compare then.
    if (!qt && genommen && fehler.error == QJsonParseError::IllegalNumber)
        return 0;
    // One direction only: simdjson may refuse what Qt takes. The check also guarantees that `qt`
    // holds a value wherever it is dereferenced below.
    pruefe(qt || !genommen, "was Qt ablehnt, lehnt auch simdjson ab");
    vergleichen(bytes, genommen ? *qt : QJsonValue(QJsonValue::Undefined));
    return 0;
}
