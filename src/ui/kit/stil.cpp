/*
 * A proxy over a base style that steps in at three points: it puts off loading the tool bar
 * extension icons, outlines check boxes and rings push buttons that have keyboard focus. For both
 * drawings the base style paints first and the line goes on top, in a palette colour shifted by
 * `Kontrast::lesbar` as far as its grounds demand. Everything else passes through unchanged.
 */
#include "ui/kit/stil.h"

#include "ui/kit/kontrast.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

namespace {

// Stands for the base style's icon and asks for it the first time anything about its
// pictures is wanted. That a null icon hides a tool button's picture is asked without
// loading: the base style has one for every standard pixmap it names.
class SpaetesSymbol final : public QIconEngine {
public:
    SpaetesSymbol(QPointer<QStyle> basis, QStyle::StandardPixmap welches) : basis_(std::move(basis)), welches_(welches)
    {}

    void paint(QPainter* maler, const QRect& rahmen, QIcon::Mode art, QIcon::State zustand) override
    {
        // The engine interface hands over no alignment, so the picture is centred.
        echt().paint(maler, rahmen, Qt::AlignCenter, art, zustand);
    }
    QPixmap pixmap(const QSize& groesse, QIcon::Mode art, QIcon::State zustand) override
    {
        return echt().pixmap(groesse, art, zustand);
    }
    QPixmap scaledPixmap(const QSize& groesse, QIcon::Mode art, QIcon::State zustand, qreal faktor) override
    {
        return echt().pixmap(groesse, faktor, art, zustand);
    }
    QSize actualSize(const QSize& groesse, QIcon::Mode art, QIcon::State zustand) override
    {
        return echt().actualSize(groesse, art, zustand);
    }
    QList<QSize> availableSizes(QIcon::Mode art, QIcon::State zustand) override
    {
        return echt().availableSizes(art, zustand);
    }
    QString key() const override { return QStringLiteral("SpaetesSymbol"); }
    QIconEngine* clone() const override
    {
        auto* kopie = new SpaetesSymbol(basis_, welches_);
        // A copy of a loaded engine takes the icon along and need not ask the base style again.
        kopie->echt_ = echt_;
        kopie->geladen_ = geladen_;
        return kopie;
    }
    // Must not go through `echt()`, which would load the icon. Until then a base style already
    // destroyed counts as null.
    bool isNull() override { return geladen_ ? echt_.isNull() : basis_.isNull(); }

private:
    const QIcon& echt()
    {
        // Loads at most once, even if the base style answers with a null icon, which is why a flag
        // is kept beside the icon. If the style is gone before the first load, the empty icon is
        // returned; if it goes afterwards, the loaded one still serves.
        if (!geladen_ && basis_) {
            echt_ = basis_->standardIcon(welches_);
            geladen_ = true;
        }
        return echt_;
    }

    // Does not keep the style alive, but turns null with it, as an icon may outlive the style.
    QPointer<QStyle> basis_;
    QStyle::StandardPixmap welches_;
    QIcon echt_;
    bool geladen_ = false;
};

// What a control's lines must reach against what they sit on.
constexpr double linienKontrast = 3.0;

}  // namespace

// The proxy takes ownership of `basis`.
Stil::Stil(QStyle* basis) : QProxyStyle(basis) {}

QIcon Stil::standardIcon(StandardPixmap welches, const QStyleOption* option, const QWidget* widget) const
{
    // `QIcon` owns the engine. Option and widget are not passed on, since they need not live until
    // the icon is loaded.
    if (welches == SP_ToolBarHorizontalExtensionButton || welches == SP_ToolBarVerticalExtensionButton)
        return QIcon(new SpaetesSymbol(QPointer<QStyle>(baseStyle()), welches));
    return QProxyStyle::standardIcon(welches, option, widget);
}

void Stil::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* maler,
                         const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, maler, widget);
    if (element != PE_IndicatorCheckBox)
        return;
    const QPalette& palette = option->palette;
    // The line borders on two grounds, Base inside the box and Window around it, and has to read
    // against both.
    const QColor linie =
        Kontrast::lesbar(palette.color(QPalette::Mid), palette.color(QPalette::WindowText),
                         {palette.color(QPalette::Base), palette.color(QPalette::Window)}, linienKontrast);
    maler->save();
    maler->setRenderHint(QPainter::Antialiasing, false);
    maler->setPen(linie);
    maler->setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so a 16-pixel
    // box is drawn as 15 to stay within its own area.
    maler->drawRect(option->rect.adjusted(0, 0, -1, -1));
    maler->restore();
}

void Stil::drawControl(ControlElement element, const QStyleOption* option, QPainter* maler, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, maler, widget);
    const auto* knopf = qstyleoption_cast<const QStyleOptionButton*>(option);
    // The cast gives null for any other kind of option, so it is checked before the features are
    // read. Focus gained by a mouse click alone draws no ring.
    if (element != CE_PushButton || !knopf || (knopf->features & QStyleOptionButton::Flat)
        || !(option->state & State_HasFocus) || !(option->state & State_KeyboardFocusChange))
        return;
    const QPalette& palette = option->palette;
    // The ring lies wholly inside the button, so the button's colour is its only ground.
    const QColor ring = Kontrast::lesbar(palette.color(QPalette::Highlight), palette.color(QPalette::ButtonText),
                                         {palette.color(QPalette::Button)}, linienKontrast);
    const qreal breite = 2.0;
    maler->save();
    maler->setRenderHint(QPainter::Antialiasing, true);
    maler->setPen(QPen(ring, breite));
    maler->setBrush(Qt::NoBrush);
    // The pen straddles its path, so half its width is added to the gap of 2: the path runs 3
    // pixels in, and the ring covers the pixels from 2 to 4. A button of 100 by 30 gets a path of
    // 94 by 24.
    const QRectF innen =
        QRectF(option->rect).adjusted(2 + breite / 2, 2 + breite / 2, -2 - breite / 2, -2 - breite / 2);
    maler->drawRoundedRect(innen, 2, 2);
    maler->restore();
}
