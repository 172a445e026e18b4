#pragma once
// A colour of the windows that is decided when it is drawn, from the light or dark look of the
// widget it is drawn in, so a switch of the palette is followed without a call from the owner.

#include <QColor>
#include <variant>

class QPalette;
class QWidget;

enum class Systemfarbe {
    Gruen,
    Orange,
    Rot,
    Akzent,
    Beschriftung,
    Zweitbeschriftung,
    Steuerhintergrund,
    Fensterhintergrund,
    Verweis
};

class Farbe {
public:
    // Status colours in a strong form (titles, pill text) and a soft one (fills behind them).
    static Farbe gut();
    static Farbe warn();
    static Farbe krit();
    static Farbe gutWeich();
    static Farbe warnWeich();
    static Farbe kritWeich();

    static Farbe dynamisch(QColor hell, QColor dunkel);
    static Farbe system(Systemfarbe rolle, qreal alpha = 1.0);
    // One value in both looks, e.g. the transparent fill of a new pill.
    static Farbe fest(QColor farbe);

    // Resolves against the widget's palette; without a widget against the application's.
    QColor aufloesen(const QWidget* fuer) const;
    QColor aufloesen(const QPalette& palette) const;

    // Dark is a palette whose window is darker than its window text.
    static bool dunkel(const QPalette& palette);

    bool operator==(const Farbe&) const = default;

private:
    struct Paar {
        QColor hell;
        QColor dunkel;
        bool operator==(const Paar&) const = default;
    };
    struct Rolle {
        Systemfarbe rolle;
        qreal alpha;
        bool operator==(const Rolle&) const = default;
    };
    explicit Farbe(std::variant<Paar, Rolle> art);

    std::variant<Paar, Rolle> art_;
};

// Paints the widget's whole rectangle with rounded corners in `farbe`, resolved for it.
void rundFuellen(QWidget* flaeche, const Farbe& farbe, qreal radius);
