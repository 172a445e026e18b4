#include "simulation.h"

#include "controller/leistenmenue.h"
#include "controller/steuerung.h"
#include "core/json.h"
#include "core/konstanten.h"
#include "desktop_attrappe.h"
#include "jsontext.h"
#include "platform/pools.h"
#include "protokollzeilen.h"
#include "regelwerk.h"
#include "system_attrappe.h"
#include "test_uhr.h"
#include "testbundle.h"
#include "testserver.h"
#include "ui/kit/dialoge.h"
#include "ui/main/hauptfenster.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

namespace {

constexpr qint64 sekunde = 1000;
constexpr qint64 minute = 60 * sekunde;
constexpr qint64 stunde = 60 * minute;
constexpr qint64 tag = 24 * stunde;

// Durations drawn from the seed alone, the same on every run.
class Zufall {
public:
    explicit Zufall(quint64 saat) : erzeuger_(saat) {}

    qint64 zwischen(qint64 von, qint64 bis) { return von + qint64(erzeuger_() % quint64(bis - von + 1)); }
    bool chance(double p) { return double(erzeuger_() >> 11) * 0x1.0p-53 < p; }
    // Exponentially distributed around `mittel`, at least `mindestens`.
    qint64 ungefaehr(qint64 mittel, qint64 mindestens)
    {
        const double u = double(erzeuger_() >> 11) * 0x1.0p-53;
        return std::max(mindestens, qint64(-double(mittel) * std::log1p(-u)));
    }
    // A duration in milliseconds: one of the ranges, drawn by its weight, then a
    // whole number of seconds within it.
    struct Bereich {
        double gewicht;
        qint64 von;
        qint64 bis;
    };
    qint64 dauer(const std::vector<Bereich>& bereiche)
    {
        std::vector<double> gewichte;
        for (const Bereich& b : bereiche)
            gewichte.push_back(b.gewicht);
        const Bereich& b = bereiche[size_t(gewichtet(gewichte))];
        return zwischen(b.von / 1000, b.bis / 1000) * 1000;
    }
    // An index into `gewichte`, drawn by weight.
    int gewichtet(const std::vector<double>& gewichte)
    {
        double summe = 0;
        for (double g : gewichte)
            summe += g;
        double wurf = double(erzeuger_() >> 11) * 0x1.0p-53 * summe;
        for (int i = 0; i < int(gewichte.size()); ++i) {
            if (wurf < gewichte[i])
                return i;
            wurf -= gewichte[i];
        }
        return int(gewichte.size()) - 1;
    }

private:
    std::mt19937_64 erzeuger_;
};

// The Cloud's side, shared with the server's threads: every sync is held until the
// simulation lets it go at its simulated end, with the answer chosen on arrival.
struct Wolke {
    struct Abgleich {
        QString anlass;
        bool losgelassen = false;
        bool trennen = false;  // the connection breaks: offline
        std::string koerper;
    };

    std::mutex sperre;
    std::condition_variable frei;
    std::vector<Abgleich> abgleiche;  // in order of arrival
    int gehalten = 0;  // arrived and not let go
    bool offline = false;
    bool ausstehend = false;
    bool schluss = false;
};

void trennen(httplib::Response& r)
{
    // A content provider that gives up breaks the connection after the headers.
    r.set_content_provider(1, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
}

enum class Laune { Gut, Beschaeftigt, Offline, Angehalten, Gestoert };

enum class Aktion {
    MenueAbgleichen,
    MenueOeffnen,
    MenueRekordbox,
    Anfrage,
    Minimieren,
    Wiederherstellen,
    Schliessen,
    FensterAbgleichen,
    Startknopf,
    MenueUpdate,
};

class Simulation {
public:
    Simulation(quint64 saat, int tage);
    ~Simulation();
    Simulationsbericht lauf();

private:
    enum class Art { Oeffnen, Beenden, AgentEnde, Gestartet, Blick, Schlaf, Wolkenwechsel, Nutzer, Loslassen };
    struct Ereignis {
        Art art;
        qint64 wert = 0;  // a generation, a sync's number or an Aktion
    };

    qint64 jetzt() const { return beginn_.msecsTo(uhr_.jetzt()); }
    // World events fall on a quarter past the second, sync ends on three quarters: the
    // agent's timers, on whole seconds, never meet them at the same instant.
    void planen(qint64 wann, Art art, qint64 wert = 0, qint64 versatz = 250);
    void vorspulen(qint64 bis);
    void anwenden(const Ereignis& e);
    void beruhigen();
    void beobachten();
    void angekommen(int nummer, const QString& anlass);

    void blickPlanen(qint64 abgleichsende);
    // Opened for `dauer`, or for a session of the DJ's.
    void oeffnen(std::optional<qint64> dauer = std::nullopt);
    void beenden();
    void schlafen();
    void wolkeWechseln();
    void nutzerHandelt(Aktion aktion);
    void naechsteAktion();
    void prozesseSetzen();
    bool aufDemSchirm() const;
    QAction* punkt(const QString& text) const;

    quint64 saat_;
    int tage_;
    Zufall zufall_;
    QTemporaryDir programme_;
    QString bundle_;
    Testserver server_;
    std::shared_ptr<Wolke> wolke_ = std::make_shared<Wolke>();
    // In UTC: the clock is read at every step, and local time costs a time zone lookup each time.
    QDateTime beginn_{QDate(2026, 3, 2), QTime(9, 5), Qt::UTC};
    TestUhr uhr_{beginn_};
    SystemAttrappe system_;
    DesktopAttrappe desktop_;
    bool hintergrund_;
    Regelwerk modell_;
    std::unique_ptr<Steuerung> st_;

    std::multimap<qint64, Ereignis> plan_;
    bool ruhe_ = false;
    // The world.
    bool offen_ = false;
    bool agent_ = false;
    qint64 rbGeneration_ = 0;
    qint64 agentGeneration_ = 0;
    bool startGeplant_ = false;
    Laune laune_ = Laune::Gut;
    std::optional<int> angebot_;
    int version_ = 0;
    // What was seen of the agent already.
    size_t angekommen_ = 0;
    qsizetype gepostet_ = 0;
    qsizetype gestartet_ = 0;
    bool fensterZuletzt_ = false;
    std::map<int, Regelwerk::Ergebnis> ergebnisse_;
    QList<int> antworten_;
    int anfragen_ = 0;
    int blicke_ = 0;
    QStringList eigene_;  // breaches the model cannot see
};

Simulation::Simulation(quint64 saat, int tage)
    : saat_(saat),
      tage_(tage),
      zufall_(saat),
      hintergrund_(zufall_.chance(0.6)),
      modell_(beginn_, hintergrund_)
{
    qputenv("KISTENWEG_PROGRAMME", programme_.path().toUtf8());
    bundle_ = rekordboxInstallieren(programme_.path(), QStringLiteral("rekordbox 7"), QStringLiteral("7.1.3"));
    protokollLeeren();
    Dialoge::zuruecksetzen();
    QFile::remove(appOrdner() + QStringLiteral("einstellungen.json"));

    server_.antworte("GET", "/api/status", 200, "{}");
    server_.bei("GET", "/api/stand", [w = wolke_](const httplib::Request&, httplib::Response& r) {
        std::lock_guard lock(w->sperre);
        if (w->offline)
            trennen(r);
        else
            r.set_content(w->ausstehend ? R"({"ausstehend": "1"})" : "{}", "application/json");
    });
    server_.bei("POST", "/api/abgleich", [w = wolke_](const httplib::Request& anfrage, httplib::Response& r) {
        const QString anlass = text(jsonObjekt(anfrage.body.c_str()), QStringLiteral("anlass"));
        std::unique_lock lock(w->sperre);
        const size_t nummer = w->abgleiche.size();
        w->abgleiche.push_back({anlass, false, false, {}});
        ++w->gehalten;
        // Bounded, so a run that breaks off cannot hold the server's end.
        w->frei.wait_for(lock, std::chrono::seconds(60),
                         [&] { return w->abgleiche[nummer].losgelassen || w->schluss; });
        if (w->abgleiche[nummer].trennen)
            trennen(r);
        else
            r.set_content(w->abgleiche[nummer].koerper, "application/json");
    });
}

Simulation::~Simulation()
{
    {
        std::lock_guard lock(wolke_->sperre);
        wolke_->schluss = true;
    }
    wolke_->frei.notify_all();
    // The requests under way hold the controller's Cloud client.
    netzpool().waitForDone();
    nebenpool().waitForDone();
    QCoreApplication::processEvents();
    st_.reset();
    qunsetenv("KISTENWEG_PROGRAMME");
}

void Simulation::planen(qint64 wann, Art art, qint64 wert, qint64 versatz)
{
    qint64 t = (std::max(wann, jetzt()) / sekunde) * sekunde + versatz;
    if (t <= jetzt())
        t += sekunde;
    plan_.emplace(t, Ereignis{art, wert});
}

void Simulation::vorspulen(qint64 bis)
{
    // One task at a time: what it starts may plan an event before `bis`, and the time
    // stops there.
    for (;;) {
        const qint64 ziel = plan_.empty() ? bis : std::min(bis, plan_.begin()->first);
        if (uhr_.schritt(beginn_.addMSecs(ziel))) {
            beruhigen();
            beobachten();
            continue;
        }
        if (jetzt() < ziel)
            uhr_.vorspulen((double(ziel - jetzt()) + 0.5) / 1000.0);
        modell_.bis(jetzt());
        return;
    }
}

void Simulation::beruhigen()
{
    QElapsedTimer frist;
    frist.start();
    for (;;) {
        // Work counts as done once its result was handed back here; what a hand-back
        // starts counts before it. Held syncs wait for their simulated end.
        QCoreApplication::processEvents();
        int gehalten = 0;
        {
            std::lock_guard lock(wolke_->sperre);
            gehalten = wolke_->gehalten;
        }
        const int unterwegs = uhr_.unterwegs();
        if (unterwegs == gehalten)
            return;
        if (frist.elapsed() > 30'000) {
            eigene_ << QStringLiteral("die Arbeit im Hintergrund kommt nicht zur Ruhe");
            return;
        }
        if (unterwegs != gehalten)
            QThread::usleep(100);
    }
}

void Simulation::beobachten()
{
    modell_.bis(jetzt());
    for (;;) {
        QString anlass;
        {
            std::lock_guard lock(wolke_->sperre);
            if (angekommen_ >= wolke_->abgleiche.size())
                break;
            anlass = wolke_->abgleiche[angekommen_].anlass;
        }
        angekommen(int(angekommen_++), anlass);
    }
    const auto& gepostet = desktop_.mitteilungen.gepostet;
    for (; gepostet_ < gepostet.size(); ++gepostet_)
        modell_.mitteilung(gepostet[gepostet_].titel);
    for (int nummer : std::exchange(antworten_, {}))
        modell_.geantwortet(nummer);
    const bool sichtbar = aufDemSchirm();
    if (sichtbar != fensterZuletzt_) {
        fensterZuletzt_ = sichtbar;
        modell_.fenster(sichtbar);
    }
    // A launch opens rekordbox a few seconds later.
    if (system_.gestartet.size() > gestartet_) {
        gestartet_ = system_.gestartet.size();
        if (!offen_ && !startGeplant_) {
            startGeplant_ = true;
            planen(jetzt() + zufall_.zwischen(2, 8) * sekunde, Art::Gestartet);
        }
    }
}

// The Cloud answers as its mood is when the sync arrives; the sync takes a while.
void Simulation::angekommen(int nummer, const QString& anlass)
{
    modell_.begonnen(anlass);
    Regelwerk::Ergebnis e;
    std::string koerper;
    bool trennt = false;
    if (laune_ == Laune::Offline) {
        trennt = true;
        e = {QString(), QStringLiteral("Nicht abgeglichen"), true, std::nullopt};
    } else {
        struct Zustand {
            const char* zustand;
            const char* art;
            const char* titel;
        };
        Zustand z{"aktuell", "gut", "Bibliothek ist abgeglichen"};
        if (laune_ == Laune::Gut && offen_)
            z = {"rekordbox_offen", "aus", "rekordbox läuft"};
        else if (laune_ == Laune::Beschaeftigt)
            z = {"laeuft_schon", "warn", "Cloud ist beschäftigt"};
        else if (laune_ == Laune::Angehalten)
            z = {"angehalten", "krit", "Abgleich angehalten"};
        else if (laune_ == Laune::Gestoert)
            z = {"fehler", "krit", "Abgleich gestört"};
        koerper = std::string(R"({"ergebnis": {"zustand": ")") + z.zustand + R"(", "fehler": "Platte voll"})";
        e = {QString::fromUtf8(z.art), QString::fromUtf8(z.titel), false, std::nullopt};
        if (angebot_) {
            const std::string version = "2." + std::to_string(*angebot_);
            koerper += R"(, "app": {"version": ")" + version + R"(", "url": "https://example.org/kistenweg-)" + version
                       + R"(.pkg"})";
            e.version = QString::fromStdString(version);
        }
        koerper += "}";
    }
    {
        std::lock_guard lock(wolke_->sperre);
        wolke_->abgleiche[size_t(nummer)].trennen = trennt;
        wolke_->abgleiche[size_t(nummer)].koerper = koerper;
    }
    ergebnisse_[nummer] = e;
    // The DJ often quits during a sync that takes long, up to its whole time limit; it
    // then ends after saving has.
    const bool zuWaehrenddessen = offen_ && !ruhe_ && zufall_.chance(0.5);
    const std::vector<Zufall::Bereich> dauern =
        zuWaehrenddessen
            ? std::vector<Zufall::Bereich>{{0.9, 61 * sekunde, 479 * sekunde}, {0.1, 480 * sekunde, 480 * sekunde}}
            : std::vector<Zufall::Bereich>{{0.35, 0, 2 * sekunde},
                                           {0.45, 3 * sekunde, minute},
                                           {0.17, 61 * sekunde, 479 * sekunde},
                                           {0.03, 480 * sekunde, 480 * sekunde}};
    const qint64 ende = jetzt() + zufall_.dauer(dauern);
    planen(ende, Art::Loslassen, nummer, 750);
    if (zuWaehrenddessen)
        planen(jetzt() + zufall_.zwischen(0, 30) * sekunde, Art::Beenden, rbGeneration_);
    else if (!ruhe_ && zufall_.chance(0.2))
        blickPlanen(ende);
}

void Simulation::blickPlanen(qint64 abgleichsende)
{
    // rekordbox for a second or two around a sync's end, a launch that fails at once: the
    // watch, looking every 3 s, sees some of these and misses others.
    planen(abgleichsende + zufall_.zwischen(-1, 1) * sekunde, Art::Blick);
}

void Simulation::prozesseSetzen()
{
    system_.orte = offen_ ? QStringList{bundle_} : QStringList{};
    system_.prozesse[QStringLiteral("rekordbox")] = offen_ ? 1 : 0;
    system_.prozesse[QStringLiteral("rekordboxAgent")] = agent_ ? 1 : 0;
    modell_.rekordbox(offen_, agent_);
}

void Simulation::oeffnen(std::optional<qint64> kurz)
{
    offen_ = true;
    agent_ = true;
    ++rbGeneration_;
    ++agentGeneration_;
    prozesseSetzen();
    if (ruhe_)
        return;
    if (kurz) {
        planen(jetzt() + *kurz, Art::Beenden, rbGeneration_);
        return;
    }
    const qint64 dauer =
        zufall_.dauer({{0.2, 10 * sekunde, 2 * minute}, {0.5, 3 * minute, stunde}, {0.3, stunde, 5 * stunde}});
    planen(jetzt() + dauer, Art::Beenden, rbGeneration_);
    // Often the DJ syncs or looks at the window shortly before quitting.
    if (zufall_.chance(0.25)) {
        const qint64 vorher = zufall_.zwischen(5, 150) * sekunde;
        if (vorher < dauer) {
            const Aktion welche = std::vector{Aktion::MenueAbgleichen, Aktion::MenueOeffnen,
                                              Aktion::Anfrage}[size_t(zufall_.zwischen(0, 2))];
            planen(jetzt() + dauer - vorher, Art::Nutzer, qint64(welche));
        }
    }
}

void Simulation::beenden()
{
    offen_ = false;
    ++rbGeneration_;
    // The agent goes with rekordbox, or lingers for seconds up to hours.
    const qint64 agentBleibt = zufall_.dauer({{0.25, 0, 0},
                                              {0.25, sekunde, minute},
                                              {0.15, 61 * sekunde, 89 * sekunde},
                                              {0.15, 91 * sekunde, 400 * sekunde},
                                              {0.1, 5 * minute, stunde},
                                              {0.1, stunde, 5 * stunde}});
    if (agentBleibt == 0 || ruhe_)
        agent_ = false;
    else
        planen(jetzt() + agentBleibt, Art::AgentEnde, agentGeneration_);
    prozesseSetzen();
    if (ruhe_)
        return;
    // Quit during a sync, which may well end after saving has: the DJ, or a crashing
    // launch, is back for a moment as it ends.
    for (const auto& [wann, e] : plan_)
        if (e.art == Art::Loslassen && zufall_.chance(0.6)) {
            blickPlanen(wann);
            break;
        }
    // Back at once, after a break, or another day.
    const qint64 pause = zufall_.dauer(
        {{0.12, 5 * sekunde, 100 * sekunde}, {0.3, 2 * minute, 40 * minute}, {0.58, stunde, 14 * stunde}});
    planen(jetzt() + pause, Art::Oeffnen, rbGeneration_);
}

void Simulation::schlafen()
{
    const qint64 dauer = zufall_.dauer({{0.3, 10 * minute, stunde}, {0.7, 3 * stunde, 10 * stunde}});
    // The DJ's life pauses with the machine: everything planned moves on by the sleep.
    std::multimap<qint64, Ereignis> verschoben;
    for (const auto& [wann, e] : plan_)
        verschoben.emplace(wann + dauer, e);
    plan_ = std::move(verschoben);
    uhr_.schlafen((double(dauer) + 0.5) / 1000.0);
    modell_.schlafen(dauer);
    desktop_.aufwachmelder.aufwachen();
    planen(jetzt() + zufall_.ungefaehr(16 * stunde, 2 * stunde), Art::Schlaf);
}

void Simulation::wolkeWechseln()
{
    const std::vector<double> launen = {0.62, 0.1, 0.14, 0.07, 0.07};
    laune_ = ruhe_ ? Laune::Gut : Laune(zufall_.gewichtet(launen));
    const bool ausstehend = !ruhe_ && zufall_.chance(0.25);
    if (zufall_.chance(0.3))
        ++version_;
    angebot_ = zufall_.chance(0.35) ? std::optional<int>(version_) : std::nullopt;
    {
        std::lock_guard lock(wolke_->sperre);
        wolke_->offline = laune_ == Laune::Offline;
        wolke_->ausstehend = ausstehend;
    }
    modell_.cloud(laune_ == Laune::Offline, ausstehend);
    if (ruhe_)
        return;
    const qint64 dauer =
        laune_ == Laune::Gut ? zufall_.ungefaehr(8 * stunde, 10 * minute) : zufall_.ungefaehr(90 * minute, 5 * minute);
    planen(jetzt() + dauer, Art::Wolkenwechsel);
}

bool Simulation::aufDemSchirm() const
{
    const Hauptfenster* h = st_ ? st_->fenster() : nullptr;
    return h && h->fenster()->isVisible() && !h->fenster()->isMinimized();
}

QAction* Simulation::punkt(const QString& text) const
{
    for (QAction* a : st_->leiste().menue()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

void Simulation::naechsteAktion()
{
    const bool fenster = st_->fenster() != nullptr;
    const bool sichtbar = fenster && st_->fenster()->fenster()->isVisible();
    const bool schirm = aufDemSchirm();
    // Weights of the Aktion values, in their order; what the window's state rules out weighs 0.
    const std::vector<double> gewichte = {3,
                                          3,
                                          offen_ ? 0.0 : 1.5,
                                          2,
                                          schirm ? 3.0 : 0.0,
                                          sichtbar && !schirm ? 2.0 : 0.0,
                                          sichtbar ? 2.0 : 0.0,
                                          schirm ? 1.0 : 0.0,
                                          schirm && !offen_ ? 0.5 : 0.0,
                                          0.3};
    nutzerHandelt(Aktion(zufall_.gewichtet(gewichte)));
}

void Simulation::nutzerHandelt(Aktion aktion)
{
    modell_.nutzer();
    Hauptfenster* h = st_->fenster();
    switch (aktion) {
    case Aktion::MenueAbgleichen:
        punkt(QStringLiteral("Jetzt abgleichen"))->trigger();
        break;
    case Aktion::MenueOeffnen:
        punkt(QStringLiteral("kistenweg öffnen"))->trigger();
        break;
    case Aktion::MenueRekordbox:
        punkt(QStringLiteral("rekordbox starten"))->trigger();
        break;
    case Aktion::Anfrage: {
        const int nummer = anfragen_++;
        modell_.anfrage(nummer);
        st_->abgleich(Anlass::Hand, [this, nummer](const Bewertung&) { antworten_ << nummer; });
        break;
    }
    case Aktion::Minimieren:
        h->fenster()->showMinimized();
        break;
    case Aktion::Wiederherstellen:
        h->fenster()->showNormal();
        break;
    case Aktion::Schliessen:
        h->fenster()->close();
        break;
    case Aktion::FensterAbgleichen:
        h->jetztAbgleichen();
        break;
    case Aktion::Startknopf:
        h->rekordboxStarten();
        break;
    case Aktion::MenueUpdate:
        st_->leiste().menueUpdate();
        break;
    }
}

void Simulation::anwenden(const Ereignis& e)
{
    switch (e.art) {
    case Art::Oeffnen:
        if (e.wert == rbGeneration_)
            oeffnen();
        break;
    case Art::Beenden:
        if (e.wert == rbGeneration_)
            beenden();
        break;
    case Art::AgentEnde:
        if (e.wert == agentGeneration_ && !offen_) {
            agent_ = false;
            prozesseSetzen();
        }
        break;
    case Art::Gestartet:
        startGeplant_ = false;
        if (!offen_)
            oeffnen();
        break;
    case Art::Blick:
        if (!offen_ && !ruhe_) {
            ++blicke_;
            oeffnen(zufall_.zwischen(1, 2) * sekunde);
        }
        break;
    case Art::Schlaf:
        schlafen();
        break;
    case Art::Wolkenwechsel:
        wolkeWechseln();
        break;
    case Art::Nutzer:
        if (e.wert < 0) {
            naechsteAktion();
            planen(jetzt() + zufall_.ungefaehr(2 * stunde, minute), Art::Nutzer, -1);
        } else {
            nutzerHandelt(Aktion(e.wert));
        }
        break;
    case Art::Loslassen: {
        {
            std::lock_guard lock(wolke_->sperre);
            wolke_->abgleiche[size_t(e.wert)].losgelassen = true;
            --wolke_->gehalten;
        }
        wolke_->frei.notify_all();
        beruhigen();
        modell_.beendet(ergebnisse_.at(int(e.wert)));
        break;
    }
    }
}

Simulationsbericht Simulation::lauf()
{
    const Konto konto{
        QStringLiteral("Studio"), QStringLiteral("Mac Süd"), QStringLiteral("geheim"), {server_.adresse()}};
    prozesseSetzen();
    if (!hintergrund_)
        modell_.nutzer();
    st_ = std::make_unique<Steuerung>(konto, hintergrund_, desktop_.plattform(uhr_, system_));
    beruhigen();
    beobachten();

    planen(zufall_.ungefaehr(2 * stunde, minute), Art::Oeffnen, rbGeneration_);
    planen(zufall_.ungefaehr(16 * stunde, 2 * stunde), Art::Schlaf);
    planen(zufall_.ungefaehr(4 * stunde, 10 * minute), Art::Wolkenwechsel);
    planen(zufall_.ungefaehr(2 * stunde, minute), Art::Nutzer, -1);

    const qint64 ende = tage_ * tag;
    // Up to `bis`, event by event, as long as no rule was broken.
    const auto weiter = [&](qint64 bis) {
        while (modell_.verstoesse().isEmpty() && eigene_.isEmpty()) {
            vorspulen(bis);
            if (plan_.empty() || plan_.begin()->first > bis)
                return;
            const Ereignis e = plan_.begin()->second;
            plan_.erase(plan_.begin());
            anwenden(e);
            beruhigen();
            beobachten();
        }
    };
    weiter(ende);

    // A quiet end: rekordbox and its agent end, the Cloud is good; whatever is still owed
    // must happen now.
    ruhe_ = true;
    std::erase_if(plan_, [](const auto& eintrag) { return eintrag.second.art != Art::Loslassen; });
    if (offen_)
        beenden();
    agent_ = false;
    prozesseSetzen();
    wolkeWechseln();
    beruhigen();
    beobachten();
    weiter(ende + 3 * stunde);
    if (modell_.verstoesse().isEmpty() && eigene_.isEmpty()) {
        modell_.schluss();
        if (st_->fenster() && st_->fenster()->beschaeftigt())
            eigene_ << QStringLiteral("das Fenster wartet am Ende noch auf einen Abgleich");
        const qsizetype begonnen = protokollzeilen().filter(QRegularExpression(QStringLiteral("^Abgleich \\("))).size();
        if (begonnen != modell_.abgleiche())
            eigene_ << QStringLiteral("das Protokoll nennt ") + QString::number(begonnen)
                           + QStringLiteral(" Abgleiche, die Cloud sah ") + QString::number(modell_.abgleiche());
    }

    Simulationsbericht bericht;
    bericht.saat = saat_;
    bericht.tage = tage_;
    bericht.abgleiche = modell_.abgleiche();
    bericht.ergebnisse = modell_.ergebnisse();
    bericht.mitteilungen = modell_.mitteilungen();
    bericht.nachher = modell_.nachherAbgleiche();
    bericht.folgeabgleiche = modell_.folgeabgleiche();
    bericht.folgenUngesehen = modell_.folgenUngesehen();
    bericht.weitergereicht = modell_.weitergereicht();
    bericht.blicke = blicke_;
    bericht.verstoesse = (modell_.verstoesse() + eigene_).mid(0, 5);
    // What the agent logged last, to read beside the breach.
    if (!bericht.verstoesse.isEmpty())
        bericht.protokoll = protokollzeilen().mid(std::max<qsizetype>(0, protokollzeilen().size() - 12));
    return bericht;
}

}  // namespace

Simulationsbericht simulieren(quint64 saat, int tage)
{
    return Simulation(saat, tage).lauf();
}
