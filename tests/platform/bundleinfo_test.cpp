#include "platform/bundleinfo.h"

#include "dateien.h"
#include "testbundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QByteArray versionSchluessel = "CFBundleShortVersionString";

// Objects 0 to 3: the top dictionary {version: "7.1.3", "tief": object 4}; `weitere`
// are objects 4 and on.
QByteArray mitTiefemWert(const QList<QByteArray>& weitere)
{
    QList<QByteArray> objekte{Binaerobjekt::woerterbuch({1, 2}, {3, 4}), Binaerobjekt::text(versionSchluessel),
                              Binaerobjekt::text("tief"), Binaerobjekt::text("7.1.3")};
    return binaerListe(objekte + weitere);
}

// A chain of arrays under the top dictionary whose innermost, empty array lies at
// level `ebenen` (the dictionary is level 1).
QByteArray binaerTief(int ebenen)
{
    QList<QByteArray> kette;
    for (int ebene = 2; ebene < ebenen; ++ebene)
        kette.append(Binaerobjekt::liste({quint32(kette.size() + 5)}));
    kette.append(Binaerobjekt::liste({}));
    return mitTiefemWert(kette);
}

// The same in XML, where <plist> is level 1 and its dictionary level 2.
QByteArray xmlTief(int ebenen)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict><key>"
           + versionSchluessel + "</key><string>7.1.3</string><key>tief</key>"
           + QByteArray("<array>").repeated(ebenen - 2) + QByteArray("</array>").repeated(ebenen - 2)
           + "</dict></plist>\n";
}

class Bundle : public testing::Test {
protected:
    QTemporaryDir ordner;

    std::optional<QString> version(const QByteArray& info)
    {
        dateiSchreiben(ordner.filePath(QStringLiteral("rekordbox.app/Contents/Info.plist")), info);
        return Bundleinfo::text(ordner.filePath(QStringLiteral("rekordbox.app")), versionSchluessel.constData());
    }
};

TEST_F(Bundle, BeideFormen)
{
    for (const PlistForm form : {PlistForm::Xml, PlistForm::Binaer})
        EXPECT_EQ(version(infoPlist({{versionSchluessel, QStringLiteral("6.8.5")}}, form)), QStringLiteral("6.8.5"));
}

// The parser recurses once per level: a crafted deep list would end the program
// with a stack overflow (100 000 levels) or cost seconds on every scan.
TEST_F(Bundle, HoechstensVierundsechzigEbenen)
{
    EXPECT_EQ(version(binaerTief(64)), QStringLiteral("7.1.3"));
    EXPECT_EQ(version(binaerTief(65)), std::nullopt);
    EXPECT_EQ(version(binaerTief(100'000)), std::nullopt);
    EXPECT_EQ(version(xmlTief(64)), QStringLiteral("7.1.3"));
    EXPECT_EQ(version(xmlTief(65)), std::nullopt);
    EXPECT_EQ(version(xmlTief(100'000)), std::nullopt);
}

// What XML holds outside elements is not counted as nesting: a "<" or ">" in a comment,
// in a CDATA section or in a processing instruction.
TEST_F(Bundle, XmlKommentareUndCdataSindKeineEbenen)
{
    EXPECT_EQ(version("<?xml version=\"1.0\"?><?stil a>b <array>?><plist><!-- alt > <array><array> -->"
                      "<dict><key>"
                      + versionSchluessel + "</key><string><![CDATA[7.1<b>]]></string></dict></plist>"),
              QStringLiteral("7.1<b>"));
    const QByteArray tiefImKommentar = "<!--" + QByteArray("<array>").repeated(100) + "-->";
    EXPECT_EQ(version(xmlTief(64).replace("<plist", tiefImKommentar + "<plist")), QStringLiteral("7.1.3"));
}

// Binary lists the parser must never see: each of them is read as no version.
TEST_F(Bundle, KaputteOderAufgeblaehteBinaerlisten)
{
    // 40 levels of arrays holding the next one twice: 2^40 objects once expanded.
    QList<QByteArray> doppelt;
    for (quint32 i = 0; i < 40; ++i)
        doppelt.append(Binaerobjekt::liste({5 + i, 5 + i}));
    doppelt.append(Binaerobjekt::liste({}));
    EXPECT_EQ(version(mitTiefemWert(doppelt)), std::nullopt);

    EXPECT_EQ(version(mitTiefemWert({Binaerobjekt::liste({4})})), std::nullopt) << "Kreis";
    EXPECT_EQ(version(mitTiefemWert({Binaerobjekt::liste({99})})), std::nullopt) << "Verweis ins Leere";

    // An array claiming 2^32 - 1 references.
    QByteArray riesig("\xAF\x12\xFF\xFF\xFF\xFF", 6);
    EXPECT_EQ(version(mitTiefemWert({riesig})), std::nullopt) << "Anzahl über das Ende";

    QByteArray tabelleDraussen = binaerTief(3);
    tabelleDraussen[tabelleDraussen.size() - 1] = char(0xF0);
    EXPECT_EQ(version(tabelleDraussen), std::nullopt) << "Tabelle hinter dem Ende";

    QByteArray stelleDraussen = binaerTief(3);
    // The first byte of the top object's offset, six objects before the trailer.
    stelleDraussen[stelleDraussen.size() - 32 - 6 * 4] = char(0x7F);
    EXPECT_EQ(version(stelleDraussen), std::nullopt) << "Objekt hinter dem Ende";

    EXPECT_EQ(version(binaerTief(3).chopped(1)), std::nullopt) << "abgeschnitten";
}

// A FIFO would block the scan for ever, /dev/zero would fill the memory.
TEST_F(Bundle, NurGewoehnlicheDateien)
{
    const QString info = ordner.filePath(QStringLiteral("rekordbox.app/Contents/Info.plist"));
    ASSERT_TRUE(QDir().mkpath(ordner.filePath(QStringLiteral("rekordbox.app/Contents"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(info).constData(), 0600), 0);
    EXPECT_EQ(Bundleinfo::text(ordner.filePath(QStringLiteral("rekordbox.app")), "CFBundleShortVersionString"),
              std::nullopt);
    ASSERT_TRUE(QFile::remove(info));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), info));
    EXPECT_EQ(Bundleinfo::text(ordner.filePath(QStringLiteral("rekordbox.app")), "CFBundleShortVersionString"),
              std::nullopt);
}

}  // namespace
