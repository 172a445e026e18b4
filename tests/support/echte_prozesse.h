#pragma once
// Real processes for tests: copies of sleep under chosen names and paths, with real
// /proc entries, killed when the test ends.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/types.h>
#include <vector>

// What of rekordbox runs as this user now: empty when neither it nor its agent runs.
// Tests whose program would see them (no sync while rekordbox runs, counts by name)
// check it first, so a stray one is named instead of showing as a lost sync.
// Under ctest they run in a PID namespace of their own (kistenweg_pidraum), where none
// but their own is seen; this names one when they are run by hand.
QString fremdeRekordbox();

class EchteProzesse : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The copy lies at `relativ` inside the test folder (an existing one is reused);
    // returns its canonical path.
    QString kopie(const QString& relativ);
    QProcess& starten(const QString& programm, const QStringList& argumente = {QStringLiteral("600")});
    // The same as another user: the child drops to `uid` (its own group too) before it
    // runs the program. Only root may; the test folder is opened to every user for it.
    QProcess& startenAls(uid_t uid, const QString& programm, const QStringList& argumente = {QStringLiteral("600")});

    QTemporaryDir ordner;
    std::vector<std::unique_ptr<QProcess>> laufende;

private:
    QProcess& startenMit(const QString& programm, const QStringList& argumente, std::function<void()> imKind);
};
