#pragma once
// The row under the cards: the links to the settings and to a sync by hand, and the
// program's version.
#include <QWidget>

class QPushButton;

class Fusszeile final : public QWidget {
    Q_OBJECT
public:
    explicit Fusszeile(QWidget* eltern = nullptr);

    // "Jetzt abgleichen" takes clicks only while no sync or check of the window runs.
    void abgleichErlauben(bool erlaubt);

signals:
    void einstellungenVerlangt();
    void abgleichVerlangt();

private:
    QPushButton* lnkAbgleich_;
};
