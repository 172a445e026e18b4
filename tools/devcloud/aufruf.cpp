/*
 * Reads the command line into an Aufruf and holds the help text. aufrufLesen walks the arguments
 * once from left to right and returns either the filled Aufruf or, at the first mistake, a German
 * message in its place. Options that are not given keep the defaults of Aufruf.
 */
#include "aufruf.h"

std::variant<Aufruf, QString> aufrufLesen(const QStringList& argumente)
{
    Aufruf aufruf;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        const QString& option = argumente[i];
        // Reading goes on after the help option, so a later mistake still wins: "--help --foo"
        // ends in the message about "--foo".
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            aufruf.hilfe = true;
            continue;
        }
        if (option != QLatin1String("--port") && option != QLatin1String("--szenario")
            && option != QLatin1String("--schluessel"))
            return QStringLiteral("Unbekannte Option: ") + option;
        // Checked before the index moves on, since the next read would otherwise run past the end
        // of the list.
        if (i + 1 >= argumente.size())
            return option + QStringLiteral(" braucht einen Wert");
        // The next argument is the value whatever it looks like: "--port --help" takes "--help" as
        // the port and fails as not a number. A repeated option overwrites the earlier value.
        const QString& wert = argumente[++i];
        if (option == QLatin1String("--port")) {
            bool zahl = false;
            const int port = wert.toInt(&zahl);
            // 0 is valid and asks for a free port; "80a" leaves `zahl` false.
            if (!zahl || port < 0 || port > 65535)
                return QStringLiteral("--port erwartet eine Zahl von 0 bis 65535, nicht ") + wert;
            aufruf.port = port;
        } else if (option == QLatin1String("--szenario")) {
            aufruf.szenario = wert;
        } else {
            aufruf.schluessel = wert;
        }
    }
    return aufruf;
}

QString hilfeText()
{
    return QStringLiteral(
        "kistenweg-cloud – eine Entwicklungs-Cloud zum Ausprobieren und Testen von kistenweg.\n"
        "Sie ist nicht die echte Cloud: sie gleicht nichts ab und antwortet aus einer\n"
        "eingebauten Beispielbibliothek oder aus einem Szenario.\n"
        "\n"
        "Aufruf: kistenweg-cloud [--port N] [--szenario DATEI] [--schluessel TEXT]\n"
        "\n"
        "  --port N           hört auf 127.0.0.1:N (Vorgabe 8790, 0 = ein freier Port)\n"
        "  --szenario DATEI   JSON-Datei, die je Pfad Status, Verzögerung und Antwort vorgibt, z. B.\n"
        "                     {\"/api/abgleich\": {\"status\": 200, \"verzoegerung\": 2, \"antwort\": {…}}}\n"
        "  --schluessel TEXT  verlangt diesen Schlüssel im Kopf „X-Schluessel“, sonst Status 403\n"
        "  --help             zeigt diese Hilfe\n"
        "\n"
        "Endpunkte: GET /api/status, POST /api/abgleich, GET /api/stand, GET /api/playlisten,\n"
        "POST /api/einstellungen (merkt sich die Auswahl „lokal“ je Gerät bis zum Beenden).\n"
        "Jede Anfrage wird als eine Zeile ausgegeben: Methode, Pfad, Status, beim Abgleich dazu\n"
        "der Anlass in Klammern.\n");
}
