#pragma once
// The spinning progress wheel shown while the window waits for the Cloud; its timer runs only
// while it is started and visible, so a hidden window costs nothing.

#include <QWidget>

class QTimer;

class Rad : public QWidget {
    Q_OBJECT
public:
    explicit Rad(QWidget* eltern = nullptr);

    void starten();
    void anhalten();
    // Started and not stopped since, whether visible or not.
    bool dreht() const;
    // The wheel's timer is running right now.
    bool tickt() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;

private:
    void taktAnpassen();

    QTimer* takt_;
    bool gestartet_ = false;
    int schritt_ = 0;
};
