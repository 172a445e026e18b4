#include "core/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

bool istZiffer(QChar z)
{
    return z >= u'0' && z <= u'9';
}

// Only the plain decimal form: sign, digits, point, exponent. The library readers
// would also take blanks, "inf", "nan" or non-ASCII digits.
bool istDezimalzahl(const QString& t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype ziffern = 0;
    while (i < n && istZiffer(t[i])) {
        ++i;
        ++ziffern;
    }
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && istZiffer(t[i])) {
            ++i;
            ++ziffern;
        }
    }
    if (ziffern == 0)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        qsizetype exponent = 0;
        while (i < n && istZiffer(t[i])) {
            ++i;
            ++exponent;
        }
        if (exponent == 0)
            return false;
    }
    return i == n;
}

}  // namespace

std::optional<double> dezimalLesen(const QString& t)
{
    if (!istDezimalzahl(t))
        return std::nullopt;
    // from_chars takes no leading "+"; it is locale-independent, unlike strtod.
    const std::string ascii = t.toStdString();
    const char* anfang = ascii.data();
    const char* ende = ascii.data() + ascii.size();
    if (*anfang == '+')
        ++anfang;
    double wert = 0;
    const auto [stelle, fehler] = std::from_chars(anfang, ende, wert);
    if (fehler != std::errc() || stelle != ende)
        return std::nullopt;
    return wert;
}

QString zahlAlsText(double d)
{
    if (d == 0)
        return QStringLiteral("0");
    // Whole numbers below 2^53 are exact as integers and read the same; ids and counts
    // are almost always such, and the integer form is many times quicker to write.
    constexpr double ganzGrenze = 9007199254740992.0;
    if (std::abs(d) < ganzGrenze && std::trunc(d) == d)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

QJsonValue pfad(const QJsonValue& wert, const QString& weg)
{
    // The accessors without a path land here once per value read; splitting nothing costs more.
    if (weg.isEmpty())
        return wert;
    const QStringList teile = weg.split(u'.', Qt::SkipEmptyParts);
    QJsonValue aktuell = wert;
    for (const QString& teil : teile) {
        if (!aktuell.isObject())
            return QJsonValue(QJsonValue::Undefined);
        const QJsonObject objekt = aktuell.toObject();
        const auto stelle = objekt.constFind(teil);
        if (stelle == objekt.constEnd())
            return QJsonValue(QJsonValue::Undefined);
        aktuell = stelle.value();
    }
    return aktuell;
}

QString text(const QJsonValue& wert, const QString& weg)
{
    const QJsonValue v = pfad(wert, weg);
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        return zahlAlsText(v.toDouble());
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

std::optional<double> zahl(const QJsonValue& wert, const QString& weg)
{
    const QJsonValue v = pfad(wert, weg);
    switch (v.type()) {
    case QJsonValue::Double:
        return v.toDouble();
    case QJsonValue::Bool:
        return v.toBool() ? 1.0 : 0.0;
    case QJsonValue::String:
        return dezimalLesen(v.toString());
    default:
        return std::nullopt;
    }
}

double summe(const QJsonValue& wert)
{
    // An explicit stack: a deeply nested answer must not exhaust the call stack.
    double gesamt = 0;
    std::vector<QJsonValue> offen{wert};
    while (!offen.empty()) {
        const QJsonValue v = std::move(offen.back());
        offen.pop_back();
        if (v.isObject()) {
            const QJsonObject objekt = v.toObject();
            for (auto it = objekt.constBegin(); it != objekt.constEnd(); ++it)
                offen.push_back(it.value());
        } else if (v.isDouble()) {
            gesamt += v.toDouble();
        } else if (v.isBool()) {
            gesamt += v.toBool() ? 1.0 : 0.0;
        }
    }
    return gesamt;
}

bool wahr(const QJsonValue& wert, const QString& weg)
{
    const QJsonValue v = pfad(wert, weg);
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    return false;
}
