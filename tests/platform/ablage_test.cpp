#include "platform/ablage.h"

#include "benannte_faelle.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

namespace {

using benannt::PrintTo;

// Points the programs folder somewhere else for one test and restores it after.
class ProgrammOrdnerUmleitung {
public:
    explicit ProgrammOrdnerUmleitung(const QByteArray& wert) : vorher_(qgetenv(name))
    {
        gesetzt_ = qEnvironmentVariableIsSet(name);
        qputenv(name, wert);
    }
    ~ProgrammOrdnerUmleitung()
    {
        if (gesetzt_)
            qputenv(name, vorher_);
        else
            qunsetenv(name);
    }

private:
    static constexpr const char* name = "KISTENWEG_PROGRAMME";
    QByteArray vorher_;
    bool gesetzt_ = false;
};

// The folders of a Linux computer, or the one the variable names.
TEST(ProgrammOrdner, UmgebungWennGesetztSonstDieOrdnerVonLinux)
{
    const QStringList linux{QDir::homePath() + QStringLiteral("/Applications"), QStringLiteral("/opt"),
                            QStringLiteral("/Applications")};
    {
        ProgrammOrdnerUmleitung umleitung("/srv/programme");
        EXPECT_EQ(Ablage::programmOrdner(), QStringList{QStringLiteral("/srv/programme")});
    }
    {
        ProgrammOrdnerUmleitung umleitung("");
        EXPECT_EQ(Ablage::programmOrdner(), linux);
    }
    ProgrammOrdnerUmleitung umleitung("x");
    qunsetenv("KISTENWEG_PROGRAMME");
    EXPECT_EQ(Ablage::programmOrdner(), linux);
}

struct Xdgfall {
    const char* name;
    const char* wert;  // nullptr: unset
    const char* erwartet;  // below the home folder when relative
};

const Xdgfall xdgfaelle[] = {
    {"Gesetzt", "/srv/xdg", "/srv/xdg"},
    {"Ungesetzt", nullptr, ""},
    {"Leer", "", ""},
    {"Relativ", "nicht/absolut", ""},
};

// The XDG rules: an absolute value counts, anything else falls back to the home folder.
class AblageXdg : public ::testing::TestWithParam<Xdgfall> {
protected:
    void SetUp() override
    {
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            vorher.append(qgetenv(variable));
            if (GetParam().wert)
                qputenv(variable, GetParam().wert);
            else
                qunsetenv(variable);
        }
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", vorher[0]);
        qputenv("XDG_CONFIG_HOME", vorher[1]);
    }

    static QString erwartet(const char* vorgabe)
    {
        const QString wert = QString::fromUtf8(GetParam().erwartet);
        return wert.isEmpty() ? QDir::homePath() + QString::fromUtf8(vorgabe) : wert;
    }

    QList<QByteArray> vorher;
};

TEST_P(AblageXdg, DatenUndAnmeldeeintragFolgenDenXdgRegeln)
{
    EXPECT_EQ(Ablage::benutzerdaten(), erwartet("/.local/share"));
    EXPECT_EQ(Ablage::anmeldeDatei(QStringLiteral("de.kistenweg.agent")),
              erwartet("/.config") + QStringLiteral("/autostart/de.kistenweg.agent.desktop"));
    EXPECT_EQ(Ablage::anmeldeform(), Ablage::Anmeldeform::Desktopeintrag);
}

INSTANTIATE_TEST_SUITE_P(Xdg, AblageXdg, ::testing::ValuesIn(xdgfaelle), benannt::nachName);

// Against the kernel's own count for the home folder's disk, read without Qt.
TEST(AblageFrei, FreierPlatzDesHeimordners)
{
    struct statvfs werte {};
    ASSERT_EQ(statvfs(QDir::homePath().toLocal8Bit().constData(), &werte), 0);
    const double kernel = double(werte.f_bavail) * double(werte.f_frsize);
    const double gesamt = double(werte.f_blocks) * double(werte.f_frsize);
    const std::optional<qint64> frei = Ablage::frei();
    ASSERT_TRUE(frei.has_value());
    // Free space moves while other tests write; a thousandth of the disk is plenty.
    EXPECT_NEAR(double(*frei), kernel, gesamt / 1000.0);
}

}  // namespace
