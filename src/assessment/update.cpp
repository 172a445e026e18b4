#include "assessment/update.h"

#include "core/format.h"
#include "core/konstanten.h"
#include "platform/system.h"
#include "rekordbox/versionsordnung.h"

#include <QUrl>

std::optional<std::pair<QString, QString>> updateAngebot(const Abgleichsantwort& antwort)
{
    const QString& version = antwort.appVersion;
    const QString& adresse = antwort.appAdresse;
    if (version.isEmpty() || !updateOeffenbar(adresse))
        return std::nullopt;
    if (versionVergleich(version, VERSION) <= 0)
        return std::nullopt;
    // Shown in the window and the notification; the address is only opened.
    return std::pair{begrenzt(version), adresse};
}

void updateOeffnen(System& system, const QString& adresse)
{
    if (const std::optional<QUrl> url = updateOeffenbar(adresse))
        system.adresseOeffnen(*url);
}

std::optional<QUrl> updateOeffenbar(const QString& adresse)
{
    if (!adresse.startsWith(QStringLiteral("https://"), Qt::CaseSensitive))
        return std::nullopt;
    // Tolerant parsing would turn any text into some address, a raw line break or blank
    // quietly encoded; strict parsing refuses those, and a complete address names its host.
    QUrl url(adresse, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    return url;
}
