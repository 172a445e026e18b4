#include "ui/kit/dialoge.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <cstdio>

namespace Dialoge {

namespace {

struct Zustand {
    bool test = false;
    bool stderrStattFenster = false;
    QList<Meldung> gezeigt;
};

Zustand& zustand()
{
    static Zustand z;
    return z;
}

// The desktop theme's icon for the alert, sharp at the box's pixel ratio; Qt's own where
// the theme has none.
QPixmap symbol(QMessageBox::Icon art, const QWidget& box)
{
    const bool warnung = art == QMessageBox::Warning;
    const QIcon eigenes = box.style()->standardIcon(
        warnung ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation, nullptr, &box);
    const QIcon thema =
        QIcon::fromTheme(warnung ? QStringLiteral("dialog-warning") : QStringLiteral("dialog-information"), eigenes);
    const int groesse = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    return thema.pixmap(QSize(groesse, groesse), box.devicePixelRatioF());
}

// A short alert makes a narrow box whose title bar cuts its title ("kistenwe…"): the
// box is at least as wide as the title in a bold face beside the title bar's icon and
// buttons.
void platzFuerDenTitel(QMessageBox& box)
{
    auto* raster = qobject_cast<QGridLayout*>(box.layout());
    if (!raster)
        return;
    QFont titelschrift = box.font();
    titelschrift.setBold(true);
    const int breite = QFontMetrics(titelschrift).horizontalAdvance(box.windowTitle())
                       + 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    raster->addItem(new QSpacerItem(breite, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), raster->rowCount(), 0, 1,
                    raster->columnCount());
}

// Test mode keeps the alert instead of showing it; without a screen its two texts go to
// stderr, one line each.
void melden(QMessageBox::Icon art, const QString& fenstertitel, const QString& meldung, const QString& info,
            QWidget* eltern)
{
    if (zustand().test) {
        zustand().gezeigt.append({meldung, info});
        return;
    }
    if (zustand().stderrStattFenster) {
        const QString zeilen = QStringLiteral("kistenweg: ") + meldung + QStringLiteral("\nkistenweg: ") + info + u'\n';
        std::fputs(zeilen.toLocal8Bit().constData(), stderr);
        return;
    }
    QMessageBox box(art, fenstertitel, meldung, QMessageBox::Ok, eltern);
    box.setIconPixmap(symbol(art, box));
    box.setInformativeText(info);
    platzFuerDenTitel(box);
    box.setDefaultButton(QMessageBox::Ok);
    // Messages carry texts from outside (error descriptions, Cloud answers); the box would read
    // its informative text as markup otherwise.
    for (auto* label : box.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            label->setTextFormat(Qt::PlainText);
    if (eltern)
        box.setWindowModality(Qt::WindowModal);
    box.exec();
}

}  // namespace

void hinweis(QWidget* eltern, const QString& meldung, const QString& info)
{
    melden(QMessageBox::Warning, QStringLiteral("kistenweg"), meldung, info, eltern);
}

void ueber(QWidget* eltern, const QString& titel, const QString& text)
{
    melden(QMessageBox::Information, titel, titel, text, eltern);
}

void testModus(bool an)
{
    zustand().test = an;
}

void ohneBildschirm(bool an)
{
    zustand().stderrStattFenster = an;
}

QList<Meldung> gezeigt()
{
    return zustand().gezeigt;
}

void zuruecksetzen()
{
    zustand().gezeigt.clear();
}

}  // namespace Dialoge
