// The login start entry for any program path: read back by the string escapes of the
// login start and a reader of Exec written here from the rules (%% and field codes,
// then the quoting), it must give exactly the path and "--hintergrund", TryExec exactly
// the path, and no line but these two may change.
#include "fuzzhilfe.h"

#include "core/anmeldestart.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace {

// "%%" is a literal percent; any other field code must not appear in our entry.
std::optional<QString> feldcodesLesen(const QString& exec)
{
    QString ergebnis;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] != u'%') {
            ergebnis += exec[i];
            continue;
        }
        if (++i == exec.size() || exec[i] != u'%')
            return std::nullopt;
        ergebnis += u'%';
    }
    return ergebnis;
}

// Arguments separated by blanks; a quoted one ends at an unescaped '"', inside it a
// backslash may only precede " ` $ or \. Unquoted arguments must hold no reserved character.
std::optional<QStringList> argumenteLesen(const QString& exec)
{
    static const QString reserviert = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QStringList argumente;
    qsizetype i = 0;
    while (i < exec.size()) {
        if (exec[i] == u' ') {
            ++i;
            continue;
        }
        QString argument;
        if (exec[i] == u'"') {
            ++i;
            for (;;) {
                if (i == exec.size())
                    return std::nullopt;
                const QChar z = exec[i++];
                if (z == u'"')
                    break;
                if (z == u'\\') {
                    if (i == exec.size() || !QStringLiteral("\"`$\\").contains(exec[i]))
                        return std::nullopt;
                    argument += exec[i++];
                } else if (z == u'`' || z == u'$') {
                    return std::nullopt;
                } else {
                    argument += z;
                }
            }
            if (i < exec.size() && exec[i] != u' ')
                return std::nullopt;
        } else {
            while (i < exec.size() && exec[i] != u' ') {
                if (reserviert.contains(exec[i]))
                    return std::nullopt;
                argument += exec[i++];
            }
        }
        argumente << argument;
    }
    return argumente;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    // A path never holds NUL; QString::fromUtf8 gives valid text, as a file path does.
    const QByteArray roh(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    if (roh.contains('\0'))
        return 0;
    const QString programm = QString::fromUtf8(roh);

    const QString eintrag = QString::fromUtf8(Anmeldestart::desktopEintrag(programm));
    pruefe(QString::fromUtf8(eintrag.toUtf8()) == eintrag, "der Eintrag ist gültiges UTF-8");
    QStringList zeilen = eintrag.split(u'\n');
    pruefe(zeilen.size() == 9 && zeilen.last().isEmpty(), "acht Zeilen, jede mit Zeilenende");
    const qsizetype execZeile = zeilen.indexOf(QRegularExpression(QStringLiteral("^Exec=.*")));
    pruefe(execZeile == 3, "Exec an seinem Platz");
    const QString exec = zeilen[execZeile].mid(5);
    pruefe(zeilen[4].startsWith(QStringLiteral("TryExec=")), "TryExec nach Exec");
    const QString versuch = zeilen[4].mid(8);
    const auto blank = [](QChar z) { return z == u' ' || z == u'\t'; };
    pruefe(versuch.isEmpty() || (!blank(versuch.front()) && !blank(versuch.back())),
           "TryExec ohne Blanks, die ein Leser abschneidet");
    pruefe(Anmeldestart::wertLesen(versuch) == programm, "TryExec nennt genau den Pfad");
    zeilen.remove(3, 2);
    pruefe(zeilen
               == QStringList{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                              QStringLiteral("Name=kistenweg"), QStringLiteral("Terminal=false"),
                              QStringLiteral("NoDisplay=true"), QStringLiteral("X-GNOME-Autostart-enabled=true"),
                              QString()},
           "die anderen Zeilen bleiben, wie sie sind");

    const auto wert = Anmeldestart::wertLesen(exec);
    pruefe(wert.has_value(), "nur gültige Escapes im Wert");
    const auto ohneFeldcodes = feldcodesLesen(*wert);
    pruefe(ohneFeldcodes.has_value(), "keine Feldcodes außer %%");
    const auto argumente = argumenteLesen(*ohneFeldcodes);
    pruefe(argumente.has_value(), "Exec folgt den Regeln der Anführung");
    pruefe(*argumente == QStringList{programm, QStringLiteral("--hintergrund")}, "Pfad und --hintergrund zurück");
    return 0;
}
