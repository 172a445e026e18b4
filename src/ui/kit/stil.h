#pragma once
// The platform's style, with the icon of the overflow button that every menu bar and
// tool bar builds for itself read only when that button is drawn. Qt reads that icon
// from two PNG files as the bar is made, and the first image it reads makes it load
// every image format plugin it finds to ask which one reads PNG; the button shows only
// where the menus do not fit in the window, and most windows never draw it.
#include <QProxyStyle>

class Stil final : public QProxyStyle {
public:
    // Takes `basis`, the style everything else is drawn with.
    explicit Stil(QStyle* basis);

    QIcon standardIcon(StandardPixmap welches, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
