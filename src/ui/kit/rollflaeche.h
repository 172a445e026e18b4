#pragma once
// Holds a window's content of fixed width: asks for the content's whole size while the
// screen has room for it, and no more than the screen's available height where it has
// not; the content then scrolls, so every control stays reachable at any scale factor
// and on any screen.
#include <QScrollArea>

class Rollflaeche final : public QScrollArea {
    Q_OBJECT
public:
    explicit Rollflaeche(QWidget* inhalt, QWidget* eltern = nullptr);

    // false: always the content's whole size (a window drawn into an image, never shown).
    void setzeBegrenzt(bool begrenzt);
    // After the content changed its size: the window takes its new size at once.
    void anpassen();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // The height the window may give its content on its screen, frame and title bar off.
    int hoechstHoehe() const;

    bool begrenzt_ = true;
};
