// Every file the program writes, on a file system that is really full: the helper mounts
// a small one of its own, fills it and writes there. The old file stays whole, nothing
// is left beside it, and the failure is returned and logged.
#include "benannte_faelle.h"
#include "core/anmeldestart.h"
#include "protokollzeilen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

// Opens with a blank because it is joined straight onto a path, as in "%1" + voll. The picture
// case names no path and spells out its own text.
const QString voll = QStringLiteral(" lässt sich nicht schreiben: kein Platz mehr auf dem Datenträger");
// Relative to the folder that the test sets as XDG_CONFIG_HOME.
const QString eintrag = QStringLiteral("autostart/") + Anmeldestart::label + QStringLiteral(".desktop");

struct Vollfall {
    const char* name;
    QString datei;  // below the full folder
    // Serves twice: written before the task runs, and expected unchanged after it.
    QByteArray vorher;
    const char* auftrag;
    // Empty where the task returns no error and the failure shows only in the log, as for the
    // outdated entry.
    QString ergebnis;  // "%1": the file's full path
    QStringList protokoll;
    bool an;
};

class VollerDatentraeger : public testing::TestWithParam<Vollfall> {};

// The writing happens in a helper process, which reports as JSON on its standard output; the log
// is read here afterwards and compared whole, so an extra line fails too.
TEST_P(VollerDatentraeger, AlteDateiBleibtGanzUndDerFehlerWirdGenannt)
{
    const Vollfall& fall = GetParam();
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(fall.datei);
    // Must come before the helper starts, or lines of an earlier case would count as its own.
    protokollLeeren();

    QProcess helfer;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), ordner.path());
    helfer.setProcessEnvironment(umgebung);
    // The order of arguments is fixed: mode, folder, file below it, old content, task. An empty
    // old content still takes its place.
    helfer.start(QStringLiteral(KISTENWEG_DATEIHELFER),
                 {QStringLiteral("voll"), ordner.path(), fall.datei, QString::fromUtf8(fall.vorher),
                  QString::fromLatin1(fall.auftrag)});
    ASSERT_TRUE(helfer.waitForFinished(60'000));
    const QByteArray ausgabe = helfer.readAllStandardOutput();
    // Exit code 4 has to be handled before the check for 0, or a machine without the needed rights
    // would fail instead of skip.
    if (helfer.exitCode() == 4)
        GTEST_SKIP() << "ohne eigenes Dateisystem (unshare und mount brauchen CAP_SYS_ADMIN): "
                     << ausgabe.trimmed().constData();
    ASSERT_EQ(helfer.exitCode(), 0) << ausgabe.constData() << helfer.readAllStandardError().constData();

    const QJsonObject bericht = QJsonDocument::fromJson(ausgabe).object();
    EXPECT_EQ(bericht.value("inhalt").toString(), QString::fromUtf8(fall.vorher));
    QStringList dateien;
    for (const QJsonValue& name : bericht.value("dateien").toArray())
        dateien << name.toString();
    dateien.sort();
    // The complete listing: the filler, the file itself and, for a nested path such as
    // "autostart/x.desktop", its folder "autostart". A leftover temporary file would make the
    // lists differ.
    QStringList erwartet{QStringLiteral("fueller"), fall.datei};
    if (fall.datei.contains(u'/'))
        erwartet << fall.datei.section(u'/', 0, 0);
    erwartet.sort();
    EXPECT_EQ(dateien, erwartet);
    // Takes its text by value, since replace() changes the string in place and the case table is
    // const.
    const auto eingesetzt = [&datei](QString text) { return text.replace(QStringLiteral("%1"), datei); };
    EXPECT_EQ(bericht.value("ergebnis").toString(), eingesetzt(fall.ergebnis));
    QStringList protokoll;
    for (const QString& zeile : fall.protokoll)
        protokoll << eingesetzt(zeile);
    EXPECT_EQ(protokollzeilen(), protokoll);
    EXPECT_EQ(bericht.value("an").toBool(), fall.an);
}

// Every row becomes a test of its own.
const Vollfall vollfaelle[] = {
    {"Einstellungen",
     QStringLiteral("einstellungen.json"),
     R"({"autostart":true,"update_gemeldet":"","version":"7.0.12"})",
     "einstellungen",
     QStringLiteral("%1") + voll,
     {QStringLiteral("Einstellungen nicht gespeichert: %1") + voll},
     false},
    {"VeralteterAnmeldeeintrag",
     eintrag,
     Anmeldestart::desktopEintrag(QStringLiteral("/nicht/mehr/da/kistenweg")),
     "nachziehen",
     QString(),
     {QStringLiteral("Start beim Anmelden: /nicht/mehr/da/kistenweg gibt es nicht mehr, Eintrag nicht erneuert: %1")
      + voll},
     true},
    // What a full disk left behind before: an empty entry, which starts nothing.
    {"EinschaltenUeberLeeremEintrag",
     eintrag,
     "",
     "einschalten",
     QStringLiteral("%1") + voll,
     {QStringLiteral("Start beim Anmelden nicht eingeschaltet: %1") + voll},
     false},
    {"BildUeberAltemBild",
     QStringLiteral("bild.png"),
     "altes Bild",
     "bild",
     QStringLiteral("kein Platz mehr auf dem Datenträger"),
     {},
     false},
};

INSTANTIATE_TEST_SUITE_P(Dateien, VollerDatentraeger, testing::ValuesIn(vollfaelle), benannt::nachName);

}  // namespace
