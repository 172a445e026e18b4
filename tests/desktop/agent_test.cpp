// kistenweg in background mode on a real Linux desktop, driven as a user would: the
// icon in a real XEmbed tray, its menu opened and chosen from with the mouse, a real
// notification server showing what the agent posts and invoking its action, and the
// development Cloud on 127.0.0.1 answering the sync.
#include "dateien.h"
#include "schreibtisch.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace {

// The development Cloud answers every sync as up to date and offers version 1.5.
const QString updateSzenario = QStringLiteral(KISTENWEG_SZENARIEN "/update.json");
const QString updateAdresse = QStringLiteral("https://example.org/kistenweg-1.5.dmg");

// Where `vorlage` appears in `bild` pixel for pixel, the first from the top.
std::optional<QRect> finden(const QImage& bild, const QImage& vorlage)
{
    const qsizetype zeilenbytes = vorlage.width() * qsizetype(sizeof(QRgb));
    for (int y = 0; y + vorlage.height() <= bild.height(); ++y)
        for (int x = 0; x + vorlage.width() <= bild.width(); ++x) {
            int zeile = 0;
            while (zeile < vorlage.height()
                   && std::memcmp(reinterpret_cast<const QRgb*>(bild.constScanLine(y + zeile)) + x,
                                  vorlage.constScanLine(zeile), zeilenbytes)
                          == 0)
                ++zeile;
            if (zeile == vorlage.height())
                return QRect(QPoint(x, y), vorlage.size());
        }
    return std::nullopt;
}

class Agent : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QStringList fehlend = Schreibtisch::fehlendeWerkzeuge(); !fehlend.isEmpty()) {
            // scripts/setup installs every one of them; there a gap is a fault, not a reason to skip.
            if (!qEnvironmentVariableIsEmpty("CI"))
                FAIL() << "fehlt: " << fehlend.join(' ').toStdString();
            GTEST_SKIP() << "fehlt: " << fehlend.join(' ').toStdString();
        }
        desktop = std::make_unique<Schreibtisch>();
        const QString fehler = desktop->aufbauen();
        ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();

        cloud = &desktop->starten(QStringLiteral(KISTENWEG_CLOUD), {"--port", "0", "--szenario", updateSzenario});
        ASSERT_TRUE(abwarten([&] { return !cloudzeilen().isEmpty(); }, 10)) << cloudausgabe.toStdString();
        const QString adresse = cloudzeilen().first().section(' ', -1);
        ASSERT_TRUE(adresse.startsWith("http://127.0.0.1:")) << adresse.toStdString();

        const QJsonObject konto{
            {"name", "Bank"}, {"geraet", "Bank"}, {"schluessel", ""}, {"server", QJsonArray{adresse}}};
        dateiSchreiben(desktop->pfad("heim/.local/share/kistenweg/konto.json"), QJsonDocument(konto).toJson());
        ASSERT_TRUE(QDir().mkpath(desktop->pfad("programme")));
        desktop->setzeUmgebung("KISTENWEG_PROGRAMME", desktop->pfad("programme"));
        agent = &desktop->starten(QStringLiteral(KISTENWEG_PROGRAMM), {"--hintergrund"});
    }

    void TearDown() override
    {
        if (HasFailure() && desktop) {
            if (agent)
                std::cerr << "kistenweg " << zustand(*agent).toStdString() << "\n";
            std::cerr << "Cloud:\n" << cloudausgabe.toStdString() << "Protokoll:\n" << protokoll().toStdString();
        }
        desktop.reset();
    }

    QStringList cloudzeilen()
    {
        cloudausgabe += QString::fromUtf8(cloud->readAll());
        return cloudausgabe.split('\n', Qt::SkipEmptyParts);
    }

    QString protokoll() const
    {
        return QString::fromUtf8(dateiLesen(desktop->pfad("heim/.local/share/kistenweg/kistenweg.log")));
    }

    // The text of one menu line as this display draws it, cut to its pixels.
    QImage vorlage(const QString& text, bool aktiv)
    {
        const QString datei = desktop->pfad(QStringLiteral("vorlage-%1.png").arg(++vorlagenzahl));
        const Aufrufergebnis e =
            desktop->ausfuehren(QStringLiteral(KISTENWEG_MENUEZEILE), {text, aktiv ? "aktiv" : "inaktiv", datei});
        EXPECT_EQ(e.status, 0) << text.toStdString();
        return QImage(datei, "PNG").convertToFormat(QImage::Format_RGB32);
    }

    // Opens the icon's menu with the right button, as a user would, and returns its
    // window, 0 when none opens.
    unsigned long menueOeffnen(unsigned long icon)
    {
        desktop->klicken(icon, 4, 4, 3);
        unsigned long menue = 0;
        abwarten(
            [&] {
                const auto offen = desktop->fenster("kistenweg", icon);
                menue = offen.size() == 1 ? offen.front() : 0;
                return menue != 0;
            },
            10);
        // Away from the menu, so no line is highlighted in the screenshot.
        desktop->ausfuehren("xdotool", {"mousemove", "0", "799"});
        return menue;
    }

    // Where the menu shows the first of `eineVon` it finds; a fresh menu may not be drawn
    // yet, so it looks again until the wait is over.
    std::optional<QRect> zeile(unsigned long menue, const std::vector<QImage>& eineVon)
    {
        std::optional<QRect> ort;
        abwarten(
            [&] {
                const QImage bild = desktop->bildschirmfoto(menue);
                for (const QImage& v : eineVon)
                    if ((ort = finden(bild, v)))
                        break;
                return ort.has_value();
            },
            10);
        return ort;
    }

    int dunstZahl(const QString& welche)
    {
        const Aufrufergebnis e = desktop->ausfuehren("dunstctl", {"count", welche});
        return e.status == 0 ? e.ausgabe.trimmed().toInt() : -1;
    }

    std::unique_ptr<Schreibtisch> desktop;
    QProcess* cloud = nullptr;
    QProcess* agent = nullptr;
    QString cloudausgabe;
    int vorlagenzahl = 0;
};

TEST_F(Agent, JetztAbgleichenImTraymenueUndDieUpdateMitteilungOeffnetDieAdresse)
{
    unsigned long icon = 0;
    ASSERT_TRUE(abwarten([&] { return (icon = desktop->trayIcon("kistenweg")) != 0; }, 20)) << "kein Symbol im Tray";

    const QImage abgleichen = vorlage("Jetzt abgleichen", true);
    const QImage oeffnen = vorlage("kistenweg öffnen", true);
    const QDateTime gewaehlt = QDateTime::currentDateTime();
    {
        const unsigned long menue = menueOeffnen(icon);
        ASSERT_NE(menue, 0u) << "kein Menü";
        const auto ort = zeile(menue, {abgleichen});
        ASSERT_TRUE(ort) << "„Jetzt abgleichen“ nicht im Menü";
        const QPoint mitte = ort->center();
        desktop->klicken(menue, mitte.x(), mitte.y(), 1);
    }

    ASSERT_TRUE(abwarten([&] { return cloudzeilen().contains("POST /api/abgleich 200 (hand)"); }, 20));
    ASSERT_TRUE(abwarten([&] { return protokoll().contains("  -> gut: Bibliothek ist abgeglichen | "); }, 20));
    EXPECT_TRUE(protokoll().contains("  Abgleich (hand) ...\n"));

    // The first line shows the result's title and the time of the sync.
    QStringList minuten;
    const QDateTime fertig = QDateTime::currentDateTime();
    for (QDateTime t = gewaehlt; t < fertig; t = t.addSecs(60))
        minuten << t.toString("HH:mm");
    minuten << fertig.toString("HH:mm");
    minuten.removeDuplicates();
    std::vector<QImage> status;
    for (const QString& minute : minuten)
        status.push_back(vorlage("Bibliothek ist abgeglichen   (" + minute + ")", false));
    {
        const unsigned long menue = menueOeffnen(icon);
        ASSERT_NE(menue, 0u) << "kein Menü";
        const auto statuszeile = zeile(menue, status);
        const auto oeffnenZeile = zeile(menue, {oeffnen});
        desktop->taste("Escape");
        ASSERT_TRUE(statuszeile) << "Status nicht im Menü";
        ASSERT_TRUE(oeffnenZeile);
        EXPECT_LT(statuszeile->bottom(), oeffnenZeile->top()) << "Status steht nicht in der ersten Zeile";
    }

    // The update offer reaches the notification server; its action opens the address.
    ASSERT_TRUE(abwarten([&] { return dunstZahl("displayed") >= 1; }, 20)) << "keine Mitteilung bei dunst";
    ASSERT_EQ(desktop->ausfuehren("dunstctl", {"action", "0"}).status, 0);
    ASSERT_TRUE(abwarten([&] { return !desktop->geoeffnet().isEmpty(); }, 20)) << "nichts geöffnet";
    EXPECT_EQ(desktop->geoeffnet(), QStringList{updateAdresse});
    EXPECT_TRUE(protokoll().contains("  neue Version 1.5 gemeldet\n"));

    // What dunst got: once, from kistenweg, title and text as posted.
    ASSERT_EQ(desktop->ausfuehren("dunstctl", {"close-all"}).status, 0);
    QJsonArray verlauf;
    abwarten(
        [&] {
            const Aufrufergebnis e = desktop->ausfuehren("dunstctl", {"history"});
            verlauf = QJsonDocument::fromJson(e.ausgabe).object().value("data").toArray().at(0).toArray();
            return !verlauf.isEmpty();
        },
        10);
    ASSERT_EQ(verlauf.size(), 1);
    const QJsonObject mitteilung = verlauf.at(0).toObject();
    const auto feld = [&](const char* name) { return mitteilung.value(name).toObject().value("data").toString(); };
    EXPECT_EQ(feld("appname"), "kistenweg");
    EXPECT_EQ(feld("summary"), "Neue kistenweg-Version 1.5");
    EXPECT_EQ(feld("body"),
              "Hier klicken zum Herunterladen. Das Paket ersetzt beim Installieren die alte Version, deine "
              "Einstellungen bleiben erhalten.");
}

}  // namespace
