#pragma once
// The numbers card: the library's four big numbers as the Cloud counts them and two
// lines under them (analysis, free space, the Cloud's state and when it was checked).
#include "ui/kit/karte.h"

#include <QList>

class QLabel;
class Uhr;
struct Bewertung;

class Zahlenkarte final : public Karte {
    Q_OBJECT
public:
    explicit Zahlenkarte(Uhr& uhr, QWidget* eltern = nullptr);

    // Fills the numbers from the verdict's statistics; without them the numbers keep
    // what they showed and the lines say that none came, and whether the Cloud answered.
    void zeigen(const Bewertung& b);

private:
    Uhr& uhr_;
    QList<QLabel*> zahlen_;
    QLabel* lblZeile1_;
    QLabel* lblZeile2_;
};
