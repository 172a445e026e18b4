#include "app/qtdeutsch.h"

#include "cloud/zentrale.h"
#include "testproxy.h"
#include "testserver.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace {

// Qt's words inside ours: the shortcut beside "Schließen" in the window menu, and a
// reason Qt Network gives that the verdict's detail quotes.
TEST(QtDeutsch, KuerzelUndNetzwerkgrundAufDeutsch)
{
    const auto uebersetzung = qtDeutsch();
    ASSERT_NE(uebersetzung, nullptr) << "Qts Übersetzungen fehlen (Debian: qt6-translations-l10n)";
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_W).toString(QKeySequence::NativeText), QStringLiteral("Strg+W"));

    // A SOCKS proxy that refuses: Qt's reason stands in the detail as it is. Qt sends no
    // request for 127.0.0.1 through a proxy, so the Cloud gets a name.
    ToterPort tot;
    const AnwendungsProxy proxy(
        QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), quint16(tot.port())));
    Zentrale zentrale(Konto{QStringLiteral("Studio"),
                            QStringLiteral("mac-a"),
                            QString(),
                            {QStringLiteral("http://cloud.kistenweg-test.invalid")}});
    const Rohantwort antwort = zentrale.anfrage(QStringLiteral("/api/status"));
    ASSERT_TRUE(antwort.fehler);
    EXPECT_EQ(antwort.fehler->meldung,
              QStringLiteral("Netzwerkfehler: Der Proxy-Server hat den Aufbau einer Verbindung verweigert"));
}

}  // namespace
