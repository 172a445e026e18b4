#include "core/einstellungen.h"

#include "core/dateischreiben.h"
#include "core/konstanten.h"
#include "core/protokoll.h"
#include "platform/dateilesen.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The three fields take a few hundred bytes.
constexpr qint64 einstellungenGrenze = 1024 * 1024;

// A save cut off between writing its temporary file and moving it into place leaves
// "einstellungen.json.XXXXXX" behind. Only regular files of exactly that pattern are
// ours; anything else in the folder is left alone.
void liegengebliebeneEntfernen(const QString& datei)
{
    const QFileInfo ziel(datei);
    const QRegularExpression muster(QStringLiteral("^") + QRegularExpression::escape(ziel.fileName())
                                    + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QDir ordner = ziel.dir();
    // Files without System and with NoSymLinks: neither a FIFO nor a symlink is touched.
    for (const QString& name : ordner.entryList(QDir::Files | QDir::NoSymLinks)) {
        if (muster.match(name).hasMatch())
            ordner.remove(name);
    }
}

}  // namespace

Einstellungen::Einstellungen() : Einstellungen(appOrdner() + QStringLiteral("einstellungen.json")) {}

Einstellungen::Einstellungen(QString datei) : datei_(std::move(datei))
{
    const auto gelesen = begrenztLesen(datei_, einstellungenGrenze);
    if (!std::holds_alternative<QByteArray>(gelesen))
        return;
    const QJsonDocument dokument = QJsonDocument::fromJson(std::get<QByteArray>(gelesen));
    if (!dokument.isObject())
        return;
    const QJsonObject objekt = dokument.object();

    const QJsonValue an = objekt.value(QStringLiteral("autostart"));
    if (an.isBool())
        autostart = an.toBool();
    else if (an.isDouble())
        autostart = an.toDouble() == 1;
    const QJsonValue v = objekt.value(QStringLiteral("version"));
    if (v.isString())
        version = v.toString();
    const QJsonValue u = objekt.value(QStringLiteral("update_gemeldet"));
    if (u.isString())
        updateGemeldet = u.toString();
}

std::optional<QString> Einstellungen::speichern() const
{
    const QJsonObject objekt{{QStringLiteral("autostart"), autostart},
                             {QStringLiteral("version"), version},
                             {QStringLiteral("update_gemeldet"), updateGemeldet}};
    liegengebliebeneEntfernen(datei_);
    const auto grund = ersetzen(datei_, QJsonDocument(objekt).toJson(QJsonDocument::Compact));
    if (!grund)
        return std::nullopt;
    const QString meldung = datei_ + QStringLiteral(" lässt sich nicht schreiben: ") + *grund;
    protokoll(QStringLiteral("Einstellungen nicht gespeichert: ") + meldung);
    return meldung;
}
