#pragma once
// A wrapping label whose preferred width is its text's width up to a fixed wrap width, so it
// breaks lines exactly there instead of guessing a narrower shape of its own.

#include <QLabel>

class Umbruchbeschriftung : public QLabel {
    Q_OBJECT
public:
    Umbruchbeschriftung(const QString& text, int umbruch, QWidget* eltern = nullptr);

    int umbruch() const;

    QSize sizeHint() const override;

private:
    int umbruch_;
};
