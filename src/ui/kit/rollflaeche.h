#pragma once
// Holds a window's content of fixed width: asks for the content's whole size while the
// screen has room for it, and no more than the screen's available height and width where
// it has not; the content then scrolls, so every control stays reachable at any scale
// factor and on any screen. Whenever its window is shown or changes its size, the window
// is moved where it lies wholly inside the screen's available area.
#include <QPointer>
#include <QScrollArea>

class QLayout;

class Rollflaeche final : public QScrollArea {
    Q_OBJECT
public:
    explicit Rollflaeche(QWidget* inhalt, QWidget* eltern = nullptr);

    // false: always the content's whole size (a window drawn into an image, never shown).
    void setzeBegrenzt(bool begrenzt);
    // After the content changed its size: the window takes its new size at once.
    void anpassen();
    // `fensterOrdnung`, the layout of the window the area fills, gives the window exactly
    // the size the area asks for. On Wayland, where the compositor keeps to itself where
    // its panels lie and Qt takes the whole output as available, a window whose content
    // had to be cut to the screen may be made lower: a tiling compositor then fits it into
    // the room its bar leaves, and the content scrolls.
    void fensterHalten(QLayout* fensterOrdnung);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;

private:
    // The content's whole size.
    QSize inhaltGroesse() const;
    // The size the window may give its content on its screen, frame and title bar off.
    QSize hoechstGroesse() const;
    // Follows the size and the showing of `fenster`.
    void folgen(QWidget* fenster);
    // Moves the window back inside the available area, its top left corner first where it
    // is larger.
    void einpassen();

    QPointer<QWidget> fenster_;  // the window whose size and showing are followed

    bool begrenzt_ = true;
    bool nachgiebig_ = false;  // lower than asked for where the content is cut
};
