/*
 * Builds the small widgets of the windows: labels and links take their font from schrift and their
 * colour through a Farbbindung, so a palette change reaches them without the caller. The builders
 * return widgets without a parent, so the caller must put them into a layout or give them one. A
 * stack takes its parts over, because adding them to its layout makes them children of the new
 * container.
 */
#include "ui/kit/bausteine.h"

#include "ui/kit/farbbindung.h"
#include "ui/kit/umbruchbeschriftung.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

QFont schrift(qreal punkte, QFont::Weight gewicht)
{
    // Qt's logical resolution is 96 dpi, so a layout point is three quarters of a font point.
    QFont f = QApplication::font();
    // 13 layout points become 9.75 font points, which is 13 pixels at 96 dpi.
    f.setPointSizeF(punkte * 72.0 / 96.0);
    f.setWeight(gewicht);
    return f;
}

QLabel* beschriftung(const QString& text, qreal groesse, QFont::Weight gewicht, Farbe farbe, std::optional<int> umbruch)
{
    QLabel* label = umbruch ? new Umbruchbeschriftung(text, *umbruch) : new QLabel(text);
    // By default QLabel guesses the format, and a text that looks like markup would be rendered as
    // such.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFont(schrift(groesse, gewicht));
    setzeFarbe(label, std::move(farbe));
    return label;
}

void setzeFarbe(QLabel* label, Farbe farbe)
{
    // Replaces the Farbe in the binding that beschriftung made, so repeated calls do not pile up
    // bindings.
    Farbbindung::binden(label, QPalette::WindowText, std::move(farbe));
}

void zeilenFreihalten(QLabel* label, int zeilen)
{
    // Measured as the label measures its own text, so the reserved height is exactly
    // what those lines take.
    const QString probe = QStringList(zeilen, QStringLiteral("Ag")).join(u'\n');
    const QMargins raender = label->contentsMargins();
    // The rectangle is far too wide for the probe to wrap, so only its own line breaks count:
    // three lines are measured as three times "Ag".
    const int hoehe = label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), Qt::TextWordWrap, probe).height();
    label->setMinimumHeight(hoehe + raender.top() + raender.bottom() + 2 * label->margin());
}

namespace {

// Points with a hand only while it can be pressed.
class Verweisknopf : public QPushButton {
public:
    explicit Verweisknopf(const QString& titel) : QPushButton(titel) { setCursor(Qt::PointingHandCursor); }

protected:
    void changeEvent(QEvent* ereignis) override
    {
        // Also arrives when an ancestor is enabled or disabled, so the cursor follows that too.
        if (ereignis->type() == QEvent::EnabledChange) {
            if (isEnabled())
                setCursor(Qt::PointingHandCursor);
            else
                unsetCursor();
        }
        QPushButton::changeEvent(ereignis);
    }

    // A flat button draws no focus of its own; reached by Tab, the link shows the style's
    // focus mark around its text.
    void paintEvent(QPaintEvent* ereignis) override
    {
        // The button paints first, so that the focus mark lies on top of it.
        QPushButton::paintEvent(ereignis);
        if (!hasFocus())
            return;
        QStylePainter maler(this);
        QStyleOptionFocusRect fokus;
        fokus.initFrom(this);
        fokus.rect = rect().adjusted(1, 1, -1, -1);
        maler.drawPrimitive(QStyle::PE_FrameFocusRect, fokus);
    }
};

}  // namespace

QPushButton* verweis(const QString& titel, QObject* ziel, std::function<void()> aktion)
{
    auto* knopf = new Verweisknopf(titel);
    knopf->setFlat(true);
    knopf->setFont(schrift(12.5));
    // A click does not move the focus here, so pressing the link with the mouse brings up no focus
    // mark.
    knopf->setFocusPolicy(Qt::TabFocus);
    Farbbindung::binden(knopf, QPalette::ButtonText, Farbe::system(Systemfarbe::Verweis),
                        Farbe::system(Systemfarbe::Zweitbeschriftung));
    // With `ziel` as context the connection ends when it is destroyed, so the action cannot run on
    // a dead object. An empty `aktion` is tested because calling it would throw.
    QObject::connect(knopf, &QPushButton::clicked, ziel ? ziel : knopf, [aktion = std::move(aktion)] {
        if (aktion)
            aktion();
    });
    return knopf;
}

QFont steuerschrift()
{
    return schrift(13);
}

QPushButton* knopf(const QString& titel)
{
    auto* knopf = new QPushButton(titel);
    knopf->setFont(steuerschrift());
    return knopf;
}

QWidget* stapel(const QList<QWidget*>& teile, Qt::Orientation richtung, int abstand,
                std::optional<Qt::Alignment> ausrichtung)
{
    auto* huelle = new QWidget;
    auto* ordnung =
        new QBoxLayout(richtung == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, huelle);
    ordnung->setContentsMargins(0, 0, 0, 0);
    ordnung->setSpacing(abstand);
    for (QWidget* teil : teile) {
        // Only the gaps have a stretch factor, so {a, nullptr, b} pushes a and b to opposite ends,
        // and several gaps share the free room equally.
        if (!teil)
            ordnung->addStretch(1);
        else if (ausrichtung)
            ordnung->addWidget(teil, 0, *ausrichtung);
        else
            ordnung->addWidget(teil);
    }
    return huelle;
}

QBoxLayout* stapelLayout(QWidget* stapel)
{
    // Null for a null widget, for one without a layout and for a layout that is no QBoxLayout.
    return stapel ? qobject_cast<QBoxLayout*>(stapel->layout()) : nullptr;
}
