#include "ui/kit/schirmblick.h"

#include <QEvent>
#include <QWindow>

Schirmblick::Schirmblick(QWidget* fenster) : fenster_(fenster)
{
    fenster->installEventFilter(this);
}

bool Schirmblick::aufDemSchirm() const
{
    return fenster_ && fenster_->isVisible() && !fenster_->isMinimized() && !verdeckt_;
}

bool Schirmblick::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == fenster_ && ereignis->type() == QEvent::Show) {
        // The window system answers a show with an exposure later; until then the
        // window is taken to be where it was put.
        verdeckt_ = false;
        // The exposure arrives at the platform's window, which exists from the first show.
        if (QWindow* plattform = fenster_->windowHandle(); plattform && plattform != plattformfenster_) {
            plattform->installEventFilter(this);
            plattformfenster_ = plattform;
        }
    } else if (objekt == plattformfenster_ && ereignis->type() == QEvent::Expose) {
        verdeckt_ = !static_cast<QWindow*>(objekt)->isExposed();
    }
    return QObject::eventFilter(objekt, ereignis);
}
