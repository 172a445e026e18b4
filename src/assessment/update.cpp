#include "assessment/update.h"

#include "core/format.h"
#include "core/json.h"
#include "core/konstanten.h"
#include "platform/system.h"
#include "rekordbox/versionsordnung.h"

#include <QUrl>

std::optional<std::pair<QString, QString>> updateAngebot(const QJsonValue& antwort)
{
    const QString version = text(antwort, QStringLiteral("app.version"));
    const QString adresse = text(antwort, QStringLiteral("app.url"));
    if (version.isEmpty() || !adresse.startsWith(QStringLiteral("https://"), Qt::CaseSensitive))
        return std::nullopt;
    if (versionVergleich(version, VERSION) <= 0)
        return std::nullopt;
    // Shown in the window and the notification; the address is only opened.
    return std::pair{begrenzt(version), adresse};
}

void updateOeffnen(System& system, const QString& adresse)
{
    // Tolerant parsing would turn any text into a relative address; only a complete
    // one may reach the system's default handler.
    const QUrl url(adresse, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return;
    system.adresseOeffnen(url);
}
