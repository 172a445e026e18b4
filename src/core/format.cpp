#include "core/format.h"

#include "core/konstanten.h"

#include <QByteArray>
#include <QLocale>
#include <cmath>

namespace {

const QString strich = QStringLiteral("–");

// The number's shortest decimal form (the digits that read back as the same double),
// rounded to `nachkommastellen` fraction digits with ties to the even neighbour: 0.35
// is a tie in that form although the double lies just below it. Then grouped by
// three and with the decimal comma of the German locale.
QString formatieren(double zahl, int nachkommastellen)
{
    static const QLocale ort{QString::fromLatin1(deutsch)};
    // The sign of whatever it is, a zero that rounds from below and a NaN included.
    const QString vorzeichen = std::signbit(zahl) ? ort.negativeSign() : QString();
    if (std::isnan(zahl))
        return vorzeichen + QStringLiteral("NaN");
    if (std::isinf(zahl))
        return vorzeichen + QStringLiteral("∞");

    const QByteArray form = QByteArray::number(std::fabs(zahl), 'f', QLocale::FloatingPointShortest);
    const qsizetype punkt = form.indexOf('.');
    QByteArray ziffern = punkt < 0 ? form : form.left(punkt);
    QByteArray rest = punkt < 0 ? QByteArray() : form.mid(punkt + 1);
    const qsizetype stellen = nachkommastellen;
    if (rest.size() <= stellen) {
        rest.append(stellen - rest.size(), '0');
        ziffern += rest;
    } else {
        const char erste = rest[stellen];
        const bool mehr = rest.mid(stellen + 1).count('0') != rest.size() - stellen - 1;
        ziffern += rest.left(stellen);
        const bool ungerade = (ziffern.back() - '0') % 2 == 1;
        if (erste > '5' || (erste == '5' && (mehr || ungerade))) {
            qsizetype i = ziffern.size() - 1;
            for (; i >= 0 && ziffern[i] == '9'; --i)
                ziffern[i] = '0';
            if (i >= 0)
                ++ziffern[i];
            else
                ziffern.prepend('1');
        }
    }

    const qsizetype ganze = ziffern.size() - stellen;
    QString text = vorzeichen;
    text.reserve(ziffern.size() + ganze / 3 + 2);
    for (qsizetype i = 0; i < ganze; ++i) {
        if (i > 0 && (ganze - i) % 3 == 0)
            text += ort.groupSeparator();
        text += QLatin1Char(ziffern[i]);
    }
    if (stellen > 0)
        text += ort.decimalPoint() + QString::fromLatin1(ziffern.mid(ganze));
    return text;
}

}  // namespace

QString fZahl(std::optional<double> zahl)
{
    if (!zahl)
        return strich;
    return formatieren(*zahl, 0);
}

QString fGB(std::optional<double> bytes)
{
    if (!bytes)
        return strich;
    const double gb = *bytes / 1e9;
    const int stellen = gb < 100 ? 1 : 0;
    return formatieren(gb, stellen) + QStringLiteral(" GB");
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

QString begrenzt(QString text, qsizetype grenze)
{
    if (text.size() <= grenze)
        return text;
    // Never half of a surrogate pair: the rest of the character goes with the cut.
    const qsizetype ende = text.at(grenze - 1).isHighSurrogate() ? grenze - 1 : grenze;
    return text.left(ende) + QStringLiteral(" …");
}
