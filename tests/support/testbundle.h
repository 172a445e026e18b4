#pragma once
// Building application bundles on disk for tests: files with their folders and
// information dictionaries in XML or binary form.
#include <QByteArray>
#include <QMap>
#include <QString>

enum class PlistForm { Xml, Binaer };

// A dictionary of the given text values, encoded in `form`.
QByteArray infoPlist(const QMap<QByteArray, QString>& texte, PlistForm form);

// Writes `inhalt` to `pfad`, creating the folders on the way; fails the test otherwise.
void dateiSchreiben(const QString& pfad, const QByteArray& inhalt);
