#include "platform/linux/desktop/linux_mitteilungen.h"

#include "desktopdienste.h"
#include "privater_bus.h"
#include "test_uhr.h"

#include <QDBusMessage>
#include <gtest/gtest.h>

namespace {

class MitteilungenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.adresse().isEmpty());
        mitteilungen.beimKlick([this](const QString& ziel) { geklickt << ziel; });
    }

    // Posts and waits until the server holds `anzahl` notifications; a non-empty `adresse`
    // is a target.
    bool posten(const QString& titel, const QString& text, const QString& adresse, qsizetype anzahl)
    {
        mitteilungen.mitteilen(titel, text, ziel(adresse), Dringlichkeit::Normal);
        return warteBis([&] { return server.aufrufe.size() == anzahl; });
    }

    static std::optional<Mitteilungsziel> ziel(const QString& adresse)
    {
        if (adresse.isEmpty())
            return std::nullopt;
        return Mitteilungsziel{adresse, QStringLiteral("Herunterladen"), QStringLiteral("Zum Herunterladen öffnen.")};
    }

    PrivaterBus bus;
    Benachrichtiger server{bus.verbinden(QStringLiteral("server"))};
    QDBusConnection eigene = bus.verbinden(QStringLiteral("kistenweg"));
    LinuxMitteilungen mitteilungen{eigene, QStringLiteral("de.kistenweg.kistenweg")};
    QStringList geklickt;
};

TEST_F(MitteilungenTest, NotifyTraegtGenauDieArgumenteDesProtokolls)
{
    ASSERT_TRUE(server.angemeldet);
    // Never blocking: the server shares this thread, so it can see the call only once
    // mitteilen has returned.
    mitteilungen.mitteilen(QStringLiteral("Neue Änderungen warten"), QStringLiteral("<a href=\"x\">A & B</a>"),
                           ziel(QStringLiteral("https://example.org/neu")), Dringlichkeit::Normal);
    EXPECT_TRUE(server.aufrufe.isEmpty());
    ASSERT_TRUE(warteBis([&] { return server.aufrufe.size() == 1; }));
    ASSERT_TRUE(posten(QStringLiteral("Bibliothek ist abgeglichen"), QStringLiteral("ohne Ziel"), QString(), 2));

    const Benachrichtiger::Aufruf& mitZiel = server.aufrufe[0];
    EXPECT_EQ(mitZiel.app, QStringLiteral("kistenweg"));
    EXPECT_EQ(mitZiel.ersetzt, 0u);
    EXPECT_EQ(mitZiel.icon, QStringLiteral("de.kistenweg.kistenweg"));
    EXPECT_EQ(mitZiel.titel, QStringLiteral("Neue Änderungen warten"));
    EXPECT_EQ(mitZiel.text, QStringLiteral("&lt;a href=\"x\"&gt;A &amp; B&lt;/a&gt;"));
    // A click on it and its button both open the target.
    EXPECT_EQ(mitZiel.aktionen, (QStringList{QStringLiteral("default"), QString(), QStringLiteral("ziel"),
                                             QStringLiteral("Herunterladen")}));
    EXPECT_EQ(mitZiel.hinweise.keys(), (QStringList{QStringLiteral("desktop-entry"), QStringLiteral("suppress-sound"),
                                                    QStringLiteral("urgency")}));
    EXPECT_EQ(mitZiel.hinweise.value(QStringLiteral("suppress-sound")), QVariant(true));
    // The name of the installed desktop entry, without ".desktop".
    EXPECT_EQ(mitZiel.hinweise.value(QStringLiteral("desktop-entry")),
              QVariant(QStringLiteral("de.kistenweg.kistenweg")));
    EXPECT_EQ(mitZiel.ablauf, -1);

    const Benachrichtiger::Aufruf& ohneZiel = server.aufrufe[1];
    EXPECT_EQ(ohneZiel.ersetzt, 0u);
    EXPECT_EQ(ohneZiel.text, QStringLiteral("ohne Ziel"));
    EXPECT_EQ(ohneZiel.hinweise.value(QStringLiteral("desktop-entry")),
              QVariant(QStringLiteral("de.kistenweg.kistenweg")));
    EXPECT_TRUE(ohneZiel.aktionen.isEmpty());
}

// A server that shows no actions can open nothing: the notification carries none and says
// where else to go.
TEST_F(MitteilungenTest, OhneAktionenSagtDerTextWohin)
{
    server.faehigkeiten = {QStringLiteral("body")};
    ASSERT_TRUE(posten(QStringLiteral("Version 1.5"), QStringLiteral("Das Paket."), QStringLiteral("https://a"), 1));
    EXPECT_TRUE(server.aufrufe[0].aktionen.isEmpty());
    EXPECT_EQ(server.aufrufe[0].text, QStringLiteral("Zum Herunterladen öffnen. Das Paket."));
    // Without a target the text stays as it is.
    ASSERT_TRUE(posten(QStringLiteral("Bibliothek ist abgeglichen"), QStringLiteral("Alles da."), QString(), 2));
    EXPECT_EQ(server.aufrufe[1].text, QStringLiteral("Alles da."));
    // The server's answer is asked anew for every notification.
    server.faehigkeiten = {QStringLiteral("actions")};
    ASSERT_TRUE(posten(QStringLiteral("Version 1.6"), QStringLiteral("Das Paket."), QStringLiteral("https://b"), 3));
    EXPECT_EQ(server.aufrufe[2].text, QStringLiteral("Das Paket."));
    EXPECT_EQ(server.aufrufe[2].aktionen.size(), 4);
}

// The protocol takes the summary as plain text, and servers show it so (dunst and mako escape
// it themselves): escaped here, "&lt;" would stand in it. Only the body may carry markup.
TEST_F(MitteilungenTest, DerTitelGehtAlsKlartextWieErIst)
{
    const QString titel = QStringLiteral("Neue kistenweg-Version 1.5 <b>&amp;</b>");
    ASSERT_TRUE(posten(titel, QStringLiteral("<b>&amp;</b>"), QString(), 1));
    EXPECT_EQ(server.aufrufe[0].titel, titel);
    EXPECT_EQ(server.aufrufe[0].text, QStringLiteral("&lt;b&gt;&amp;amp;&lt;/b&gt;"));
}

// The urgency goes as the byte the protocol names: 1 normal, 2 critical, which the server
// keeps on screen until it is closed.
TEST_F(MitteilungenTest, DringlichkeitAlsByte)
{
    mitteilungen.mitteilen(QStringLiteral("Abgleich gestört"), QString(), std::nullopt, Dringlichkeit::Kritisch);
    ASSERT_TRUE(warteBis([&] { return server.aufrufe.size() == 1; }));
    mitteilungen.mitteilen(QStringLiteral("Bibliothek ist abgeglichen"), QString(), std::nullopt,
                           Dringlichkeit::Normal);
    ASSERT_TRUE(warteBis([&] { return server.aufrufe.size() == 2; }));
    for (const auto& [aufruf, byte] : {std::pair{server.aufrufe[0], 2}, std::pair{server.aufrufe[1], 1}}) {
        const QVariant dringlichkeit = aufruf.hinweise.value(QStringLiteral("urgency"));
        EXPECT_EQ(dringlichkeit.metaType(), QMetaType::fromType<uchar>()) << aufruf.titel.toStdString();
        EXPECT_EQ(dringlichkeit.toInt(), byte) << aufruf.titel.toStdString();
    }
}

TEST_F(MitteilungenTest, DerKlickGibtDasZielSeinerMitteilungWeiter)
{
    ASSERT_TRUE(posten(QStringLiteral("Version 1.5"), QString(), QStringLiteral("https://example.org/a"), 1));
    ASSERT_TRUE(posten(QStringLiteral("Version 1.6"), QString(), QStringLiteral("https://example.org/b"), 2));
    ASSERT_TRUE(posten(QStringLiteral("ohne Ziel"), QString(), QString(), 3));
    // The server answered each Notify before it sends any of these: the ids are known.

    server.senden(QStringLiteral("ActionInvoked"), {uint(42), QStringLiteral("default")});
    ASSERT_TRUE(warteBis([&] { return !geklickt.isEmpty(); }));
    // Other actions, the notification without a target and unknown ids open nothing.
    server.senden(QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("andere")});
    server.senden(QStringLiteral("ActionInvoked"), {uint(43), QStringLiteral("default")});
    server.senden(QStringLiteral("ActionInvoked"), {uint(99), QStringLiteral("default")});
    server.senden(QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("default")});
    // The button opens as the click does.
    server.senden(QStringLiteral("ActionInvoked"), {uint(42), QStringLiteral("ziel")});
    // The server's signals arrive in order: the last click comes after the ignored ones.
    ASSERT_TRUE(warteBis([&] { return geklickt.size() >= 3; }));
    EXPECT_EQ(geklickt, (QStringList{QStringLiteral("https://example.org/b"), QStringLiteral("https://example.org/a"),
                                     QStringLiteral("https://example.org/b")}));
}

TEST_F(MitteilungenTest, EineGeschlosseneMitteilungIstVergessen)
{
    ASSERT_TRUE(posten(QStringLiteral("Version 1.5"), QString(), QStringLiteral("https://example.org/a"), 1));
    ASSERT_TRUE(posten(QStringLiteral("Version 1.6"), QString(), QStringLiteral("https://example.org/b"), 2));
    server.senden(QStringLiteral("NotificationClosed"), {uint(41), uint(2)});
    server.senden(QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("default")});
    server.senden(QStringLiteral("ActionInvoked"), {uint(42), QStringLiteral("default")});
    ASSERT_TRUE(warteBis([&] { return !geklickt.isEmpty(); }));
    EXPECT_EQ(geklickt, QStringList{QStringLiteral("https://example.org/b")});
}

TEST_F(MitteilungenTest, NurDerBesitzerDesNamensKannKlicken)
{
    ASSERT_TRUE(posten(QStringLiteral("Version 1.5"), QString(), QStringLiteral("https://example.org/a"), 1));
    ASSERT_TRUE(posten(QStringLiteral("Version 1.6"), QString(), QStringLiteral("https://example.org/b"), 2));
    QDBusConnection fremd = bus.verbinden(QStringLiteral("fremd"));
    QDBusMessage signal = QDBusMessage::createSignal(Benachrichtiger::pfad, Benachrichtiger::schnittstelle,
                                                     QStringLiteral("ActionInvoked"));
    signal << uint(41) << QStringLiteral("default");
    fremd.send(signal);
    // Whatever the bus made of the stranger's signal is on its way before the server's click.
    rundlauf(fremd);
    server.senden(QStringLiteral("ActionInvoked"), {uint(42), QStringLiteral("default")});
    ASSERT_TRUE(warteBis([&] { return !geklickt.isEmpty(); }));
    EXPECT_EQ(geklickt, QStringList{QStringLiteral("https://example.org/b")});
}

// Without a server on the bus, or without a bus at all, a notification is dropped: the
// call returns, and nothing comes back later.
TEST(MitteilungenOhneServer, WerdenStillVerworfen)
{
    PrivaterBus leer;
    ASSERT_FALSE(leer.adresse().isEmpty());
    const QDBusConnection keinBus =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("kein-bus"));
    ASSERT_FALSE(keinBus.isConnected());
    for (QDBusConnection verbindung : {leer.verbinden(QStringLiteral("ohne-server")), keinBus}) {
        LinuxMitteilungen mitteilungen(verbindung, QStringLiteral("de.kistenweg.kistenweg"));
        int klicks = 0;
        mitteilungen.beimKlick([&](const QString&) { ++klicks; });
        mitteilungen.mitteilen(QStringLiteral("Titel"), QStringLiteral("Text"),
                               Mitteilungsziel{QStringLiteral("https://example.org"), QStringLiteral("Öffnen"), {}},
                               Dringlichkeit::Normal);
        // The bus's error for the notification has come back and been handled.
        rundlauf(verbindung);
        EXPECT_EQ(klicks, 0);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("kein-bus"));
}

}  // namespace
