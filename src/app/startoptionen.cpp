/*
 * Reads the command line in two independent ways: as the options of a run, and as a request for
 * the help or version text. The argc/argv overloads drop the program name, decode the rest from
 * the local 8-bit encoding and hand over to the QStringList overloads, which hold the rules.
 * auskunftLesen asks Startoptionen::lesen whether there is an image path, so both agree on which
 * argument is a path and not an option. Arguments that neither of them knows are passed over
 * without an error.
 */
#include "app/startoptionen.h"

#include "core/konstanten.h"
#include "platform/ablage.h"

#include <QDir>

namespace {

QStringList ohneProgrammnamen(int argc, char** argv)
{
    QStringList argumente;
    // Starts after the program name; with an argc of 0 or 1 the list stays empty.
    for (int i = 1; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    return argumente;
}

}  // namespace

Startoptionen Startoptionen::lesen(const QStringList& argumente)
{
    Startoptionen o;
    const qsizetype bei = argumente.indexOf(QStringLiteral("--bild"));
    if (bei >= 0 && bei + 1 < argumente.size())
        o.bild = argumente.at(bei + 1);
    o.hintergrund = argumente.contains(QStringLiteral("--hintergrund"));
    return o;
}

Startoptionen Startoptionen::lesen(int argc, char** argv)
{
    return lesen(ohneProgrammnamen(argc, argv));
}

std::optional<Auskunft> auskunftLesen(const QStringList& argumente)
{
    const qsizetype bild = argumente.indexOf(QStringLiteral("--bild"));
    // The position of the image path, or -1, which no index equals. For "--bild a.png --help" bild
    // is 0 and bildpfad 1, so the loop skips a.png and returns Hilfe at index 2. For a lone
    // "--bild" there is no path and nothing is skipped.
    const qsizetype bildpfad = Startoptionen::lesen(argumente).bild ? bild + 1 : -1;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        // "--bild --help" writes an image called "--help", as it always did.
        if (i == bildpfad)
            continue;
        if (argumente.at(i) == QStringLiteral("--help"))
            return Auskunft::Hilfe;
        if (argumente.at(i) == QStringLiteral("--version"))
            return Auskunft::Version;
    }
    return std::nullopt;
}

std::optional<Auskunft> auskunftLesen(int argc, char** argv)
{
    return auskunftLesen(ohneProgrammnamen(argc, argv));
}

QString auskunftText(Auskunft auskunft)
{
    if (auskunft == Auskunft::Version)
        return QStringLiteral("kistenweg ") + VERSION + u'\n';
    return QStringLiteral("Aufruf: kistenweg [--hintergrund] [--bild PFAD]\n"
                          "\n"
                          "Hält die rekordbox-Bibliothek dieses Computers mit der Cloud abgeglichen.\n"
                          "Ohne Option zeigt kistenweg sein Symbol in der Leiste und das Hauptfenster,\n"
                          "das sofort abgleicht.\n"
                          "\n"
                          "  --hintergrund  nur das Symbol in der Leiste; so startet kistenweg beim Anmelden\n"
                          "  --bild PFAD    einmal abgleichen, das Hauptfenster als PNG nach PFAD schreiben\n"
                          "                 und beenden\n"
                          "  --help         diese Hilfe zeigen\n"
                          "  --version      die Version zeigen\n"
                          "\n"
                          "kistenweg sucht rekordbox in ")
           + Ablage::programmOrdner().join(QStringLiteral(", "))
           + QStringLiteral(";\nKISTENWEG_PROGRAMME nennt stattdessen einen anderen Ordner.\n"
                            "Konto, Einstellungen und Protokoll liegen in ")
           // The folder as this platform names it; asking for it creates nothing.
           + QDir::cleanPath(Ablage::benutzerdaten() + QStringLiteral("/kistenweg"))
           + QStringLiteral(".\nMehr in man kistenweg.\n");
}
