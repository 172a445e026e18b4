#pragma once
// A big number that always shows whole: where its column is too narrow for the full face,
// the face shrinks in half points until the text fits. It is drawn on the baseline of the
// full face, so neighbouring numbers stay on one line whatever size each one needed.
#include <QLabel>

class Zahlbeschriftung : public QLabel {
    Q_OBJECT
public:
    explicit Zahlbeschriftung(const QString& text, QWidget* eltern = nullptr);

    // The face the current text is drawn in at the current width.
    QFont passendeSchrift() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
};
