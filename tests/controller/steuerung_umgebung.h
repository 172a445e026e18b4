#pragma once
// What a controller under test stands on: a rekordbox bundle in a private programs
// folder, a Cloud on 127.0.0.1 whose syncs the test can hold, the manual clock at a
// chosen time of day, the recording system and the recording desktop.
#include "controller/leistenmenue.h"
#include "controller/steuerung.h"
#include "desktop_attrappe.h"
#include "system_attrappe.h"
#include "test_uhr.h"
#include "testserver.h"

#include <QTemporaryDir>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>

class SteuerungUmgebung : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The controller; its account points at `cloud` unless `server` says otherwise.
    Steuerung& starten(bool hintergrund = true, std::optional<QString> server = std::nullopt);

    // rekordbox as the watch sees it: the application open, the agent process running.
    void rekordbox(bool offen, bool agent = false);
    // Every later sync is answered with `koerper`.
    void abgleichAntwort(const std::string& koerper);
    // Syncs arriving at the Cloud wait there until loslassen().
    void anhalten();
    void loslassen();
    // For the test's own handlers: waits while the Cloud is held.
    void schleuse();
    // Lets every request under way finish and its result come back.
    static void abwarten();
    // Lets the sync results arrive until `anzahl` of them were handled in all.
    bool warteAufErgebnisse(int anzahl);
    // The occasions the Cloud received syncs for, oldest first.
    QStringList anlaesse() const;
    // The occasions of the syncs the controller started, from the log, oldest first.
    static QStringList begonnen();
    // The first menu line and the other items by their text.
    QString kopf() const;
    QAction* punkt(const QString& text) const;

    QTemporaryDir programme;
    Testserver cloud;
    // 2 March 2026, 09:05: times of day and dates are read literally.
    TestUhr uhr{QDateTime(QDate(2026, 3, 2), QTime(9, 5))};
    SystemAttrappe system;
    DesktopAttrappe desktop;
    QString bundle7;
    std::unique_ptr<Steuerung> st;

private:
    std::mutex sperre_;
    std::condition_variable schleuse_;
    bool gehalten_ = false;
    std::string antwort_;
};
