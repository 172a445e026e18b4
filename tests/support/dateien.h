#pragma once
// Files in tests: writing one together with its folders, reading one back whole.
#include <QByteArray>
#include <QString>

// Writes `inhalt` to `pfad`, replacing what was there and creating the folders on
// the way; fails the test otherwise.
void dateiSchreiben(const QString& pfad, const QByteArray& inhalt);

// Everything in `pfad`; empty when the file is missing or cannot be read.
QByteArray dateiLesen(const QString& pfad);
