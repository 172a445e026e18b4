#pragma once
// The rounded card panel the windows group their rows in: a fill that follows the light/dark
// look, corner radius 14 and a faint shadow one pixel downward.

#include "ui/kit/farbe.h"

#include <QWidget>

class Karte : public QWidget {
    Q_OBJECT
public:
    explicit Karte(QWidget* eltern = nullptr);

    void setzeFuellung(Farbe fuellung);
    Farbe fuellung() const;

    // Puts `inhalt` into the card, `rand` from the sides and `oben` from top and bottom.
    void einsetzen(QWidget* inhalt, int rand = 18, int oben = 16);

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    Farbe fuellung_;
};
