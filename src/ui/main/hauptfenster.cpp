#include "ui/main/hauptfenster.h"

#include "assessment/startpruefung.h"
#include "cloud/zentrale.h"
#include "core/einstellungen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>

Hauptfenster::Hauptfenster(Konto konto_, Zentrale& zentrale_, Einstellungen& einst_, std::optional<QString> bild,
                           Steuerungszugang* steuerung_, Plattform plattform_, QObject* eltern)
    : QObject(eltern),
      beenden([] { QCoreApplication::quit(); }),
      konto(std::move(konto_)),
      zentrale(zentrale_),
      einst(einst_),
      bildPfad(std::move(bild)),
      steuerung(steuerung_),
      plattform(plattform_),
      ladeBeginn(plattform_.uhr.jetzt())
{
    fenster_ = new QMainWindow;
    fenster_->setWindowTitle(QStringLiteral("kistenweg"));
    fenster_->installEventFilter(this);
}

Hauptfenster::~Hauptfenster()
{
    delete fenster_;
}

bool Hauptfenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    return QObject::eventFilter(objekt, ereignis);
}
