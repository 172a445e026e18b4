#pragma once
// Keeps one palette role of a widget at a Farbe: re-resolved whenever the widget's surroundings
// change their palette or the widget moves to another parent, so texts follow a light/dark switch.

#include "ui/kit/farbe.h"

#include <QObject>
#include <QPalette>
#include <optional>

class QWidget;

class Farbbindung : public QObject {
    Q_OBJECT
public:
    // Binds (or rebinds) `rolle` of `ziel`; the binding lives as long as the widget. A disabled
    // widget shows `gesperrt`, or without it the colour its surroundings give a disabled
    // widget, so it never looks the same as an enabled one.
    static void binden(QWidget* ziel, QPalette::ColorRole rolle, Farbe farbe,
                       std::optional<Farbe> gesperrt = std::nullopt);
    // The Farbe bound to that role, if any.
    static std::optional<Farbe> gebunden(const QWidget* ziel, QPalette::ColorRole rolle);

protected:
    bool eventFilter(QObject* beobachtet, QEvent* ereignis) override;

private:
    Farbbindung(QWidget* ziel, QPalette::ColorRole rolle, Farbe farbe, std::optional<Farbe> gesperrt);
    static Farbbindung* finden(const QWidget* ziel, QPalette::ColorRole rolle);
    void anwenden();

    QWidget* ziel_;
    QPalette::ColorRole rolle_;
    Farbe farbe_;
    std::optional<Farbe> gesperrt_;
};
