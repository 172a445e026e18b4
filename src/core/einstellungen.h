#pragma once
// The user's local choices that survive a restart (einstellungen.json). One shared
// object: the controller creates it and hands the same instance to the windows.
#include <QString>
#include <optional>

class Einstellungen {
public:
    // Reads appOrdner() + "einstellungen.json"; a missing or damaged file gives the defaults.
    Einstellungen();
    explicit Einstellungen(QString datei);

    bool autostart = false;
    QString version;
    QString updateGemeldet;

    // Writes all three fields atomically. When that fails the file stays as it was, the
    // failure is logged and its sentence returned: "<datei> lässt sich nicht schreiben: <grund>".
    std::optional<QString> speichern() const;

private:
    QString datei_;
};
