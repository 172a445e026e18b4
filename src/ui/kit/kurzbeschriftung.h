#pragma once
// A single-line label that takes what width its row leaves it and, where its text is
// longer, shows the text cut at the end with "…" instead of clipping through a letter.
#include <QLabel>

class Kurzbeschriftung : public QLabel {
    Q_OBJECT
public:
    explicit Kurzbeschriftung(const QString& text, QWidget* eltern = nullptr);

    // The text as it is drawn at the current width.
    QString gezeigt() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
};
