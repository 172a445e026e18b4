#include "ui/kit/umbruchbeschriftung.h"

#include <QFontMetrics>

Umbruchbeschriftung::Umbruchbeschriftung(const QString& text, int umbruch, QWidget* eltern)
    : QLabel(text, eltern),
      umbruch_(umbruch)
{
    setWordWrap(true);
    setMaximumWidth(umbruch);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

int Umbruchbeschriftung::umbruch() const
{
    return umbruch_;
}

QSize Umbruchbeschriftung::sizeHint() const
{
    const QMargins raender = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    const int innen = umbruch_ - raender.left() - raender.right();
    const QRect satz = fontMetrics().boundingRect(QRect(0, 0, innen, 100000), Qt::TextWordWrap | alignment(), text());
    const int breite = qMin(satz.width(), innen) + raender.left() + raender.right();
    return QSize(breite, heightForWidth(breite));
}
