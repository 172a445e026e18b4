#pragma once
// The one way the program shows an alert. In test mode alerts are recorded instead of shown and
// return at once, so no test waits in a modal loop.

#include <QList>
#include <QString>

class QWidget;

namespace Dialoge {

struct Meldung {
    QString meldung;
    QString info;
    bool operator==(const Meldung&) const = default;
};

// A modal alert with a message, an informative text and one default button; returns once it
// was dismissed. With `eltern` it is modal to that window only.
void hinweis(QWidget* eltern, const QString& meldung, const QString& info);
// The about box.
void ueber(QWidget* eltern, const QString& titel, const QString& text);

// For the platforms without a screen, where a modal alert would wait for ever for a click
// that cannot come (image mode run by a script, say): alerts write their two texts to
// stderr and return at once.
void ohneBildschirm(bool an);

void testModus(bool an);
// The alerts shown in test mode, oldest first.
QList<Meldung> gezeigt();
void zuruecksetzen();

}  // namespace Dialoge
