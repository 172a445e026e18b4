#pragma once
// Building application bundles on disk for tests: information dictionaries in XML
// or binary form.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

enum class PlistForm { Xml, Binaer };

// A dictionary of the given text values, encoded in `form`.
QByteArray infoPlist(const QMap<QByteArray, QString>& texte, PlistForm form);

// Binary lists the library would not write (too deep, shared, broken), built object by
// object: every object is its encoded bytes, references and offsets take 4 bytes.
namespace Binaerobjekt {
QByteArray text(const QByteArray& ascii);
QByteArray liste(const QList<quint32>& verweise);
QByteArray woerterbuch(const QList<quint32>& schluessel, const QList<quint32>& werte);
}  // namespace Binaerobjekt
QByteArray binaerListe(const QList<QByteArray>& objekte, quint32 oben = 0);

// Writes <programme>/<ordner>/rekordbox.app with an Info.plist of that version and
// returns the bundle's path.
QString rekordboxInstallieren(const QString& programme, const QString& ordner, const QString& version);
