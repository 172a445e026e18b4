#include "app/programm.h"

#include "cloud/zentrale.h"
#include "controller/leistenmenue.h"
#include "controller/steuerung.h"
#include "core/anmeldestart.h"
#include "core/einstellungen.h"
#include "core/konstanten.h"
#include "core/konto.h"
#include "core/protokoll.h"
#include "platform/system.h"
#include "platform/woerter.h"
#include "ui/kit/dialoge.h"
#include "ui/kit/symbol.h"
#include "ui/main/hauptfenster.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

Programm::Programm(Startoptionen optionen, Plattform plattform, QObject* eltern)
    : QObject(eltern),
      optionen_(std::move(optionen)),
      plattform_(plattform)
{}

Programm::~Programm()
{
    // A menu bar no window took is ours to delete; one inside a window goes with it.
    if (menue_ && !menue_->parent())
        delete menue_;
}

QMenuBar* Programm::fensterZubehoer()
{
    if (!menue_) {
        if (!optionen_.bild)
            QApplication::setWindowIcon(programmIcon());
        menueBauen();
        updateEinreihen();
    }
    return menue_;
}

// The offer of a new version is in the window's menu as well as in the tray's: not every
// desktop shows the tray's menu. The menu bar and the controller come in either order.
void Programm::updateEinreihen()
{
    if (appMenue_ && steuerung_)
        appMenue_->insertAction(nachUeber_, steuerung_->leiste().updatePunkt());
}

void Programm::menueBauen()
{
    menue_ = new QMenuBar;

    // Qt::CTRL is the Command key on macOS; the roles put the items where that
    // platform expects them in the application menu.
    QMenu* app = menue_->addMenu(QStringLiteral("kistenweg"));
    QAction* ueber = app->addAction(QStringLiteral("Über kistenweg"), [] {
        Dialoge::ueber(QApplication::activeWindow(), QStringLiteral("kistenweg"), QStringLiteral("Version ") + VERSION);
    });
    ueber->setMenuRole(QAction::AboutRole);
    appMenue_ = app;
    nachUeber_ = app->addSeparator();
    // Where the desktop hides no application as a whole, the window menu's entries do.
    if (Woerter::ausblendenImMenue()) {
        app->addAction(QStringLiteral("kistenweg ausblenden"), QKeySequence(Qt::CTRL | Qt::Key_H), [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    w->hide();
        });
        app->addSeparator();
    }
    QAction* ende =
        app->addAction(QStringLiteral("kistenweg beenden"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { beenden(); });
    ende->setMenuRole(QAction::QuitRole);

    QMenu* fenster = menue_->addMenu(QStringLiteral("Fenster"));
    fenster->addAction(Woerter::minimieren(), QKeySequence(Qt::CTRL | Qt::Key_M), [] {
        if (QWidget* w = QApplication::activeWindow())
            w->showMinimized();
    });
    fenster->addAction(QStringLiteral("Schließen"), QKeySequence(Qt::CTRL | Qt::Key_W), [] {
        if (QWidget* w = QApplication::activeWindow())
            w->close();
    });
}

void Programm::anlaufen()
{
    // Until a mode has started, closing a window (the account alert) must not end
    // the application with status 0 behind our back.
    QApplication::setQuitOnLastWindowClosed(false);

    const auto geladen = Konto::laden();
    if (const auto* fehler = std::get_if<Kontofehler>(&geladen)) {
        // The alert is a window as well.
        fensterZubehoer();
        // What went wrong, then who mends it and where, with the path on a line of its own
        // to be selected and copied.
        const QString schritt =
            fehler->fehlt ? QStringLiteral("Die Datei konto.json bekommst du von dem, der die Cloud betreut: leg sie "
                                           "hier ab und starte kistenweg neu:")
                          : QStringLiteral("Eine neue Datei konto.json bekommst du von dem, der die Cloud betreut: "
                                           "ersetze die Datei hier damit und starte kistenweg neu:");
        Dialoge::hinweis(nullptr,
                         QStringLiteral("kistenweg ist auf diesem ") + Woerter::rechner()
                             + QStringLiteral(" noch nicht eingerichtet."),
                         fehler->beschreibung + QStringLiteral("\n\n") + schritt + u'\n' + fehler->datei);
        plattform_.system.beenden(nichtEingerichtet);
        return;
    }
    const Konto& konto = std::get<Konto>(geladen);
    protokoll(QStringLiteral("gestartet (") + VERSION + QStringLiteral(", Gerät ") + konto.geraet
              + QStringLiteral(")"));
    Anmeldestart::nachziehen();

    if (optionen_.bild) {
        bildBetrieb(konto);
        return;
    }
    // With a controller closing the last window keeps the agent running in the tray.
    steuerung_ =
        std::make_unique<Steuerung>(konto, optionen_.hintergrund, plattform_, [this] { return fensterZubehoer(); });
    updateEinreihen();
}

void Programm::laeuftSchon()
{
    Dialoge::hinweis(
        nullptr, QStringLiteral("kistenweg läuft schon."),
        QStringLiteral("Von hier aus lässt sich sein Fenster nicht öffnen: ein Klick auf sein Symbol in der ")
            + Woerter::leiste() + QStringLiteral(" öffnet es."));
}

void Programm::wiederOeffnen()
{
    if (steuerung_)
        steuerung_->oeffnen(true);
}

void Programm::beenden()
{
    if (steuerung_)
        steuerung_->menueBeenden();
    else
        plattform_.system.beenden(0);
}

void Programm::bildBetrieb(const Konto& konto)
{
    einst_ = std::make_unique<Einstellungen>();
    bildFenster_ = std::make_unique<Hauptfenster>(konto, std::make_shared<Zentrale>(konto), *einst_, optionen_.bild,
                                                  nullptr, plattform_);
    bildFenster_->fenster()->setMenuBar(fensterZubehoer());
    // Without a controller the last window closing ends the application.
    QApplication::setQuitOnLastWindowClosed(true);
    bildFenster_->starten();
}
