#pragma once
// Building application bundles on disk for tests: information dictionaries in XML
// or binary form.
#include <QByteArray>
#include <QMap>
#include <QString>

enum class PlistForm { Xml, Binaer };

// A dictionary of the given text values, encoded in `form`.
QByteArray infoPlist(const QMap<QByteArray, QString>& texte, PlistForm form);
