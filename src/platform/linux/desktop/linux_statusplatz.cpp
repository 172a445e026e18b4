#include "platform/linux/desktop/linux_statusplatz.h"

#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QtMath>

namespace {

// A panel may be light or dark, and a tray shows our pixels as they are: the template's glyph
// in light, on a dark rim around it, reads on either, one of the two tones standing out at
// least 4 : 1 against any panel colour. The template's name goes with it, for hosts that look
// a symbolic icon up in the theme and draw it in their own text colour.
class Zweifarbig final : public QIconEngine {
public:
    explicit Zweifarbig(QIcon vorlage) : vorlage_(std::move(vorlage)) {}

    void paint(QPainter* maler, const QRect& rahmen, QIcon::Mode modus, QIcon::State zustand) override
    {
        const qreal dpr = maler->device()->devicePixelRatioF();
        maler->drawPixmap(rahmen, scaledPixmap(rahmen.size() * dpr, modus, zustand, dpr));
    }
    QPixmap pixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override
    {
        return scaledPixmap(groesse, modus, zustand, 1.0);
    }
    // `groesse` counts device pixels. The rim is a pixel wide at 16 pixels and grows with
    // the size; the glyph shrinks to leave it room inside the box.
    QPixmap scaledPixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand, qreal dpr) override
    {
        QPixmap bild(groesse);
        bild.fill(Qt::transparent);
        const int kante = qMin(groesse.width(), groesse.height());
        const qreal rand = qMax(1.0, kante / 16.0);
        const int innen = kante - 2 * qCeil(rand);
        if (innen <= 0)
            return bild;
        const QImage form = vorlage_.pixmap(QSize(innen, innen) / dpr, dpr, modus, zustand).toImage();
        const QPointF ecke((groesse.width() - innen) / 2.0, (groesse.height() - innen) / 2.0);
        QPainter maler(&bild);
        // The rim: the glyph in the dark tone, moved around it on two rings.
        const QImage dunkel = getoent(form, dunklerTon);
        for (const qreal ring : {rand, rand / 2})
            for (int schritt = 0; schritt < 16; ++schritt) {
                const qreal winkel = schritt * M_PI / 8;
                maler.drawImage(ecke + QPointF(ring * qCos(winkel), ring * qSin(winkel)), dunkel);
            }
        maler.drawImage(ecke, getoent(form, hellerTon));
        maler.end();
        bild.setDevicePixelRatio(dpr);
        return bild;
    }
    QList<QSize> availableSizes(QIcon::Mode modus, QIcon::State zustand) override
    {
        return vorlage_.availableSizes(modus, zustand);
    }
    QString iconName() override { return vorlage_.name(); }
    bool isNull() override { return vorlage_.isNull(); }
    QIconEngine* clone() const override { return new Zweifarbig(vorlage_); }

private:
    static inline const QColor hellerTon{255, 255, 255};
    static inline const QColor dunklerTon{32, 32, 32};

    // The template's coverage in one colour; its pixel ratio stays 1, as drawn.
    static QImage getoent(QImage form, QColor farbe)
    {
        form.setDevicePixelRatio(1.0);
        form = form.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter maler(&form);
        maler.setCompositionMode(QPainter::CompositionMode_SourceIn);
        maler.fillRect(form.rect(), farbe);
        return form;
    }

    QIcon vorlage_;
};

// The object name of the window Qt docks into an XEmbed tray.
const QString xembedFenster = QStringLiteral("QSystemTrayIconSys");

}  // namespace

LinuxStatusplatz::LinuxStatusplatz()
{
    // A double click comes after the click it began with, which is enough; the context
    // button shows the menu by itself.
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason grund) {
        if (!klick_)
            return;
        if (grund == QSystemTrayIcon::Trigger)
            klick_(Klick::Haupt);
        else if (grund == QSystemTrayIcon::MiddleClick)
            klick_(Klick::Mitte);
    });
    // The application hears of every window shown, also of the one Qt docks into a tray.
    qApp->installEventFilter(this);
}

LinuxStatusplatz::~LinuxStatusplatz()
{
    qApp->removeEventFilter(this);
}

void LinuxStatusplatz::setzeMenue(QMenu* menue)
{
    icon_.setContextMenu(menue);
}

bool LinuxStatusplatz::hatKnopf() const
{
    return !zurueckgehalten_ && QSystemTrayIcon::isSystemTrayAvailable();
}

void LinuxStatusplatz::zurueckhalten()
{
    zurueckgehalten_ = true;
}

void LinuxStatusplatz::freigeben()
{
    if (!zurueckgehalten_)
        return;
    zurueckgehalten_ = false;
    zeichnen();
}

void LinuxStatusplatz::setzeSymbol(const QIcon& vorlage)
{
    vorlage_ = vorlage;
    zeichnen();
}

void LinuxStatusplatz::setzeTooltip(const QString& text)
{
    icon_.setToolTip(text);
}

void LinuxStatusplatz::beimKlick(std::function<void(Klick)> handler)
{
    klick_ = std::move(handler);
}

QIcon LinuxStatusplatz::icon() const
{
    return icon_.icon();
}

bool LinuxStatusplatz::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::Show && objekt->objectName() == xembedFenster) {
        // A StatusNotifierItem is named after the application ("kistenweg"); the window
        // Qt docks into an XEmbed tray, made anew for every tray, gets the same name.
        if (auto* fenster = qobject_cast<QWidget*>(objekt))
            fenster->setAccessibleName(QStringLiteral("kistenweg"));
    }
    return QObject::eventFilter(objekt, ereignis);
}

void LinuxStatusplatz::zeichnen()
{
    if (vorlage_.isNull()) {
        icon_.setIcon(QIcon());
        return;
    }
    icon_.setIcon(QIcon(new Zweifarbig(vorlage_)));
    // Shown from the first symbol on; image mode sets none and so never shows up in a
    // tray. Without a tray too where one can still come: on X11 Qt docks a visible icon
    // as soon as a tray appears. Elsewhere (offscreen, Wayland without a watcher) none
    // can, and showing would only print Qt's complaint.
    if (zurueckgehalten_)
        return;
    if (QSystemTrayIcon::isSystemTrayAvailable() || QGuiApplication::platformName() == QLatin1String("xcb"))
        icon_.show();
}
