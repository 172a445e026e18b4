#pragma once
// Whether a top-level window is on the screen for the user to see: shown, not
// minimised, and not taken off the screen by the window system, as a window on another
// workspace is where the window system says so by taking its exposure away. A window
// just shown counts as on the screen until the window system says otherwise.
#include <QObject>
#include <QPointer>
#include <QWidget>

class Schirmblick final : public QObject {
public:
    explicit Schirmblick(QWidget* fenster);

    bool aufDemSchirm() const;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    QPointer<QWidget> fenster_;
    QPointer<QObject> plattformfenster_;
    bool verdeckt_ = false;
};
