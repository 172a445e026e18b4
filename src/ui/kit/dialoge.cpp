#include "ui/kit/dialoge.h"

#include <QLabel>
#include <QMessageBox>

namespace Dialoge {

namespace {

struct Zustand {
    bool test = false;
    QList<Meldung> gezeigt;
};

Zustand& zustand()
{
    static Zustand z;
    return z;
}

// Test mode keeps the alert instead of showing it.
void melden(QMessageBox::Icon art, const QString& fenstertitel, const QString& meldung, const QString& info,
            QWidget* eltern)
{
    if (zustand().test) {
        zustand().gezeigt.append({meldung, info});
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

} // namespace

void hinweis(QWidget* eltern, const QString& meldung, const QString& info)
{
    melden(QMessageBox::Warning, QStringLiteral("kistenweg"), meldung, info, eltern);
}

void ueber(QWidget* eltern, const QString& titel, const QString& text)
{
    melden(QMessageBox::Information, titel, titel, text, eltern);
}

void testModus(bool an) { zustand().test = an; }

QList<Meldung> gezeigt() { return zustand().gezeigt; }

void zuruecksetzen() { zustand().gezeigt.clear(); }

} // namespace Dialoge
