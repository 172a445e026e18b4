/*
 * Checks the entry that starts the program at login, in three stages that build on each other. The
 * first tests work on text alone: they build a desktop entry or a launchd list and read the
 * program path back out of it, so writer and reader are held to the same escaping. A second group
 * feeds the readers foreign or broken input, which must yield no program rather than a guess. The
 * rest work on the real file at Anmeldestart::pfad(), switching it on and off and letting
 * nachziehen() repair it. They share that one path and the log, so the fixture clears both before
 * each test.
 */
#include "core/anmeldestart.h"

#include "benannte_faelle.h"
#include "dateien.h"
#include "protokollzeilen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

using benannt::PrintTo;

TEST(AnmeldestartDesktopEintrag, GueltigerEintragMitHintergrund)
{
    // The whole text is compared, so key order and the final newline count too. Its eight lines
    // are what the newline count in the next test relies on.
    EXPECT_EQ(QString::fromUtf8(Anmeldestart::desktopEintrag(QStringLiteral("/usr/bin/kistenweg"))),
              QStringLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=kistenweg\n"
                             "Exec=\"/usr/bin/kistenweg\" --hintergrund\n"
                             "TryExec=/usr/bin/kistenweg\n"
                             "Terminal=false\n"
                             "NoDisplay=true\n"
                             "X-GNOME-Autostart-enabled=true\n"));
}

// Gives the raw value of the first line that begins with the key and "=", escapes left as they
// stand in the file. Because the match is at the line start and includes "=", "Exec" finds neither
// "TryExec=" nor "Exec[de]=". Without such a line the result is a null string.
QString zeileMit(const QByteArray& eintrag, const QByteArray& schluessel)
{
    for (const QByteArray& zeile : eintrag.split('\n'))
        if (zeile.startsWith(schluessel + '='))
            return QString::fromUtf8(zeile.mid(schluessel.size() + 1));
    return {};
}

TEST(AnmeldestartDesktopEintrag, ExecZitiertDenPfad)
{
    // The file holds a string value: its escapes (\\ for \) come on top of the
    // quoting rule (\" \` \$ \\ inside double quotes), and "%" doubles.
    struct Fall {
        const char* pfad;
        const char* exec;
    };
    // The one backslash in a\b becomes two by the quoting rule, and the string escape doubles each
    // of them, so four stand in the file. A quote becomes \" and then \\". In the newline case the
    // path is an ordinary literal with a real line break, while the expected raw literal holds a
    // backslash and an n.
    const Fall faelle[] = {
        {"/opt/mein Programm/kistenweg", R"("/opt/mein Programm/kistenweg" --hintergrund)"},
        {R"(/opt/"neu" 2/kistenweg)", R"("/opt/\\"neu\\" 2/kistenweg" --hintergrund)"},
        {R"(/opt/a\b/kistenweg)", R"("/opt/a\\\\b/kistenweg" --hintergrund)"},
        {"/opt/$HOME/`x`/kistenweg", R"("/opt/\\$HOME/\\`x\\`/kistenweg" --hintergrund)"},
        {"/opt/100%/kistenweg", R"("/opt/100%%/kistenweg" --hintergrund)"},
        {"/opt/zwei\nzeilen", R"("/opt/zwei\nzeilen" --hintergrund)"},
        {"/opt/kistenweg ", R"("/opt/kistenweg " --hintergrund)"},
        {"/opt/Müsli/kistenweg", R"("/opt/Müsli/kistenweg" --hintergrund)"},
    };
    for (const Fall& f : faelle) {
        const QByteArray eintrag = Anmeldestart::desktopEintrag(QString::fromUtf8(f.pfad));
        EXPECT_EQ(zeileMit(eintrag, "Exec"), QString::fromUtf8(f.exec)) << f.pfad;
        // TryExec names the bare path, so a session skips the entry once it is gone; its
        // blanks are escaped, as a reader trims them at either end.
        EXPECT_EQ(Anmeldestart::wertLesen(zeileMit(eintrag, "TryExec")), QString::fromUtf8(f.pfad)) << f.pfad;
        EXPECT_FALSE(zeileMit(eintrag, "TryExec").contains(u' ')) << f.pfad;
        // A line break in the path that went in unescaped would split Exec and TryExec and raise
        // this count above eight.
        EXPECT_EQ(eintrag.count('\n'), 8) << f.pfad;
        // Read back, the entry names the program it was written for.
        EXPECT_EQ(Anmeldestart::programmAusEintrag(eintrag), QString::fromUtf8(f.pfad)) << f.pfad;
        // The same awkward paths must also survive the launchd list, where XML escaping applies
        // instead of the desktop rules.
        EXPECT_EQ(Anmeldestart::programmAusListe(Anmeldestart::launchdListe(QString::fromUtf8(f.pfad))),
                  QString::fromUtf8(f.pfad))
            << f.pfad;
    }
}

using Liste = std::unique_ptr<void, decltype(&plist_free)>;

// A missing node or one of another type gives a marker text, so a comparison fails with a readable
// message instead of the test crashing on a null pointer.
QString plistText(plist_t knoten)
{
    if (!knoten || plist_get_node_type(knoten) != PLIST_STRING)
        return QStringLiteral("<kein Text>");
    char* wert = nullptr;
    plist_get_string_val(knoten, &wert);
    const QString text = QString::fromUtf8(wert);
    // libplist hands out a copy of the string that the caller has to free.
    std::free(wert);
    return text;
}

TEST(AnmeldestartLaunchdListe, ZuruecklesenGibtAlleSchluessel)
{
    // The "&", "<" and ">" are markup in XML, so the path comes back whole only if the writer
    // escapes them.
    const QString programm = QStringLiteral("/Applications/A & <B>/kistenweg.app/Contents/MacOS/kistenweg");
    const QByteArray xml = Anmeldestart::launchdListe(programm);
    EXPECT_TRUE(xml.startsWith("<?xml"));

    plist_t roh = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &roh);
    // Takes ownership at once, so the tree is freed even when an ASSERT below leaves the test
    // early. The nodes fetched from it belong to the tree and must not be freed on their own.
    const Liste liste(roh, &plist_free);
    ASSERT_TRUE(liste);
    ASSERT_EQ(plist_get_node_type(roh), PLIST_DICT);
    // Exactly the five keys checked here; a key added to the list needs its own check and a new
    // count.
    EXPECT_EQ(plist_dict_get_size(roh), 5u);
    EXPECT_EQ(plistText(plist_dict_get_item(roh, "Label")), Anmeldestart::label);
    EXPECT_EQ(plistText(plist_dict_get_item(roh, "ProcessType")), QStringLiteral("Interactive"));
    EXPECT_EQ(plistText(plist_dict_get_item(roh, "LimitLoadToSessionType")), QStringLiteral("Aqua"));

    plist_t start = plist_dict_get_item(roh, "RunAtLoad");
    ASSERT_TRUE(start);
    ASSERT_EQ(plist_get_node_type(start), PLIST_BOOLEAN);
    uint8_t wert = 0;
    plist_get_bool_val(start, &wert);
    EXPECT_TRUE(wert);

    plist_t argumente = plist_dict_get_item(roh, "ProgramArguments");
    ASSERT_TRUE(argumente);
    ASSERT_EQ(plist_get_node_type(argumente), PLIST_ARRAY);
    // Program and switch are separate array elements, so a blank in the path needs no quoting
    // here.
    ASSERT_EQ(plist_array_get_size(argumente), 2u);
    EXPECT_EQ(plistText(plist_array_get_item(argumente, 0)), programm);
    EXPECT_EQ(plistText(plist_array_get_item(argumente, 1)), QStringLiteral("--hintergrund"));
}

// An entry as someone else might have written it, and the program it names; std::nullopt where
// none can be made out.
struct Fremd {
    const char* name;
    const char* eintrag;
    std::optional<QString> programm;
};

class FremderEintrag : public testing::TestWithParam<Fremd> {};

TEST_P(FremderEintrag, NenntSeinProgrammOderKeines)
{
    EXPECT_EQ(Anmeldestart::programmAusEintrag(GetParam().eintrag), GetParam().programm);
}

// In blankUmsGleich the blanks around "=" and the carriage return at the end fall away, leaving
// /opt/a b/k. Only a plain Exec key inside [Desktop Entry] counts, and an open quote or an unknown
// escape voids the value instead of giving half a path.
const Fremd fremde[] = {
    {"ohneAnfuehrung", "[Desktop Entry]\nExec=/opt/k/kistenweg --hintergrund\n", QString("/opt/k/kistenweg")},
    {"blankUmsGleich", "[Desktop Entry]\nName=k\nExec = \"/opt/a b/k\"  --hintergrund\r\n", QString("/opt/a b/k")},
    {"nurName", "[Desktop Entry]\nExec=kistenweg\n", QString("kistenweg")},
    {"ersteExecZaehlt", "[Desktop Entry]\nExec=/a/k\nExec=/b/k\n", QString("/a/k")},
    {"andereGruppeZaehltNicht", "[Desktop Action neu]\nExec=/a/k\n[Desktop Entry]\nExec=/b/k\n", QString("/b/k")},
    {"nurInAndererGruppe", "[Desktop Entry]\nName=k\n[Desktop Action neu]\nExec=/a/k\n", std::nullopt},
    {"ohneGruppe", "Exec=/a/k\n", std::nullopt},
    {"uebersetzterSchluessel", "[Desktop Entry]\nExec[de]=/a/k\n", std::nullopt},
    {"offeneAnfuehrung", "[Desktop Entry]\nExec=\"/a/k --hintergrund\n", std::nullopt},
    {"unbekanntesEscape", "[Desktop Entry]\nExec=/a\\q/k\n", std::nullopt},
    {"leeresExec", "[Desktop Entry]\nExec=\n", std::nullopt},
    {"leer", "", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Anmeldestart, FremderEintrag, testing::ValuesIn(fremde), benannt::nachName);

TEST(AnmeldestartLaunchdListe, FremdeListeNenntKeinProgramm)
{
    // In turn: nothing, text that is no plist, a dictionary without the key, an array at the root,
    // and an argument that is a number instead of a string.
    for (const char* liste : {"", "kein plist", "<?xml version=\"1.0\"?><plist><dict/></plist>",
                              "<?xml version=\"1.0\"?><plist><array><string>/a/k</string></array></plist>",
                              "<?xml version=\"1.0\"?><plist><dict><key>ProgramArguments</key><array><integer>1"
                              "</integer></array></dict></plist>"})
        EXPECT_EQ(Anmeldestart::programmAusListe(liste), std::nullopt) << liste;
}

// Gives each test a state with no entry, no autostart folder and an empty log, which lets tests
// compare the complete log.
class AnmeldestartDatei : public testing::Test {
protected:
    void SetUp() override
    {
        // Removes the whole folder with everything in it, so XDG_CONFIG_HOME must point to a place
        // that belongs to the tests. Clearing here as well as in TearDown also covers what an
        // aborted run left behind.
        QDir(QFileInfo(Anmeldestart::pfad()).absolutePath()).removeRecursively();
        protokollLeeren();
    }
    void TearDown() override { QDir(QFileInfo(Anmeldestart::pfad()).absolutePath()).removeRecursively(); }
};

TEST_F(AnmeldestartDatei, LiegtImXdgAutostartOrdner)
{
    EXPECT_EQ(Anmeldestart::pfad(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/")
                                        + Anmeldestart::label + QStringLiteral(".desktop"));
}

TEST_F(AnmeldestartDatei, EinschaltenLegtOrdnerUndEintragAn)
{
    ASSERT_FALSE(Anmeldestart::an());
    Anmeldestart::setzen(true);
    EXPECT_TRUE(Anmeldestart::an());
    // The running program is the test binary itself, so its path is the one expected in the entry.
    EXPECT_EQ(dateiLesen(Anmeldestart::pfad()), Anmeldestart::desktopEintrag(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(protokollzeilen(), QStringList{"Start beim Anmelden: an"});
}

TEST_F(AnmeldestartDatei, EinschaltenErsetztFremdenEintrag)
{
    dateiSchreiben(Anmeldestart::pfad(), "[Desktop Entry]\nExec=/alter/ort/kistenweg --hintergrund\n");

    Anmeldestart::setzen(true);
    EXPECT_EQ(dateiLesen(Anmeldestart::pfad()), Anmeldestart::desktopEintrag(QCoreApplication::applicationFilePath()));
}

// An entry is on when it can start something: any program, ours or another the user chose.
// What a failed write leaves (an empty or cut-off file) starts nothing and counts as off.
TEST_F(AnmeldestartDatei, AnNurMitEinemEintragDerEinProgrammNennt)
{
    // The second program does not exist, yet the entry counts as on: an() asks only whether a
    // program is named. Replacing such an entry is the task of nachziehen().
    const std::pair<QByteArray, bool> faelle[] = {
        {Anmeldestart::desktopEintrag(QCoreApplication::applicationFilePath()), true},
        {"[Desktop Entry]\nExec=/nicht/mehr/da/kistenweg --hintergrund\n", true},
        {"[Desktop Entry]\nExec=/bin/sh\n", true},
        {"", false},
        {"[Desktop Entry]\nType=Appl", false},
        {"\0\0\0\0", false},
    };
    for (const auto& [inhalt, an] : faelle) {
        dateiSchreiben(Anmeldestart::pfad(), inhalt);
        EXPECT_EQ(Anmeldestart::an(), an) << inhalt.constData();
    }
    // mkfifo fails if anything already exists at the path.
    QFile::remove(Anmeldestart::pfad());
    ASSERT_EQ(mkfifo(QFile::encodeName(Anmeldestart::pfad()).constData(), 0600), 0);
    EXPECT_FALSE(Anmeldestart::an());
}

TEST_F(AnmeldestartDatei, AusschaltenEntferntUndProtokolliertAuchOhneDatei)
{
    Anmeldestart::setzen(true);
    Anmeldestart::setzen(false);
    EXPECT_FALSE(Anmeldestart::an());
    EXPECT_FALSE(QFile::exists(Anmeldestart::pfad()));
    // Switching off what is already off still succeeds and is logged again, hence two "aus" lines.
    Anmeldestart::setzen(false);
    EXPECT_EQ(protokollzeilen(),
              (QStringList{"Start beim Anmelden: an", "Start beim Anmelden: aus", "Start beim Anmelden: aus"}));
}

TEST_F(AnmeldestartDatei, SchreibfehlerWirdGenanntUndProtokolliert)
{
    // A file where the folder belongs makes creating and writing fail.
    const QString ordner = QFileInfo(Anmeldestart::pfad()).absolutePath();
    dateiSchreiben(ordner, {});

    const QString grund = Anmeldestart::pfad()
                          + QStringLiteral(" lässt sich nicht schreiben: ein Teil des Pfads ist "
                                           "kein Ordner");
    // setzen() returns the reason for a failure and std::nullopt on success; the log carries the
    // same reason behind a prefix.
    EXPECT_EQ(Anmeldestart::setzen(true), grund);
    EXPECT_FALSE(Anmeldestart::an());
    EXPECT_EQ(protokollzeilen(), QStringList{QStringLiteral("Start beim Anmelden nicht eingeschaltet: ") + grund});
    // Nothing there to remove is no failure.
    EXPECT_EQ(Anmeldestart::setzen(false), std::nullopt);
    // TearDown only removes a folder, so this file would stay and get in the way of the tests
    // after it.
    EXPECT_TRUE(QFile::remove(ordner));
}

TEST_F(AnmeldestartDatei, AusschaltenDasScheitertWirdGenanntUndProtokolliert)
{
    // A folder in the entry's place cannot be removed as a file, by root neither.
    ASSERT_TRUE(QDir().mkpath(Anmeldestart::pfad()));

    const QString grund =
        Anmeldestart::pfad() + QStringLiteral(" lässt sich nicht entfernen: an dieser Stelle steht ein Ordner");
    // The folder is empty, so a removal that also accepts directories would succeed here; the next
    // check makes sure it is still there.
    EXPECT_EQ(Anmeldestart::setzen(false), grund);
    EXPECT_TRUE(QFileInfo(Anmeldestart::pfad()).isDir());
    EXPECT_EQ(protokollzeilen(), QStringList{QStringLiteral("Start beim Anmelden nicht ausgeschaltet: ") + grund});
}

// neu says whether nachziehen() must replace the entry with one for the running program.
struct Nachziehen {
    const char* name;
    const char* eintrag;
    bool neu;
};

class AnmeldestartNachziehen : public AnmeldestartDatei, public testing::WithParamInterface<Nachziehen> {};

TEST_P(AnmeldestartNachziehen, SchreibtNurEinenEintragNeuDessenProgrammFehlt)
{
    dateiSchreiben(Anmeldestart::pfad(), GetParam().eintrag);

    Anmeldestart::nachziehen();
    const QByteArray eigener = Anmeldestart::desktopEintrag(QCoreApplication::applicationFilePath());
    if (GetParam().neu) {
        EXPECT_EQ(dateiLesen(Anmeldestart::pfad()), eigener);
        ASSERT_EQ(protokollzeilen().size(), 1);
        // Only the common beginning is compared here; the full wording for a vanished program is
        // checked in NachziehenProtokolliertAltUndNeuAufEinerZeile.
        EXPECT_TRUE(protokollzeilen()[0].startsWith("Start beim Anmelden: ")) << protokollzeilen()[0].toStdString();
    } else {
        // An entry left alone must stay the same byte for byte, and nothing is logged.
        EXPECT_EQ(dateiLesen(Anmeldestart::pfad()), QByteArray(GetParam().eintrag));
        EXPECT_TRUE(protokollzeilen().isEmpty());
    }
}

// The /tmp case shows that existing is not enough, since a folder cannot be started. A name
// without a slash is looked up in PATH: sh is found there and its entry stays, the invented name
// is not and its entry is replaced.
const Nachziehen nachziehFaelle[] = {
    {"programmFehlt", "[Desktop Entry]\nExec=\"/nicht/mehr/da/kistenweg\" --hintergrund\n", true},
    {"ordnerStattProgramm", "[Desktop Entry]\nExec=/tmp --hintergrund\n", true},
    {"nameNichtImPfad", "[Desktop Entry]\nExec=kistenweg-gibt-es-nicht --hintergrund\n", true},
    // Another build, or another program the user chose: not ours to take over.
    {"anderesProgrammDa", "[Desktop Entry]\nExec=/bin/sh --hintergrund\n", false},
    {"nameImPfad", "[Desktop Entry]\nExec=sh --hintergrund\n", false},
    // What a write cut short leaves: it starts nothing, but the user had turned it on.
    {"keinProgrammGenannt", "[Desktop Entry]\nName=fremd\n", true},
    {"leer", "", true},
    {"abgeschnitten", "[Desktop Entry]\nType=Applic", true},
};

INSTANTIATE_TEST_SUITE_P(Anmeldestart, AnmeldestartNachziehen, testing::ValuesIn(nachziehFaelle), benannt::nachName);

TEST_F(AnmeldestartDatei, NachziehenProtokolliertAltUndNeuAufEinerZeile)
{
    dateiSchreiben(Anmeldestart::pfad(), Anmeldestart::desktopEintrag(QStringLiteral("/weg/zwei\nzeilen")));

    Anmeldestart::nachziehen();
    // The line break in the old path is logged as a backslash and an n, which keeps the message on
    // a single log line.
    EXPECT_EQ(protokollzeilen(), QStringList{"Start beim Anmelden: /weg/zwei\\nzeilen gibt es nicht mehr, Eintrag "
                                             "neu geschrieben für "
                                             + QCoreApplication::applicationFilePath()});
    // Written once, it names the running program and stays.
    Anmeldestart::nachziehen();
    EXPECT_EQ(protokollzeilen().size(), 1);
}

TEST_F(AnmeldestartDatei, NachziehenOhneEintragLegtKeinenAn)
{
    // A missing file means the start at login is off, and it must stay off; an empty file, by
    // contrast, is written anew.
    Anmeldestart::nachziehen();
    EXPECT_FALSE(Anmeldestart::an());
    EXPECT_TRUE(protokollzeilen().isEmpty());
}

TEST_F(AnmeldestartDatei, NachziehenLiestKeineFifoUndKeinenOrdner)
{
    // Opening a FIFO without a writer would block the start for good.
    QDir().mkpath(QFileInfo(Anmeldestart::pfad()).absolutePath());
    ASSERT_EQ(mkfifo(QFile::encodeName(Anmeldestart::pfad()).constData(), 0600), 0);
    Anmeldestart::nachziehen();
    // Still no regular file, so the FIFO was not replaced by an entry either.
    EXPECT_FALSE(QFileInfo(Anmeldestart::pfad()).isFile());
    // Makes room for the folder that takes the same path next.
    ASSERT_TRUE(QFile::remove(Anmeldestart::pfad()));

    ASSERT_TRUE(QDir().mkpath(Anmeldestart::pfad()));
    Anmeldestart::nachziehen();
    EXPECT_TRUE(QFileInfo(Anmeldestart::pfad()).isDir());
    EXPECT_TRUE(protokollzeilen().isEmpty());
}

}  // namespace
