#include "core/konto.h"

#include "core/konstanten.h"
#include "dateien.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class KontoDatei : public testing::Test {
protected:
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("konto.json"));

    Konto erwarteKonto() const
    {
        const auto ergebnis = Konto::ladenAus(datei);
        if (const auto* fehler = std::get_if<Kontofehler>(&ergebnis))
            ADD_FAILURE() << fehler->beschreibung.toStdString();
        return std::holds_alternative<Konto>(ergebnis) ? std::get<Konto>(ergebnis) : Konto{};
    }

    QString erwarteFehler() const
    {
        const auto ergebnis = Konto::ladenAus(datei);
        EXPECT_TRUE(std::holds_alternative<Kontofehler>(ergebnis));
        return std::holds_alternative<Kontofehler>(ergebnis)
                   ? std::get<Kontofehler>(ergebnis).beschreibung
                   : QString();
    }
};

TEST_F(KontoDatei, VollstaendigMitAllenFeldern)
{
    dateiSchreiben(datei, R"({"name": "Studio", "geraet": "mac-studio", "schluessel": "geheim",
                  "server": ["https://a.example/", "http://b.example:8080/pfad", "https://c.example//"],
                  "anderes": 5})");
    const Konto k = erwarteKonto();
    EXPECT_EQ(k.name, QStringLiteral("Studio"));
    EXPECT_EQ(k.geraet, QStringLiteral("mac-studio"));
    EXPECT_EQ(k.schluessel, QStringLiteral("geheim"));
    EXPECT_EQ(k.server, (QStringList{"https://a.example", "http://b.example:8080/pfad", "https://c.example/"}));
}

TEST_F(KontoDatei, OhneNameUndSchluesselNameWirdGeraet)
{
    for (const QByteArray& inhalt :
         {QByteArray(R"({"geraet": "mac", "server": ["/", "", "/"]})"),
          QByteArray(R"({"name": "", "geraet": "mac", "schluessel": 5, "server": ["/", "", "/"]})"),
          QByteArray(R"({"name": 3, "geraet": "mac", "schluessel": null, "server": ["/", "", "/"]})")}) {
        dateiSchreiben(datei, inhalt);
        const Konto k = erwarteKonto();
        EXPECT_EQ(k.name, QStringLiteral("mac"));
        EXPECT_EQ(k.schluessel, QString());
        // Empty entries and duplicates stay; they fail only when a request uses them.
        EXPECT_EQ(k.server, (QStringList{"", "", ""}));
    }
}

TEST_F(KontoDatei, UnvollstaendigNenntDenPfad)
{
    const QByteArray faelle[] = {
        R"({"server": ["https://a"]})",
        R"({"geraet": "", "server": ["https://a"]})",
        R"({"geraet": 7, "server": ["https://a"]})",
        R"({"geraet": "mac"})",
        R"({"geraet": "mac", "server": []})",
        R"({"geraet": "mac", "server": "https://a"})",
        R"({"geraet": "mac", "server": ["https://a", 5]})",
        R"({"geraet": "mac", "server": ["https://a", null]})",
        R"([{"geraet": "mac", "server": ["https://a"]}])",
        R"({})",
    };
    for (const QByteArray& inhalt : faelle) {
        dateiSchreiben(datei, inhalt);
        EXPECT_EQ(erwarteFehler(), datei + QStringLiteral(" ist unvollständig.")) << inhalt.constData();
    }
}

TEST_F(KontoDatei, FehlendeDatei)
{
    EXPECT_EQ(erwarteFehler(), QStringLiteral("Die Datei ") + datei + QStringLiteral(" fehlt."));
}

TEST_F(KontoDatei, KeinJsonNenntGrundUndStelle)
{
    struct Fall {
        QByteArray inhalt;
        const char* grund;
    };
    const Fall faelle[] = {
        {"", "ein Wert ist ungültig (Zeichen 0)"},
        {"5", "ein Wert ist ungültig (Zeichen 1)"},
        {R"({"geraet": "mac")", "eine Zeichenkette ist nicht abgeschlossen (Zeichen 16)"},
        {R"({"geraet": "mac"} x)", "hinter dem Ende stehen weitere Zeichen (Zeichen 18)"},
    };
    for (const Fall& f : faelle) {
        dateiSchreiben(datei, f.inhalt);
        EXPECT_EQ(erwarteFehler(), QStringLiteral("Die Datei ") + datei + QStringLiteral(" ist kein gültiges JSON: ")
                                       + QString::fromUtf8(f.grund) + u'.')
            << f.inhalt.constData();
    }
}

TEST_F(KontoDatei, UnlesbareDatei)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root liest jede Datei";
    dateiSchreiben(datei, R"({"geraet": "mac", "server": ["https://a"]})");
    ASSERT_TRUE(QFile::setPermissions(datei, QFileDevice::WriteOwner));
    EXPECT_EQ(erwarteFehler(),
              QStringLiteral("Die Datei ") + datei + QStringLiteral(" lässt sich nicht lesen: keine Berechtigung."));
}

TEST_F(KontoDatei, OrdnerStattDatei)
{
    ASSERT_TRUE(QDir().mkpath(datei));
    EXPECT_EQ(erwarteFehler(), QStringLiteral("Die Datei ") + datei
                                   + QStringLiteral(" lässt sich nicht lesen: an ihrer Stelle steht ein Ordner."));
}

TEST(Konto, LadenLiestAusDemAppOrdner)
{
    const QString datei = appOrdner() + QStringLiteral("konto.json");
    QFile::remove(datei);
    const auto fehlt = Konto::laden();
    ASSERT_TRUE(std::holds_alternative<Kontofehler>(fehlt));
    EXPECT_EQ(std::get<Kontofehler>(fehlt).beschreibung, QStringLiteral("Die Datei ") + datei + QStringLiteral(" fehlt."));

    dateiSchreiben(datei, R"({"geraet": "mac", "server": ["https://a/"]})");
    const auto geladen = Konto::laden();
    ASSERT_TRUE(std::holds_alternative<Konto>(geladen));
    EXPECT_EQ(std::get<Konto>(geladen).server, QStringList{"https://a"});
    QFile::remove(datei);
}

}  // namespace
