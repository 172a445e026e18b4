#pragma once
// The card that offers a new version of kistenweg: hidden until one is offered, then
// its text and download address follow the newest offer.
#include "ui/kit/karte.h"

#include <QString>
#include <optional>

class QLabel;
class System;

class Updatekarte final : public Karte {
    Q_OBJECT
public:
    explicit Updatekarte(System& system, QWidget* eltern = nullptr);

    // Shows the offer; the window makes room for the card the first time.
    void zeigen(const QString& version, const QString& adresse);
    // The "Herunterladen" button: opens the address offered last, if any.
    void herunterladen();

private:
    System& system_;
    QLabel* lblUpdate_;
    std::optional<QString> updateAdresse_;
};
