#pragma once
// The plain background panel behind a window's content, in the window colour of the current look.

#include <QWidget>

class Grund : public QWidget {
    Q_OBJECT
public:
    explicit Grund(QWidget* eltern = nullptr);

protected:
    void paintEvent(QPaintEvent* ereignis) override;
};
