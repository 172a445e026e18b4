#include "core/format.h"

#include "core/konstanten.h"

#include <unicode/numberformatter.h>

namespace {

const QString strich = QStringLiteral("–");

// The formatters are immutable and safe to share between threads.
const icu::number::LocalizedNumberFormatter& formatierer(int nachkommastellen)
{
    static const auto basis =
        icu::number::NumberFormatter::withLocale(icu::Locale(deutsch)).roundingMode(UNUM_ROUND_HALFEVEN);
    static const auto ganz = basis.precision(icu::number::Precision::integer());
    static const auto eine = basis.precision(icu::number::Precision::fixedFraction(1));
    return nachkommastellen == 0 ? ganz : eine;
}

std::optional<QString> formatieren(double zahl, int nachkommastellen)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString ergebnis = formatierer(nachkommastellen).formatDouble(zahl, status).toString(status);
    if (U_FAILURE(status) || ergebnis.isEmpty())
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(ergebnis.getBuffer()), ergebnis.length());
}

}  // namespace

QString fZahl(std::optional<double> zahl)
{
    if (!zahl)
        return strich;
    return formatieren(*zahl, 0).value_or(strich);
}

QString fGB(std::optional<double> bytes)
{
    if (!bytes)
        return strich;
    const double gb = *bytes / 1e9;
    const int stellen = gb < 100 ? 1 : 0;
    return formatieren(gb, stellen).value_or(strich) + QStringLiteral(" GB");
}

QString fZeit(const QDateTime& zeitpunkt, const QDateTime& jetzt)
{
    const QDateTime ort = zeitpunkt.toLocalTime();
    const QDate heute = jetzt.toLocalTime().date();
    const QString uhrzeit = ort.toString(QStringLiteral("HH:mm"));
    if (ort.date() == heute)
        return QStringLiteral("heute ") + uhrzeit;
    if (ort.date() == heute.addDays(-1))
        return QStringLiteral("gestern ") + uhrzeit;
    return ort.toString(QStringLiteral("dd.MM. HH:mm"));
}

QString fZeit(const QDateTime& zeitpunkt)
{
    return fZeit(zeitpunkt, QDateTime::currentDateTime());
}

QString fZeit(const QString& zeitstempel, const QDateTime& jetzt)
{
    const QDateTime zeitpunkt = QDateTime::fromString(zeitstempel, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (zeitpunkt.isValid())
        return fZeit(zeitpunkt, jetzt);
    return zeitstempel.isEmpty() ? strich : zeitstempel;
}

QString fZeit(const QString& zeitstempel)
{
    return fZeit(zeitstempel, QDateTime::currentDateTime());
}

QString begrenzt(const QString& text)
{
    if (text.size() <= textGrenze)
        return text;
    // Never half of a surrogate pair: the rest of the character goes with the cut.
    const qsizetype ende = text.at(textGrenze - 1).isHighSurrogate() ? textGrenze - 1 : textGrenze;
    return text.left(ende) + QStringLiteral(" …");
}
