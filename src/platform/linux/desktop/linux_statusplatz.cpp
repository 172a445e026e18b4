#include "platform/linux/desktop/linux_statusplatz.h"

#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPalette>

namespace {

// A tray shows its icons on the panel, which the theme draws in its window colours: the
// theme's text colour is light on a dark panel and dark on a light one, as a template
// image follows the menu bar.
QColor textfarbe()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

// A template in one colour: every image a tray asks for is the template's own image of
// that size, its colour replaced where it covers. Taken when asked, so each size stays
// drawn for itself rather than scaled from another.
class Einfarbig final : public QIconEngine {
public:
    Einfarbig(QIcon vorlage, QColor farbe) : vorlage_(std::move(vorlage)), farbe_(farbe) {}

    void paint(QPainter* maler, const QRect& rahmen, QIcon::Mode modus, QIcon::State zustand) override
    {
        const qreal dpr = maler->device()->devicePixelRatioF();
        maler->drawPixmap(rahmen, scaledPixmap(rahmen.size() * dpr, modus, zustand, dpr));
    }
    QPixmap pixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override
    {
        return scaledPixmap(groesse, modus, zustand, 1.0);
    }
    // `groesse` counts device pixels.
    QPixmap scaledPixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand, qreal dpr) override
    {
        QPixmap bild = vorlage_.pixmap(groesse / dpr, dpr, modus, zustand);
        if (!bild.isNull()) {
            QPainter maler(&bild);
            maler.setCompositionMode(QPainter::CompositionMode_SourceIn);
            maler.fillRect(bild.rect(), farbe_);
        }
        return bild;
    }
    QSize actualSize(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override
    {
        return vorlage_.actualSize(groesse, modus, zustand);
    }
    QList<QSize> availableSizes(QIcon::Mode modus, QIcon::State zustand) override
    {
        return vorlage_.availableSizes(modus, zustand);
    }
    bool isNull() override { return vorlage_.isNull(); }
    QIconEngine* clone() const override { return new Einfarbig(vorlage_, farbe_); }

private:
    QIcon vorlage_;
    QColor farbe_;
};

// The object name of the window Qt docks into an XEmbed tray.
const QString xembedFenster = QStringLiteral("QSystemTrayIconSys");

}  // namespace

LinuxStatusplatz::LinuxStatusplatz()
{
    // The application hears of every palette change, also the one a theme change brings.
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
    return QSystemTrayIcon::isSystemTrayAvailable();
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

QIcon LinuxStatusplatz::icon() const
{
    return icon_.icon();
}

bool LinuxStatusplatz::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::ApplicationPaletteChange && objekt == qApp) {
        zeichnen();
    } else if (ereignis->type() == QEvent::Show && objekt->objectName() == xembedFenster) {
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
    QIcon bild(new Einfarbig(vorlage_, textfarbe()));
    bild.setIsMask(true);
    icon_.setIcon(bild);
    // Shown from the first symbol on; image mode sets none and so never shows up in a
    // tray. Without a tray too where one can still come: on X11 Qt docks a visible icon
    // as soon as a tray appears. Elsewhere (offscreen, Wayland without a watcher) none
    // can, and showing would only print Qt's complaint.
    if (QSystemTrayIcon::isSystemTrayAvailable() || QGuiApplication::platformName() == QLatin1String("xcb"))
        icon_.show();
}
