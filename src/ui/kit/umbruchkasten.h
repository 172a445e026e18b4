#pragma once
// A check box whose label wraps at a fixed width instead of running past its card's
// edge: the box beside the first line, the text in lines beside it, and a click on the
// text ticks the box as on any check box.
#include <QCheckBox>

class QTextLayout;

class Umbruchkasten : public QCheckBox {
    Q_OBJECT
public:
    // `umbruch`: the widest the check box, box and text, may be.
    Umbruchkasten(const QString& text, int umbruch, QWidget* eltern = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int breite) const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    bool hitButton(const QPoint& punkt) const override;

private:
    // Where the text begins: the box and the gap after it.
    int einzug() const;
    int kastenHoehe() const;
    qreal setzen(QTextLayout& satz, int breite) const;

    int umbruch_;
};
