/*
 * Produces property lists for tests in two ways: infoPlist() lets libplist serialise a dictionary
 * of strings, while Binaerobjekt and binaerListe() assemble the binary format byte by byte. With
 * the second way the caller picks the object references itself, and they are written unchecked.
 * rekordboxInstallieren() uses the first to lay out a bundle that consists of its Info.plist.
 */
#include "testbundle.h"

#include "dateien.h"

#include <plist/plist.h>

QByteArray infoPlist(const QMap<QByteArray, QString>& texte, PlistForm form)
{
    plist_t woerterbuch = plist_new_dict();
    // The dictionary takes over the new string node, so the one plist_free below releases it too.
    for (auto it = texte.begin(); it != texte.end(); ++it)
        plist_dict_set_item(woerterbuch, it.key().constData(), plist_new_string(it.value().toUtf8().constData()));
    char* daten = nullptr;
    uint32_t laenge = 0;
    QByteArray ergebnis;
    if (form == PlistForm::Xml) {
        plist_to_xml(woerterbuch, &daten, &laenge);
        // Copies the bytes, as libplist's buffer is freed right after.
        ergebnis = QByteArray(daten, static_cast<qsizetype>(laenge));
        plist_to_xml_free(daten);
    } else {
        plist_to_bin(woerterbuch, &daten, &laenge);
        ergebnis = QByteArray(daten, static_cast<qsizetype>(laenge));
        plist_to_bin_free(daten);
    }
    plist_free(woerterbuch);
    return ergebnis;
}

namespace {

void grossEndian(QByteArray& ziel, quint64 wert, int laenge)
{
    for (int i = laenge - 1; i >= 0; --i)
        ziel.append(char((wert >> (8 * i)) & 0xFF));
}

// The marker with its count: in the low nibble up to 14, beyond as a following integer.
QByteArray kopf(quint8 art, qsizetype anzahl)
{
    // With type 0x5, a count of 5 gives the single byte 55; a count of 20 gives 5F, then 12 for a
    // four-byte integer, then 00 00 00 14.
    QByteArray k;
    if (anzahl < 15) {
        k.append(char((art << 4) | anzahl));
    } else {
        k.append(char((art << 4) | 0xF));
        k.append(char(0x12));
        grossEndian(k, quint64(anzahl), 4);
    }
    return k;
}

}  // namespace

QByteArray Binaerobjekt::text(const QByteArray& ascii)
{
    return kopf(0x5, ascii.size()) + ascii;
}

QByteArray Binaerobjekt::liste(const QList<quint32>& verweise)
{
    QByteArray o = kopf(0xA, verweise.size());
    for (quint32 v : verweise)
        grossEndian(o, v, 4);
    return o;
}

QByteArray Binaerobjekt::woerterbuch(const QList<quint32>& schluessel, const QList<quint32>& werte)
{
    // The count is that of the pairs, and the keys stand before the values, so both lists must
    // have the same length.
    QByteArray o = kopf(0xD, schluessel.size());
    for (quint32 v : schluessel + werte)
        grossEndian(o, v, 4);
    return o;
}

QByteArray binaerListe(const QList<QByteArray>& objekte, quint32 oben)
{
    QByteArray liste("bplist00");
    QList<quint64> stellen;
    for (const QByteArray& o : objekte) {
        // Offsets count from the start of the file; the first object lies at 8, right behind the
        // header.
        stellen.append(quint64(liste.size()));
        liste += o;
    }
    const quint64 tabelle = quint64(liste.size());
    for (quint64 s : stellen)
        grossEndian(liste, s, 4);
    // The trailer has 32 bytes: six zeros, the width of an offset and of a reference (4 each, as
    // written above), then object count, top object and table position in eight bytes each.
    liste += QByteArray(6, '\0');
    liste.append(char(4));
    liste.append(char(4));
    grossEndian(liste, quint64(objekte.size()), 8);
    grossEndian(liste, oben, 8);
    grossEndian(liste, tabelle, 8);
    return liste;
}

QString rekordboxInstallieren(const QString& programme, const QString& ordner, const QString& version)
{
    const QString bundle = programme + QLatin1Char('/') + ordner + QStringLiteral("/rekordbox.app");
    dateiSchreiben(
        bundle + QStringLiteral("/Contents/Info.plist"),
        infoPlist({{"CFBundleShortVersionString", version}, {"CFBundleExecutable", "rekordbox"}}, PlistForm::Xml));
    return bundle;
}
