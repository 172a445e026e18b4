#include "ui/main/hauptfenster.h"

#include "assessment/startpruefung.h"
#include "assessment/update.h"
#include "cloud/zentrale.h"
#include "core/einstellungen.h"
#include "core/format.h"
#include "core/json.h"
#include "core/konstanten.h"
#include "core/protokoll.h"
#include "platform/system.h"
#include "ui/kit/bausteine.h"
#include "ui/kit/dialoge.h"
#include "ui/kit/farbe.h"
#include "ui/kit/grund.h"
#include "ui/kit/karte.h"
#include "ui/kit/pille.h"
#include "ui/kit/rad.h"
#include "ui/kit/symbol.h"
#include "ui/settings/einstellungen_fenster.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace {

const QString laeuftTitel = QStringLiteral("rekordbox läuft");
const QString laeuftDetail = QStringLiteral("Nach dem Beenden überträgt kistenweg deine Änderungen automatisch.");
const QString trenner = QStringLiteral("   ·   ");

// How one status word is drawn in the status card.
struct Aussehen {
    std::optional<Symbol> symbol;
    Farbe tint;
    Farbe fuellung;
    Farbe titel;
};

Aussehen aussehenFuer(const QString& art)
{
    const Farbe neutral = Farbe::system(Systemfarbe::Steuerhintergrund);
    const Farbe beschriftung = Farbe::system(Systemfarbe::Beschriftung);
    if (art == QLatin1String("gut"))
        return {Symbol::KreisHaken, Farbe::system(Systemfarbe::Gruen), Farbe::gutWeich(), Farbe::gut()};
    if (art == QLatin1String("warn"))
        return {Symbol::KreisAusruf, Farbe::system(Systemfarbe::Orange), Farbe::warnWeich(), Farbe::warn()};
    if (art == QLatin1String("krit"))
        return {Symbol::AchteckAusruf, Farbe::system(Systemfarbe::Rot), Farbe::kritWeich(), Farbe::krit()};
    if (art == QLatin1String("aus"))
        return {Symbol::KreisPlay, Farbe::system(Systemfarbe::Akzent), neutral, beschriftung};
    return {std::nullopt, beschriftung, neutral, beschriftung};
}

Farbe zweitfarbe()
{
    return Farbe::system(Systemfarbe::Zweitbeschriftung);
}

}  // namespace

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
    pille = new Pille;
    karteStatus = new Karte;
    bildZeichen = new Symbolbild;
    rad = new Rad;
    lblTitel = beschriftung(QString(), 17, QFont::DemiBold);
    lblDetail = beschriftung(QString(), 12, QFont::Normal, zweitfarbe(), 360);
    // The lines under the numbers wrap at the card's inner width rather than lose
    // their end when a wide font or a long value does not fit on one line.
    constexpr int zeilenBreite = 520 - 40 - 36;
    lblZeile1 = beschriftung(QString(), 11.5, QFont::Normal, Farbe::system(Systemfarbe::Beschriftung), zeilenBreite);
    lblZeile2 = beschriftung(QString(), 11.5, QFont::Normal, zweitfarbe(), zeilenBreite);
    knStart = new QPushButton(QStringLiteral("rekordbox starten"));
    lblCountdown = beschriftung(QString(), 12.5);
    karteUpdate = new Karte;
    lblUpdate = beschriftung(QString(), 13.5, QFont::DemiBold, Farbe::system(Systemfarbe::Verweis));

    fenster_ = new QMainWindow;
    fenster_->setWindowTitle(QStringLiteral("kistenweg"));
    fenster_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                             | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    fenster_->installEventFilter(this);
    aufbauen();
}

Hauptfenster::~Hauptfenster()
{
    delete fenster_;
}

void Hauptfenster::aufbauen()
{
    // Header: the name, the account and the operating-mode pill.
    auto* titelblock = stapel({beschriftung(QStringLiteral("kistenweg"), 26, QFont::Bold),
                               beschriftung(QStringLiteral("rekordbox-Bibliothek · ") + konto.name, 12.5,
                                            QFont::Normal, zweitfarbe())},
                              Qt::Vertical, 2, Qt::AlignLeft);
    auto* kopf = stapel({titelblock, nullptr, pille}, Qt::Horizontal, 8, Qt::AlignTop);

    // The spinner lies centred on the symbol's place.
    auto* symbolkasten = new QWidget;
    symbolkasten->setFixedSize(48, 48);
    auto* kastenordnung = new QGridLayout(symbolkasten);
    kastenordnung->setContentsMargins(0, 0, 0, 0);
    kastenordnung->addWidget(bildZeichen, 0, 0);
    kastenordnung->addWidget(rad, 0, 0, Qt::AlignCenter);
    // The block is as wide as the detail's wrap width: a layout figures a label's height
    // for the width of its cell, ignoring the label's maximum width.
    auto* textblock = stapel({lblTitel, lblDetail}, Qt::Vertical, 4);
    textblock->setMaximumWidth(lblDetail->maximumWidth());
    karteStatus->einsetzen(stapel({symbolkasten, textblock}, Qt::Horizontal, 16, Qt::AlignVCenter), 18, 16);
    karteStatus->setMinimumHeight(96);

    const QStringList unterschriften = {QStringLiteral("Titel"), QStringLiteral("Playlisten"),
                                        QStringLiteral("Hot Cues"), QStringLiteral("Musik")};
    QList<QWidget*> spalten;
    for (const QString& unterschrift : unterschriften) {
        QLabel* wert = beschriftung(QStringLiteral("–"), 22, QFont::DemiBold);
        wert->setAlignment(Qt::AlignHCenter);
        QLabel* zeile = beschriftung(unterschrift, 11, QFont::Normal, zweitfarbe());
        zeile->setAlignment(Qt::AlignHCenter);
        zahlen.append(wert);
        QWidget* spalte = stapel({wert, zeile}, Qt::Vertical, 2, Qt::AlignHCenter);
        // Ignoring the text widths lets the equal stretch alone decide: four equal columns.
        spalte->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        spalten.append(spalte);
    }
    QWidget* zahlenreihe = stapel(spalten, Qt::Horizontal, 4);
    for (int i = 0; i < spalten.size(); ++i)
        stapelLayout(zahlenreihe)->setStretch(i, 1);
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Plain);
    linie->setForegroundRole(QPalette::Mid);
    auto* zahlenKarte = new Karte;
    zahlenKarte->einsetzen(stapel({zahlenreihe, linie, lblZeile1, lblZeile2}, Qt::Vertical, 8), 18, 16);

    knStart->setFont(schrift(15, QFont::DemiBold));
    knStart->setMinimumHeight(32);
    connect(knStart, &QPushButton::clicked, this, [this] { startGedrueckt(); });
    // Return starts rekordbox, as the default button of the window.
    for (const auto taste : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* kurz = new QShortcut(QKeySequence(taste), fenster_);
        connect(kurz, &QShortcut::activated, knStart, [this] {
            if (knStart->isEnabled())
                knStart->click();
        });
    }
    knCountdown = verweis(QString(), this, [this] { countdownVerweis(); });
    knCountdown->hide();
    QWidget* countdownReihe = stapel({lblCountdown, knCountdown}, Qt::Horizontal, 6, Qt::AlignVCenter);
    countdownReihe->setFixedHeight(18);
    cbAuto = new QCheckBox(QStringLiteral(
        "rekordbox beim Öffnen automatisch starten\n(5 Sekunden, nachdem der Abgleich fertig ist)"));
    cbAuto->setChecked(einst.autostart);
    connect(cbAuto, &QCheckBox::clicked, this, [this] { autoGeaendert(); });
    QWidget* startStapel = stapel({knStart, countdownReihe, cbAuto}, Qt::Vertical, 10);
    stapelLayout(startStapel)->setAlignment(countdownReihe, Qt::AlignHCenter);
    stapelLayout(startStapel)->setAlignment(cbAuto, Qt::AlignLeft);
    auto* startKarte = new Karte;
    startKarte->einsetzen(startStapel, 18, 16);

    QPushButton* lnkEinstellungen = verweis(QStringLiteral("Einstellungen …"), this, [this] { einstellungenOeffnen(); });
    lnkAbgleich = verweis(QStringLiteral("Jetzt abgleichen"), this, [this] { jetztAbgleichen(); });
    QWidget* verweise =
        stapel({lnkEinstellungen, lnkAbgleich, nullptr,
                beschriftung(QStringLiteral("Version ") + VERSION, 11, QFont::Normal, zweitfarbe())},
               Qt::Horizontal, 18, Qt::AlignVCenter);

    // Hidden until a version is offered; the window then grows by it.
    auto* knHerunterladen = new QPushButton(QStringLiteral("Herunterladen"));
    connect(knHerunterladen, &QPushButton::clicked, this, [this] { updateGedrueckt(); });
    karteUpdate->setzeFuellung(Farbe::system(Systemfarbe::Akzent, 0.13));
    karteUpdate->einsetzen(stapel({lblUpdate, nullptr, knHerunterladen}, Qt::Horizontal, 10, Qt::AlignVCenter), 16,
                           10);
    karteUpdate->hide();

    ganz = stapel({kopf, karteUpdate, karteStatus, zahlenKarte, startKarte, verweise}, Qt::Vertical, 14);
    stapelLayout(ganz)->setContentsMargins(20, 18, 20, 16);
    ganz->setFixedWidth(520);

    auto* grund = new Grund;
    auto* grundordnung = new QVBoxLayout(grund);
    grundordnung->setContentsMargins(0, 0, 0, 0);
    grundordnung->addWidget(ganz);
    fenster_->setCentralWidget(grund);
    // The window always has exactly the size its content asks for, so it cannot be
    // resized and grows by the update card when that appears.
    fenster_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    fenster_->layout()->activate();
    if (QScreen* schirm = QGuiApplication::primaryScreen()) {
        QRect lage = fenster_->frameGeometry();
        lage.moveCenter(schirm->availableGeometry().center());
        fenster_->move(lage.topLeft());
    }

    zeige(QStringLiteral("laden"), QStringLiteral("Verbinde mit der Cloud …"), QStringLiteral("Einen Moment"));
}

// ---- flow ----

void Hauptfenster::vorzeigen()
{
    fenster_->show();
    fenster_->raise();
    fenster_->activateWindow();
    installationen = Rekordbox::installationen();
    startKnopfAktualisieren();
}

void Hauptfenster::oeffnen(bool abgleichen_)
{
    plattform.system.zubehoer(false);
    vorzeigen();
    if (Rekordbox::laeuft(plattform.system))
        rekordboxLaeuftAnzeigen();
    else if (abgleichen_)
        abgleichen(QStringLiteral("vorstart"), true);
}

void Hauptfenster::starten()
{
    vorzeigen();
    abgleichen(QStringLiteral("hand"), false, [this] { bildAusgeben(); });
}

void Hauptfenster::abgleichen(const QString& anlass, bool autostartErlaubt, std::function<void()> fertig)
{
    if (beschaeftigt) {
        if (fertig)
            fertig();
        return;
    }
    beschaeftigt = true;
    countdownStopp();
    lnkAbgleich->setEnabled(false);
    if (Rekordbox::laeuft(plattform.system)) {
        rekordboxLaeuftAnzeigen();
        beschaeftigt = false;
        lnkAbgleich->setEnabled(true);
        if (fertig)
            fertig();
        return;
    }
    zeige(QStringLiteral("laden"),
          anlass == QLatin1String("nachher") ? QStringLiteral("Änderungen werden übertragen …")
                                             : QStringLiteral("Bibliothek wird abgeglichen …"),
          QStringLiteral("kistenweg vergleicht diesen Mac mit der Cloud"));

    auto weiter = [autostartErlaubt, fertig = std::move(fertig)](Hauptfenster& h, const Bewertung& b) {
        h.ergebnis(b, autostartErlaubt, fertig);
    };
    if (steuerung) {
        // The result may come back after this window is gone; it is then dropped.
        steuerung->abgleich(anlass, [selbst = QPointer<Hauptfenster>(this), weiter](const Bewertung& b) {
            if (selbst)
                weiter(*selbst, b);
        });
        return;
    }
    imHintergrundFuer(plattform.uhr, Vorrang::Benutzer, this,
                      [&z = zentrale, anlass] { return bewerten(z, anlass); }, weiter);
}

void Hauptfenster::ergebnis(const Bewertung& b, bool autostartErlaubt, const std::function<void()>& fertig)
{
    anzeigen(b);
    startKnopfAktualisieren();
    beschaeftigt = false;
    lnkAbgleich->setEnabled(true);
    if (autostartErlaubt && einst.autostart && b.startbar && !Rekordbox::laeuft(plattform.system) && gewaehlt())
        countdownStart(QStringLiteral("start"), 5);
    if (fertig)
        fertig();
}

void Hauptfenster::jetztAbgleichen()
{
    abgleichen(QStringLiteral("hand"), false);
}

void Hauptfenster::countdownStart(const QString& art, int sekunden)
{
    countdownArt = art;
    rest = sekunden;
    countdownText();
    uhr = plattform.uhr.wiederholen(this, 1.0, [this] { uhrTick(); });
}

void Hauptfenster::countdownText()
{
    lblCountdown->setText(QStringLiteral("rekordbox startet in ") + QString::number(rest) + QStringLiteral(" s  ·"));
    knCountdown->setText(QStringLiteral("Abbrechen"));
    knCountdown->show();
}

void Hauptfenster::uhrTick()
{
    rest -= 1;
    if (rest < 1) {
        const std::optional<QString> art = countdownArt;
        countdownStopp();
        if (art == QLatin1String("start"))
            rekordboxStarten();
        return;
    }
    countdownText();
}

void Hauptfenster::countdownStopp()
{
    uhr.reset();
    countdownArt.reset();
    lblCountdown->clear();
    knCountdown->hide();
}

void Hauptfenster::countdownVerweis()
{
    countdownStopp();
}

void Hauptfenster::autoGeaendert()
{
    einst.autostart = cbAuto->isChecked();
    einst.speichern();
    if (!einst.autostart && countdownArt == QLatin1String("start"))
        countdownStopp();
}

void Hauptfenster::startGedrueckt()
{
    rekordboxStarten();
}

void Hauptfenster::startKnopfAktualisieren()
{
    const std::optional<Installation> wahl = gewaehlt();
    if (!wahl) {
        knStart->setText(QStringLiteral("rekordbox nicht gefunden"));
        knStart->setEnabled(false);
    } else if (!Rekordbox::hauptLaeuft(plattform.system)) {
        knStart->setText(QStringLiteral("rekordbox ") + wahl->version + QStringLiteral(" starten"));
        knStart->setEnabled(true);
    } else {
        knStart->setText(laeuftTitel);
        knStart->setEnabled(false);
    }
}

void Hauptfenster::rekordboxLaeuftAnzeigen()
{
    countdownStopp();
    zeige(QStringLiteral("aus"), laeuftTitel, laeuftDetail);
    startKnopfAktualisieren();
}

std::optional<Installation> Hauptfenster::gewaehlt() const
{
    return Rekordbox::gewaehlt(installationen, einst);
}

void Hauptfenster::verstecken()
{
    countdownStopp();
    fenster_->hide();
    plattform.system.zubehoer(true);
}

void Hauptfenster::einstellungenOeffnen()
{
    countdownStopp();
    auto* blatt = new EinstellungenFenster(konto, zentrale, einst, installationen,
                                           letzte ? letzte->betrieb : QString(), plattform, fenster_);
    einstellungen = blatt;
    connect(blatt, &QDialog::finished, this, [this, blatt](int antwort) {
        if (antwort == 1) {
            cbAuto->setChecked(einst.autostart);
            startKnopfAktualisieren();
        }
        einstellungen.clear();
        blatt->deleteLater();
    });
    blatt->open();
    blatt->laden();
}

bool Hauptfenster::sollSchliessen()
{
    if (!steuerung || endgueltig)
        return true;
    verstecken();
    return false;
}

void Hauptfenster::wirdGeschlossen()
{
    if (!steuerung)
        beenden();
}

bool Hauptfenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == fenster_ && ereignis->type() == QEvent::Close) {
        if (!sollSchliessen()) {
            ereignis->ignore();
            return true;
        }
        wirdGeschlossen();
    }
    return QObject::eventFilter(objekt, ereignis);
}

// ---- result display ----

void Hauptfenster::zeige(const QString& art, const QString& titel, const QString& detail)
{
    const Aussehen aussehen = aussehenFuer(art);
    karteStatus->setzeFuellung(aussehen.fuellung);
    setzeFarbe(lblTitel, aussehen.titel);

    if (art != QLatin1String("laden")) {
        ladeUhr.reset();
        rad->anhalten();
        rad->hide();
        bildZeichen->setzen(aussehen.symbol, aussehen.tint, titel);
        bildZeichen->show();
    } else {
        bildZeichen->hide();
        rad->show();
        rad->starten();
        ladeText = detail;
        ladeBeginn = plattform.uhr.jetzt();
        ladeUhr = plattform.uhr.wiederholen(this, 1.0, [this] {
            const qint64 sekunden = ladeBeginn.msecsTo(plattform.uhr.jetzt()) / 1000;
            lblDetail->setText(ladeText + QStringLiteral("  (") + QString::number(sekunden) + QStringLiteral(" s)"));
        });
    }
    lblTitel->setText(titel);
    lblDetail->setText(detail);
}

void Hauptfenster::anzeigen(const Bewertung& b)
{
    letzte = b;
    if (b.neueVersion && b.updateAdresse)
        updateZeigen(*b.neueVersion, *b.updateAdresse);
    zeige(b.art, b.titel, b.detail);

    if (b.betrieb == QLatin1String("schatten"))
        pille->setzen(QStringLiteral("Probebetrieb"), Farbe::warn(), Farbe::warnWeich());
    else if (b.betrieb == QLatin1String("scharf"))
        pille->setzen(QStringLiteral("Aktiv"), Farbe::gut(), Farbe::gutWeich());

    const QJsonValue s = pfad(b.antwort, QStringLiteral("statistik"));
    if (!s.isUndefined() && !pfad(s, QStringLiteral("titel")).isUndefined()) {
        zahlen[0]->setText(fZahl(zahl(s, QStringLiteral("titel"))));
        zahlen[1]->setText(fZahl(zahl(s, QStringLiteral("playlisten"))));
        zahlen[2]->setText(fZahl(zahl(s, QStringLiteral("hot_cues"))));
        zahlen[3]->setText(fGB(zahl(s, QStringLiteral("dateigroesse"))));
        lblZeile1->setText(QStringLiteral("Analysiert: ") + fZahl(zahl(s, QStringLiteral("analysiert")))
                           + QStringLiteral(" Titel   ·   Analysedaten: ")
                           + fGB(zahl(s, QStringLiteral("analysegroesse"))) + trenner
                           + QStringLiteral("Frei auf dem Mac: ") + fGB(freiAufMac()));
        const QDateTime jetzt = plattform.uhr.jetzt();
        lblZeile2->setText(QStringLiteral("Stand der Cloud: ") + fZeit(text(s, QStringLiteral("stand")), jetzt)
                           + trenner + QStringLiteral("geprüft ") + fZeit(jetzt, jetzt));
    } else {
        lblZeile1->setText(QStringLiteral("Frei auf dem Mac: ") + fGB(freiAufMac()));
        lblZeile2->setText(QStringLiteral("Keine Verbindung zur Cloud – Zahlen folgen beim nächsten Abgleich."));
    }
}

void Hauptfenster::ergebnisAnzeigen(const Bewertung& b)
{
    anzeigen(b);
    startKnopfAktualisieren();
}

void Hauptfenster::ladenAnzeigen(const QString& titel)
{
    zeige(QStringLiteral("laden"), titel, QStringLiteral("kistenweg vergleicht diesen Mac mit der Cloud"));
}

void Hauptfenster::updateZeigen(const QString& version, const QString& adresse)
{
    updateAdresse = adresse;
    lblUpdate->setText(QStringLiteral("Neue Version ") + version + QStringLiteral(" verfügbar"));
    if (karteUpdate->isHidden()) {
        karteUpdate->show();
        fenster_->layout()->activate();
    }
}

void Hauptfenster::updateGedrueckt()
{
    if (updateAdresse)
        updateOeffnen(plattform.system, *updateAdresse);
}

// ---- launch ----

void Hauptfenster::rekordboxStarten()
{
    countdownStopp();
    if (beschaeftigt || !gewaehlt())
        return;
    if (Rekordbox::hauptLaeuft(plattform.system)) {
        rekordboxJetztStarten();
        return;
    }
    beschaeftigt = true;
    knStart->setEnabled(false);
    lnkAbgleich->setEnabled(false);
    zeige(QStringLiteral("laden"), QStringLiteral("Letzter Blick in die Cloud …"),
          QStringLiteral("kistenweg prüft, ob seit dem Abgleich etwas dazukam"));
    imHintergrundFuer(plattform.uhr, Vorrang::Benutzer, this, [&z = zentrale] { return startPruefen(z); },
                      [](Hauptfenster& h, const Startpruefung& p) { h.startpruefungDa(p); });
}

void Hauptfenster::startpruefungDa(const Startpruefung& p)
{
    beschaeftigt = false;
    lnkAbgleich->setEnabled(true);
    startKnopfAktualisieren();
    if (p.noetig) {
        startenNachAbgleich();
        return;
    }
    if (letzte)
        anzeigen(*letzte);
    if (p.hinweis && steuerung)
        steuerung->mitteilen(QStringLiteral("rekordbox startet"), *p.hinweis, std::nullopt);
    rekordboxJetztStarten();
}

void Hauptfenster::startenNachAbgleich()
{
    if (beschaeftigt)
        return;
    abgleichen(QStringLiteral("vorstart"), false, [this] {
        if (letzte && letzte->startbar && !Rekordbox::laeuft(plattform.system))
            rekordboxJetztStarten();
    });
}

void Hauptfenster::rekordboxJetztStarten()
{
    countdownStopp();
    const std::optional<Installation> wahl = gewaehlt();
    if (!wahl)
        return;
    if (!Rekordbox::hauptLaeuft(plattform.system)) {
        // The alert is modal: it waits for the main loop so that the log line, the
        // display and the hiding below come first.
        plattform.system.programmStarten(wahl->url, [selbst = QPointer<Hauptfenster>(this)](const QString& fehler) {
            if (fehler.isEmpty() || !selbst)
                return;
            selbst->plattform.uhr.aufHauptschlange(selbst, [selbst, fehler] {
                if (selbst)
                    Dialoge::hinweis(selbst->fenster_, QStringLiteral("rekordbox ließ sich nicht starten"), fehler);
            });
        });
        protokoll(QStringLiteral("rekordbox ") + wahl->version + QStringLiteral(" gestartet"));
    }
    zeige(QStringLiteral("aus"), laeuftTitel, laeuftDetail);
    startKnopfAktualisieren();
    knStart->setEnabled(false);
    knStart->setText(laeuftTitel);
    if (steuerung)
        verstecken();
    else
        fenster_->showMinimized();
}

// ---- image export ----

void Hauptfenster::bildAusgeben()
{
    if (!bildPfad)
        return;
    plattform.uhr.spaeter(this, 0.4, [this] {
        bildSpeichern(fenster_->centralWidget(), *bildPfad);
        beenden();
    });
}

bool Hauptfenster::bildSpeichern(QWidget* inhalt, const QString& pfad)
{
    if (!inhalt)
        return false;
    // grab() renders at the device pixel ratio of the widget's screen.
    const QPixmap bild = inhalt->grab();
    if (bild.isNull())
        return false;
    return bild.save(pfad, "PNG");
}
