#pragma once
// The status card: one status word with its title and detail, the symbol or, while
// something loads, the spinner and the seconds it has been loading.
#include "platform/uhr.h"
#include "ui/kit/karte.h"
#include "ui/kit/statusart.h"

#include <QDateTime>
#include <QString>
#include <memory>

class QLabel;
class Rad;
class Symbolbild;

class Statuskarte final : public Karte {
    Q_OBJECT
public:
    explicit Statuskarte(Uhr& uhr, QWidget* eltern = nullptr);

    // Shows one status; Laden shows the spinner and counts the seconds behind the detail.
    void zeigen(Status status, const QString& titel, const QString& detail);
    // The waiting display of a sync, with the detail every sync shows.
    void ladenZeigen(const QString& titel);

private:
    Uhr& uhr_;
    Symbolbild* bildZeichen_;
    Rad* rad_;
    QLabel* lblTitel_;
    QLabel* lblDetail_;
    std::unique_ptr<Wecker> ladeWecker_;
    QDateTime ladeBeginn_;
    QString ladeText_;
};
