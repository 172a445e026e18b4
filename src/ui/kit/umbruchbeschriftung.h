#pragma once
// A wrapping label whose preferred width is its text's width up to a fixed wrap width, so it
// breaks lines exactly there instead of guessing a narrower shape of its own. Lines break
// between words; a word wider than the line (a long word in a Cloud text) breaks inside,
// so nothing runs past the label's edge.

#include <QLabel>

class Umbruchbeschriftung : public QLabel {
    Q_OBJECT
public:
    Umbruchbeschriftung(const QString& text, int umbruch, QWidget* eltern = nullptr);

    int umbruch() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int breite) const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    QMargins raender() const;

    int umbruch_;
};
