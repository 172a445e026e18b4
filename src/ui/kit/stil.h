#pragma once
// The platform's style, with three changes.
//
// The icon of the overflow button that every menu bar and tool bar builds for itself is
// read only when that button is drawn. Qt reads that icon from two PNG files as the bar
// is made, and the first image it reads makes it load every image format plugin it finds
// to ask which one reads PNG; the button shows only where the menus do not fit in the
// window, and most windows never draw it.
//
// The box of a check box (in a view's row too) is outlined at 3:1 against the base and
// the window colour, whatever the palette: the base style draws its line a shade off the
// window colour, which in a dark GTK theme is the colour of the card the box sits on.
//
// A push button with the keyboard's focus carries a ring inside its edge: the base style
// marks focus with the same outline it gives the default button, so the focused default
// button looked as it did without the focus.
#include <QProxyStyle>

class Stil final : public QProxyStyle {
public:
    // Takes `basis`, the style everything else is drawn with.
    explicit Stil(QStyle* basis);

    QIcon standardIcon(StandardPixmap welches, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* maler,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* maler,
                     const QWidget* widget = nullptr) const override;
};
