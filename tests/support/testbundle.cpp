#include "testbundle.h"

#include <plist/plist.h>

QByteArray infoPlist(const QMap<QByteArray, QString>& texte, PlistForm form)
{
    plist_t woerterbuch = plist_new_dict();
    for (auto it = texte.begin(); it != texte.end(); ++it)
        plist_dict_set_item(woerterbuch, it.key().constData(), plist_new_string(it.value().toUtf8().constData()));
    char* daten = nullptr;
    uint32_t laenge = 0;
    QByteArray ergebnis;
    if (form == PlistForm::Xml) {
        plist_to_xml(woerterbuch, &daten, &laenge);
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
