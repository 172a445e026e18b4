#include "core/einstellungen.h"

#include "core/konstanten.h"
#include "dateien.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class EinstellungenDatei : public testing::Test {
protected:
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("einstellungen.json"));
};

TEST_F(EinstellungenDatei, LesenNimmtNurPassendeTypen)
{
    struct Fall {
        QByteArray inhalt;
        bool autostart;
        const char* version;
        const char* updateGemeldet;
    };
    const Fall faelle[] = {
        {R"({"autostart": true, "version": "7.0.1", "update_gemeldet": "1.5|2026-03-01"})", true, "7.0.1",
         "1.5|2026-03-01"},
        {R"({"autostart": 1})", true, "", ""},
        {R"({"autostart": 0, "version": "6.8"})", false, "6.8", ""},
        {R"({"autostart": 2})", false, "", ""},
        {R"({"autostart": "true", "version": 7, "update_gemeldet": null})", false, "", ""},
        {R"({"version": "6.8", "anderes": 1})", false, "6.8", ""},
        {R"([{"autostart": true}])", false, "", ""},
        {"kein json", false, "", ""},
        {"", false, "", ""},
    };
    for (const Fall& f : faelle) {
        dateiSchreiben(datei, f.inhalt);
        const Einstellungen e(datei);
        EXPECT_EQ(e.autostart, f.autostart) << f.inhalt.constData();
        EXPECT_EQ(e.version, QString::fromUtf8(f.version)) << f.inhalt.constData();
        EXPECT_EQ(e.updateGemeldet, QString::fromUtf8(f.updateGemeldet)) << f.inhalt.constData();
    }
}

TEST_F(EinstellungenDatei, OhneDateiVorgabenUndNichtsGeschrieben)
{
    const Einstellungen e(datei);
    EXPECT_FALSE(e.autostart);
    EXPECT_TRUE(e.version.isEmpty());
    EXPECT_TRUE(e.updateGemeldet.isEmpty());
    EXPECT_FALSE(QFile::exists(datei));
}

TEST_F(EinstellungenDatei, SpeichernSchreibtGenauDieDreiSchluesselKompakt)
{
    dateiSchreiben(datei, R"({"autostart": false, "anderes": 1})");
    Einstellungen e(datei);
    e.autostart = true;
    e.version = QStringLiteral("7.0.1 „neu“");
    e.updateGemeldet = QStringLiteral("1.5|2026-03-01");
    e.speichern();

    // The extra key is gone; no blank or line feed outside the values.
    EXPECT_EQ(QString::fromUtf8(dateiLesen(datei)),
              QStringLiteral(R"({"autostart":true,"update_gemeldet":"1.5|2026-03-01","version":"7.0.1 „neu“"})"));

    const Einstellungen wieder(datei);
    EXPECT_TRUE(wieder.autostart);
    EXPECT_EQ(wieder.version, QStringLiteral("7.0.1 „neu“"));
    EXPECT_EQ(wieder.updateGemeldet, QStringLiteral("1.5|2026-03-01"));
}

TEST_F(EinstellungenDatei, KaputteDateiWirdBeimSpeichernErsetzt)
{
    dateiSchreiben(datei, "{kaputt");
    Einstellungen e(datei);
    e.speichern();
    const QJsonObject objekt = QJsonDocument::fromJson(dateiLesen(datei)).object();
    EXPECT_EQ(objekt, (QJsonObject{{"autostart", false}, {"version", ""}, {"update_gemeldet", ""}}));
}

TEST_F(EinstellungenDatei, SpeichernInFehlendenOrdnerScheitertStill)
{
    Einstellungen e(ordner.filePath(QStringLiteral("fehlt/einstellungen.json")));
    e.speichern();
    EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("fehlt"))));
}

TEST(Einstellungen, OhneArgumentImAppOrdner)
{
    const QString datei = appOrdner() + QStringLiteral("einstellungen.json");
    QFile::remove(datei);
    Einstellungen e;
    e.version = QStringLiteral("6.8");
    e.speichern();
    EXPECT_EQ(Einstellungen().version, QStringLiteral("6.8"));
    EXPECT_TRUE(QFile::remove(datei));
}

}  // namespace
