#include "ui/kit/stil.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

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
        kopie->echt_ = echt_;
        kopie->geladen_ = geladen_;
        return kopie;
    }
    bool isNull() override { return geladen_ ? echt_.isNull() : basis_.isNull(); }

private:
    const QIcon& echt()
    {
        if (!geladen_ && basis_) {
            echt_ = basis_->standardIcon(welches_);
            geladen_ = true;
        }
        return echt_;
    }

    QPointer<QStyle> basis_;
    QStyle::StandardPixmap welches_;
    QIcon echt_;
    bool geladen_ = false;
};

}  // namespace

Stil::Stil(QStyle* basis) : QProxyStyle(basis) {}

QIcon Stil::standardIcon(StandardPixmap welches, const QStyleOption* option, const QWidget* widget) const
{
    if (welches == SP_ToolBarHorizontalExtensionButton || welches == SP_ToolBarVerticalExtensionButton)
        return QIcon(new SpaetesSymbol(QPointer<QStyle>(baseStyle()), welches));
    return QProxyStyle::standardIcon(welches, option, widget);
}
