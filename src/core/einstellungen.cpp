#include "core/einstellungen.h"

#include "core/konstanten.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

Einstellungen::Einstellungen() : Einstellungen(appOrdner() + QStringLiteral("einstellungen.json")) {}

Einstellungen::Einstellungen(QString datei) : datei_(std::move(datei))
{
    QFile f(datei_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument dokument = QJsonDocument::fromJson(f.readAll());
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

void Einstellungen::speichern() const
{
    const QJsonObject objekt{{QStringLiteral("autostart"), autostart},
                             {QStringLiteral("version"), version},
                             {QStringLiteral("update_gemeldet"), updateGemeldet}};
    QSaveFile f(datei_);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QJsonDocument(objekt).toJson(QJsonDocument::Compact));
    f.commit();
}
