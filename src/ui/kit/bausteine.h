#pragma once
// Small factories the windows are built from: the font in layout points, text labels whose colour
// follows the look, link-style buttons and stacks.

#include "ui/kit/farbe.h"

#include <QFont>
#include <QList>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QObject;
class QPushButton;
class QString;
class QWidget;

// The application font at `punkte` layout points (one point is one device-independent pixel).
QFont schrift(qreal punkte, QFont::Weight gewicht = QFont::Normal);

// A non-editable label; single-line without `umbruch`, otherwise breaking lines at that width.
QLabel* beschriftung(const QString& text, qreal groesse, QFont::Weight gewicht = QFont::Normal,
                     Farbe farbe = Farbe::system(Systemfarbe::Beschriftung), std::optional<int> umbruch = std::nullopt);

// Changes the text colour of a label later; it keeps following the look.
void setzeFarbe(QLabel* label, Farbe farbe);

// Keeps room for `zeilen` lines of the label's font from the start, so a text that grows to
// that many lines later moves nothing below it. Call it after the font is set.
void zeilenFreihalten(QLabel* label, int zeilen);

// A borderless button in the link colour that runs `aktion` while `ziel` lives. Disabled, it
// shows in the secondary text colour with the ordinary cursor.
QPushButton* verweis(const QString& titel, QObject* ziel, std::function<void()> aktion);

// The platform's regular control size (13 points), for the buttons, check boxes and
// pop-ups whose size nothing else decides.
QFont steuerschrift();

// A push button in the regular control size.
QPushButton* knopf(const QString& titel);

// A stack of `teile`; a nullptr in `teile` becomes flexible empty space. `ausrichtung`, when given,
// aligns every part across the stack's direction.
QWidget* stapel(const QList<QWidget*>& teile, Qt::Orientation richtung, int abstand = 8,
                std::optional<Qt::Alignment> ausrichtung = std::nullopt);

// The layout of a widget built by `stapel`.
QBoxLayout* stapelLayout(QWidget* stapel);
