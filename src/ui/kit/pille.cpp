/*
 * A child label holds the text, while the fill is kept here and used at each paint; `setzen`
 * changes text, colours and visibility together.
 */
#include "ui/kit/pille.h"

#include "ui/kit/bausteine.h"
#include "ui/kit/zugang.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr qreal eckenradius = 11.0;
}

Pille::Pille(QWidget* eltern)
    : QWidget(eltern),
      label_(beschriftung(QString(), 11, QFont::DemiBold)),
      fuellung_(Farbe::fest(Qt::transparent))
{
    auto* ordnung = new QHBoxLayout(this);
    ordnung->setContentsMargins(10, 4, 10, 4);
    ordnung->addWidget(label_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Read as a status, by its text.
    Zugang::alsEinStueck(this, QAccessible::StatusBar, [this] { return label_->text(); });
    // Hidden explicitly, the pill is not shown along with its parent.
    hide();
}

QLabel* Pille::label()
{
    return label_;
}

Farbe Pille::fuellung() const
{
    return fuellung_;
}

void Pille::setzen(const QString& text, Farbe schrift, Farbe grund)
{
    label_->setText(text);
    setzeFarbe(label_, std::move(schrift));
    fuellung_ = std::move(grund);
    update();
    setVisible(!text.isEmpty());
    // Comes after the label has its new text, since the name is read from there.
    Zugang::nameGeaendert(this);
}

void Pille::paintEvent(QPaintEvent*)
{
    rundFuellen(this, fuellung_, eckenradius);
}
