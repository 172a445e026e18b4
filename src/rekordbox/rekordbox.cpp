/*
 * Finds the installed rekordbox bundles, picks one, starts it and tells whether rekordbox is
 * running. The list from installationen is sorted by version, and gewaehlt relies on that order
 * when it falls back to the first entry. Running is judged in two ways, by process names and by
 * the bundle locations of running applications; lage returns both from one look.
 */
#include "rekordbox/rekordbox.h"

#include "core/einstellungen.h"
#include "core/protokoll.h"
#include "platform/bundleinfo.h"
#include "platform/system.h"
#include "rekordbox/versionsordnung.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString bundleName = QStringLiteral("rekordbox.app");
const QStringList prozessNamen = {QStringLiteral("rekordbox"), QStringLiteral("rekordboxAgent")};

bool einerLaeuft(const QList<int>& zahlen)
{
    // value() yields 0 for a missing entry, so a short list counts as not running. Only two
    // entries are added up: a third name in prozessNamen would need a change here.
    return zahlen.value(0) + zahlen.value(1) > 0;
}

bool rekordboxUnter(const QStringList& orte)
{
    return std::any_of(orte.begin(), orte.end(),
                       [](const QString& ort) { return QFileInfo(ort).fileName() == bundleName; });
}

}  // namespace

QList<Installation> Rekordbox::installationen(const QStringList& programme)
{
    QList<Installation> liste;
    for (const QString& programmordner : programme) {
        const QDir ordner(programmordner);
        // Unsorted: equal versions keep the order of the listing.
        const QStringList eintraege =
            ordner.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString& name : eintraege) {
            if (!name.toLower().startsWith(QStringLiteral("rekordbox")))
                continue;
            const QString eintrag = ordner.filePath(name);
            // "rekordbox.app" is itself the candidate, while a folder "rekordbox 7" leads to
            // "rekordbox 7/rekordbox.app". A bundle named "rekordbox 6.app" passes the prefix test
            // but fails the exact name check below.
            const QString kandidat =
                QFileInfo(name).suffix() == QStringLiteral("app") ? eintrag : eintrag + QLatin1Char('/') + bundleName;
            if (QFileInfo(kandidat).fileName() != bundleName || !QFileInfo::exists(kandidat))
                continue;
            // A bundle without a readable version stays in the list as "0".
            const QString kurz = Bundleinfo::text(kandidat, "CFBundleShortVersionString").value_or(QStringLiteral("0"));
            liste.append(Installation{versionNormalisieren(kurz), kandidat});
        }
    }
    // Being stable, the sort leaves equal versions in the order of `programme`, so the earlier
    // folder wins in gewaehlt.
    std::stable_sort(liste.begin(), liste.end(), [](const Installation& a, const Installation& b) {
        return versionVergleich(a.version, b.version) > 0;
    });
    return liste;
}

QString Rekordbox::versionNormalisieren(const QString& kurzversion)
{
    // Keeps at most three parts and pads nothing: "6.8.5.0001" becomes "6.8.5", "7.0" stays "7.0".
    return kurzversion.split(QLatin1Char('.'), Qt::SkipEmptyParts).mid(0, 3).join(QLatin1Char('.'));
}

QString Rekordbox::nichtGefunden(const QStringList& ordner)
{
    return QStringLiteral("Keine rekordbox.app gefunden in: ") + ordner.join(QStringLiteral(", "));
}

std::optional<Installation> Rekordbox::gewaehlt(const QList<Installation>& liste, const Einstellungen& einst)
{
    if (liste.isEmpty())
        return std::nullopt;
    if (!einst.version.isEmpty()) {
        // Compared as text, so the setting must have the normalised form; a version no longer
        // installed falls through to the first entry.
        const auto treffer =
            std::find_if(liste.begin(), liste.end(), [&](const Installation& i) { return i.version == einst.version; });
        if (treffer != liste.end())
            return *treffer;
    }
    return liste.first();
}

bool Rekordbox::hauptLaeuft(System& system)
{
    // The agent alone does not count here, unlike in laeuft.
    return system.anzahl(QStringLiteral("rekordbox")) > 0;
}

bool Rekordbox::laeuft(System& system)
{
    // Both counts belong to the same moment: the system may take them side by side.
    return einerLaeuft(system.anzahlen(prozessNamen));
}

bool Rekordbox::offen(System& system)
{
    return rekordboxUnter(system.programmOrte());
}

Rekordbox::Lage Rekordbox::lage(System& system)
{
    const Prozessblick blick = system.blick(prozessNamen);
    return Lage{rekordboxUnter(blick.orte), einerLaeuft(blick.zahlen)};
}

void Rekordbox::starten(System& system, const Installation& installation,
                        std::function<void(const QString& fehler)> fertig)
{
    // The start line goes out with the request; a failure follows with the system's reason,
    // so the log never shows a start that did not happen without saying so.
    system.programmStarten(installation.pfad, [version = installation.version,
                                               fertig = std::move(fertig)](const QString& fehler) {
        // The callback holds its own copy of the version, as the referenced installation may be
        // gone by the time the answer comes.
        if (!fehler.isEmpty())
            protokoll(QStringLiteral("rekordbox ") + version + QStringLiteral(" ließ sich nicht starten: ") + fehler);
        fertig(fehler);
    });
    protokoll(QStringLiteral("rekordbox ") + installation.version + QStringLiteral(" gestartet"));
}
