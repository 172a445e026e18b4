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

// Test mode keeps the alert instead of showing it; returns whether it did.
bool aufzeichnen(const QString& meldung, const QString& info)
{
    if (!zustand().test)
        return false;
    zustand().gezeigt.append({meldung, info});
    return true;
}

void zeigen(QMessageBox& box, QWidget* eltern)
{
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
    if (aufzeichnen(meldung, info))
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("kistenweg"), meldung, QMessageBox::Ok, eltern);
    box.setInformativeText(info);
    box.setDefaultButton(QMessageBox::Ok);
    zeigen(box, eltern);
}

void ueber(QWidget* eltern, const QString& titel, const QString& text)
{
    if (aufzeichnen(titel, text))
        return;
    QMessageBox box(QMessageBox::Information, titel, titel, QMessageBox::Ok, eltern);
    box.setInformativeText(text);
    box.setDefaultButton(QMessageBox::Ok);
    zeigen(box, eltern);
}

void testModus(bool an) { zustand().test = an; }

QList<Meldung> gezeigt() { return zustand().gezeigt; }

void zuruecksetzen() { zustand().gezeigt.clear(); }

} // namespace Dialoge
