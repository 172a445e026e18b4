#pragma once
// Real processes for tests: copies of sleep under chosen names and paths, with real
// /proc entries, killed when the test ends.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class EchteProzesse : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The copy lies at `relativ` inside the test folder (an existing one is reused);
    // returns its canonical path.
    QString kopie(const QString& relativ);
    QProcess& starten(const QString& programm, const QStringList& argumente = {QStringLiteral("600")});

    QTemporaryDir ordner;
    std::vector<std::unique_ptr<QProcess>> laufende;
};
