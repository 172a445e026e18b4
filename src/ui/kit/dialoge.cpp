#include "ui/kit/dialoge.h"

#include <QLabel>
#include <QMessageBox>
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
    box.setInformativeText(info);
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
