#pragma once
// The pill-shaped status label (e.g. the operating mode in the window header); hidden until it
// gets a text.

#include "ui/kit/farbe.h"

#include <QWidget>

class QLabel;

class Pille : public QWidget {
    Q_OBJECT
public:
    explicit Pille(QWidget* eltern = nullptr);

    QLabel* label();
    Farbe fuellung() const;

    // Shows the pill with that text and colours; an empty text hides it but keeps the colours.
    void setzen(const QString& text, Farbe schrift, Farbe grund);

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    QLabel* label_;
    Farbe fuellung_;
};
