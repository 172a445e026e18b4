#pragma once
// The window's header: the program's name, the account, and the pill of the operating
// mode the Cloud reports.
#include "cloud/antworten.h"

#include <QWidget>

class Pille;
struct Konto;

class Kopfzeile final : public QWidget {
    Q_OBJECT
public:
    explicit Kopfzeile(const Konto& konto, QWidget* eltern = nullptr);

    // "schatten" and "scharf" show their pill; any other word leaves it as it is.
    void betriebZeigen(Betrieb betrieb);

private:
    Pille* pille_;
};
