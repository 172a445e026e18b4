/*
 * Checks how an account is loaded from JSON, with either a filled Konto or a Kontofehler as the
 * result. The fixture names a path, the tests put content there, and erwarteKonto or erwarteFehler
 * loads it and fails the test if the other outcome appears. The error cases cover the content, the
 * file itself and its path, and compare the full German sentence. The last test goes through
 * Konto::laden(), which uses the app folder.
 */
#include "core/konto.h"

#include "core/konstanten.h"
#include "dateien.h"
#include "testfrist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

class KontoDatei : public testing::Test {
protected:
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("konto.json"));

    // On an error the loader's own text becomes the failure message and an empty Konto is
    // returned, so the caller carries on instead of meeting an exception from std::get.
    // ADD_FAILURE is used since the ASSERT macros do not compile in a function that returns a
    // value.
    Konto erwarteKonto() const
    {
        const auto ergebnis = Konto::ladenAus(datei);
        if (const auto* fehler = std::get_if<Kontofehler>(&ergebnis))
            ADD_FAILURE() << fehler->beschreibung.toStdString();
        return std::holds_alternative<Konto>(ergebnis) ? std::get<Konto>(ergebnis) : Konto{};
    }

    // The counterpart for error cases: an unexpected success is recorded as a failure, and the
    // empty string then fails the caller's comparison as well.
    QString erwarteFehler() const
    {
        const auto ergebnis = Konto::ladenAus(datei);
        EXPECT_TRUE(std::holds_alternative<Kontofehler>(ergebnis));
        return std::holds_alternative<Kontofehler>(ergebnis) ? std::get<Kontofehler>(ergebnis).beschreibung : QString();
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
    // A name that is missing, empty or not a text is replaced by geraet, and a key of the wrong
    // type counts as no key instead of an error. Each "/" becomes an empty address through the cut
    // of the final slash.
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
    // geraet must be a text that is not empty, and server a list with at least one entry, all of
    // them texts. A single 5 or null rejects the whole file and is not skipped. A list at the root
    // is valid JSON and so ends here, not among the syntax errors.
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

// The key goes into a request header as it stands: a line break there would end the
// header and smuggle in what follows.
TEST_F(KontoDatei, SchluesselMitSteuerzeichenNenntDieDatei)
{
    // The raw literals keep their backslashes, so the file holds JSON escapes that turn into
    // control characters only when parsed. U+001F and U+007F are edges of the refused range.
    for (const char* schluessel :
         {R"(ab\r\nX-Mehr: 1)", R"(ab\n)", R"(\u0000ab)", R"(a\tb)", R"(a\u001fb)", R"(a\u007fb)"}) {
        dateiSchreiben(datei, QByteArray(R"({"geraet": "mac", "server": ["https://a"], "schluessel": ")") + schluessel
                                  + "\"}");
        EXPECT_EQ(erwarteFehler(),
                  QStringLiteral("Der Schlüssel in der Datei ") + datei + QStringLiteral(" enthält Steuerzeichen."))
            << schluessel;
    }
    // The accepted neighbours of that range: the blank is U+0020 and the tilde U+007E. U+0080
    // passes too, so the check covers only the ASCII control characters, and the leading blank is
    // not trimmed away.
    dateiSchreiben(datei, R"({"geraet": "mac", "server": ["https://a"], "schluessel": " a~ü\u0080"})");
    EXPECT_EQ(erwarteKonto().schluessel, QStringLiteral(" a~ü\u0080"));
}

TEST_F(KontoDatei, FehlendeDatei)
{
    // The fixture only names the path; as nothing was written, there is no file.
    EXPECT_EQ(erwarteFehler(), QStringLiteral("Die Datei ") + datei + QStringLiteral(" fehlt."));
}

TEST_F(KontoDatei, KeinJsonNenntGrundUndStelle)
{
    struct Fall {
        QByteArray inhalt;
        const char* grund;
    };
    // In the third case the raw literal ends right after mac, so the file lacks the closing quote
    // as well as the brace. A lone 5 is refused by the parser itself.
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
    // Root reads every file, so the account is loaded by a child that runs as an
    // ordinary user; the folder lets that user reach the file.
    dateiSchreiben(datei, R"({"geraet": "mac", "server": ["https://a"]})");
    ASSERT_TRUE(QFile::setPermissions(datei, QFileDevice::WriteOwner));
    // QTemporaryDir creates its folder for the owner alone. The execute bits let another user pass
    // through to the file without listing the folder, so that the refusal comes from the file's
    // own permissions.
    ASSERT_TRUE(QFile::setPermissions(ordner.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                                         | QFileDevice::ExeOther));
    QProcess kind;
    kind.start(QStringLiteral(KISTENWEG_DATEIHELFER), {QStringLiteral("konto"), datei});
    ASSERT_TRUE(kind.waitForFinished(testfristMs(60)));
    ASSERT_EQ(kind.exitStatus(), QProcess::NormalExit);
    // A failed load is an expected result and arrives on standard output; another exit code means
    // that the helper itself did not get that far, and its error output says why.
    ASSERT_EQ(kind.exitCode(), 0) << kind.readAllStandardError().constData();
    EXPECT_EQ(QString::fromUtf8(kind.readAllStandardOutput()),
              QStringLiteral("Die Datei ") + datei + QStringLiteral(" lässt sich nicht lesen: keine Berechtigung."));
}

// Whatever stands in the file's place, the account fails at once with a German reason;
// a FIFO without a writer would otherwise block the start for ever and /dev/zero
// would fill the memory.
TEST_F(KontoDatei, NurGewoehnlicheDateienBegrenzt)
{
    struct Fall {
        const char* name;
        // Returns nothing because the ASSERT macros need a void function. If one fails inside,
        // only the lambda is left, and the loop still runs the load.
        std::function<void(const QString&)> anlegen;
        const char* grund;
    };
    const Fall faelle[] = {
        {"Ordner", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, "an ihrer Stelle steht ein Ordner"},
        {"Fifo", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "sie ist keine gewöhnliche Datei"},
        {"DevZero", [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         "sie ist keine gewöhnliche Datei"},
        {"Schleife",
         [](const QString& p) {
             // Two links that point at each other, so that resolving the path would go round
             // without end and the system gives up with an error.
             ASSERT_TRUE(QFile::link(p + QStringLiteral(".b"), p));
             ASSERT_TRUE(QFile::link(p, p + QStringLiteral(".b")));
         },
         "ihre Verknüpfungen führen im Kreis"},
        {"UeberEinMiB",
         [](const QString& p) {
             // The result is valid JSON with all required fields, so its size is the only reason
             // to refuse it.
             QByteArray gross = R"({"geraet": "mac", "server": ["https://a"], "x": ")";
             gross += QByteArray(1024 * 1024, 'x') + "\"}";
             dateiSchreiben(p, gross);
         },
         "sie ist größer als 1 MiB"},
    };
    for (const Fall& f : faelle) {
        // Each case gets a folder of its own, so what one leaves behind, such as a FIFO or a link
        // loop, is not in the way of the next.
        const QString pfad = ordner.filePath(QString::fromUtf8(f.name) + QStringLiteral("/konto.json"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(pfad).path()));
        f.anlegen(pfad);
        const auto ergebnis = Konto::ladenAus(pfad);
        ASSERT_TRUE(std::holds_alternative<Kontofehler>(ergebnis)) << f.name;
        EXPECT_EQ(std::get<Kontofehler>(ergebnis).beschreibung, QStringLiteral("Die Datei ") + pfad
                                                                    + QStringLiteral(" lässt sich nicht lesen: ")
                                                                    + QString::fromUtf8(f.grund) + u'.')
            << f.name;
    }

    // Exactly at the cap it still loads.
    QByteArray grenze = R"({"geraet": "mac", "server": ["https://a"], "x": ")";
    // The 2 leaves room for the closing quote and brace, which brings the total to exactly 1048576
    // bytes.
    grenze += QByteArray(1024 * 1024 - grenze.size() - 2, 'x') + "\"}";
    ASSERT_EQ(grenze.size(), 1024 * 1024);
    dateiSchreiben(datei, grenze);
    EXPECT_EQ(erwarteKonto().geraet, QStringLiteral("mac"));
}

// Reasons that come from the path rather than the file, in German as well.
TEST_F(KontoDatei, UnbrauchbarerPfad)
{
    dateiSchreiben(datei, "{}");
    // datei exists as an ordinary file, so nothing can lie beneath it. A name of 300 characters
    // exceeds the 255 bytes that common Linux file systems allow for one name.
    const std::pair<QString, const char*> faelle[] = {
        {datei + QStringLiteral("/konto.json"), "ein Teil des Pfads ist kein Ordner"},
        {ordner.filePath(QString(300, u'k')), "der Pfad ist zu lang"},
    };
    for (const auto& [pfad, grund] : faelle) {
        const auto ergebnis = Konto::ladenAus(pfad);
        ASSERT_TRUE(std::holds_alternative<Kontofehler>(ergebnis)) << grund;
        EXPECT_EQ(std::get<Kontofehler>(ergebnis).beschreibung, QStringLiteral("Die Datei ") + pfad
                                                                    + QStringLiteral(" lässt sich nicht lesen: ")
                                                                    + QString::fromUtf8(grund) + u'.');
    }
}

TEST(Konto, LadenLiestAusDemAppOrdner)
{
    // The app folder outlives the test, so a file from an earlier run has to go before the missing
    // case can be checked.
    const QString datei = appOrdner() + QStringLiteral("konto.json");
    QFile::remove(datei);
    const auto fehlt = Konto::laden();
    ASSERT_TRUE(std::holds_alternative<Kontofehler>(fehlt));
    EXPECT_EQ(std::get<Kontofehler>(fehlt).beschreibung,
              QStringLiteral("Die Datei ") + datei + QStringLiteral(" fehlt."));

    dateiSchreiben(datei, R"({"geraet": "mac", "server": ["https://a/"]})");
    // The second call must see the file written since, so laden() may not remember its earlier
    // failure.
    const auto geladen = Konto::laden();
    ASSERT_TRUE(std::holds_alternative<Konto>(geladen));
    // The final slash is cut here as well, so loading from the app folder treats addresses as
    // ladenAus does.
    EXPECT_EQ(std::get<Konto>(geladen).server, QStringList{"https://a"});
    QFile::remove(datei);
}

}  // namespace
