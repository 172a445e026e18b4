// The version order on triples of texts: it must be a total order, or sorting the
// installations could pick an arbitrary one or break the sort itself. The input is
// three texts separated by NUL bytes; the first byte chooses UTF-8 or raw UTF-16.
#include "fuzzhilfe.h"

#include "rekordbox/versionsordnung.h"

#include <QList>

namespace {

int vorzeichen(int v)
{
    return (v > 0) - (v < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    if (groesse < 1)
        return 0;
    const bool utf16 = daten[0] & 1;
    const QList<QByteArray> teile =
        QByteArray(reinterpret_cast<const char*>(daten + 1), qsizetype(groesse - 1)).split('\0');
    QList<QString> t;
    for (const QByteArray& teil : teile) {
        if (t.size() == 3)
            break;
        t.append(utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(teil.constData()), teil.size() / 2)
                       : QString::fromUtf8(teil));
    }
    while (t.size() < 3)
        t.append(QString());

    for (const QString& a : t) {
        pruefe(versionVergleich(a, a) == 0, "reflexiv");
        for (const QString& b : t) {
            const int ab = vorzeichen(versionVergleich(a, b));
            pruefe(ab == -vorzeichen(versionVergleich(b, a)), "antisymmetrisch");
            pruefe((ab == 0) == (a == b), "gleich nur bei gleichem Text");
            for (const QString& c : t) {
                const int bc = vorzeichen(versionVergleich(b, c));
                const int ac = vorzeichen(versionVergleich(a, c));
                if (ab <= 0 && bc <= 0)
                    pruefe(ac <= 0 && (ac < 0 || (ab == 0 && bc == 0)), "transitiv");
            }
        }
    }
    return 0;
}
