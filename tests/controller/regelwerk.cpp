/*
 * Models when syncs, notifications and answers have to happen and records each departure from that
 * as a text in verstoesse_. The caller moves the time on with bis() or schlafen(), reports changes
 * around the program (rekordbox, Cloud, window, user, requests) and then what was observed
 * (begonnen, beendet, mitteilung, geantwortet). Events of the same millisecond gather in jetzt_,
 * and schliessen() judges them together once time moves on. schluss() must come last, to judge the
 * final moment and what is still open.
 */
#include "regelwerk.h"

#include <algorithm>
#include <utility>

namespace {

// The cause decides which rule begonnen() applies: syncs that start by themselves must be due,
// those of the user need an action in the same moment, and nachher needs a finished quit of
// rekordbox.
const QString nachher = QStringLiteral("nachher");
const QStringList vonSelbst = {QStringLiteral("anmeldung"), QStringLiteral("nachholen"), QStringLiteral("aufgewacht")};
const QStringList vomNutzer = {QStringLiteral("hand"), QStringLiteral("vorstart")};
// In milliseconds: 3 seconds, 10 minutes and 90 seconds.
constexpr qint64 wachschritt = 3000;
constexpr qint64 nachholschritt = 600'000;
constexpr qint64 speicherFrist = 90'000;

QStringList sortiert(QStringList liste)
{
    liste.sort();
    return liste;
}

}  // namespace

Regelwerk::Regelwerk(QDateTime beginn, bool hintergrund) : beginn_(std::move(beginn))
{
    if (hintergrund)
        anmeldung_ = 15'000;
}

// t counts milliseconds from beginn_. The day number counts spans of 24 hours, not calendar days:
// up to 86,399,999 it is day 1, from 86,400,000 day 2.
QString Regelwerk::zeit(qint64 t) const
{
    return QStringLiteral("Tag ") + QString::number(t / 86'400'000 + 1) + QLatin1Char(' ')
           + beginn_.addMSecs(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

void Regelwerk::verstoss(const QString& was)
{
    verstoesse_ << zeit(jetzt_.t) + QStringLiteral(": ") + was;
}

// Runs the timers due up to and including t, in order of time, then moves on to t itself. If t is
// the present moment, that moment stays open and goes on collecting events.
void Regelwerk::bis(qint64 t)
{
    for (;;) {
        // Tasks due together run in the order they were scheduled: the watch, scheduled
        // anew every 3 s, comes last.
        enum class Uhr { Anmeldung, Weckabgleich, Nachholen, Wache };
        qint64 faellig = naechsteWache_;
        Uhr welche = Uhr::Wache;
        // With <= a later call wins a tie, so the calls below stand in the reverse of the order in
        // which tasks due together run.
        const auto frueher = [&](std::optional<qint64> wann, Uhr uhr) {
            if (wann && *wann <= faellig) {
                faellig = *wann;
                welche = uhr;
            }
        };
        frueher(naechstesNachholen_, Uhr::Nachholen);
        frueher(weckabgleich_, Uhr::Weckabgleich);
        frueher(anmeldung_, Uhr::Anmeldung);
        if (faellig > t)
            break;
        // Tasks due in the same millisecond share one moment; only a later one closes it.
        if (faellig > jetzt_.t)
            neuerAugenblick(faellig);
        switch (welche) {
        case Uhr::Anmeldung:
            anmeldung_.reset();
            if (!arbeitet())
                jetzt_.faellig << QStringLiteral("anmeldung");
            break;
        case Uhr::Weckabgleich:
            weckabgleich_.reset();
            if (!arbeitet())
                jetzt_.faellig << QStringLiteral("aufgewacht");
            break;
        case Uhr::Nachholen:
            // Moves on even when nothing is to be made up, so a skipped turn is lost until the
            // next one 10 minutes later. Without this step the same turn would stay due and the
            // loop would never end.
            naechstesNachholen_ += nachholschritt;
            if (letzte_ && (letzte_->offline || letzte_->titel == QStringLiteral("Cloud ist beschäftigt"))
                && !arbeitet())
                jetzt_.faellig << QStringLiteral("nachholen");
            break;
        case Uhr::Wache:
            naechsteWache_ += wachschritt;
            wachen();
            break;
        }
    }
    if (t > jetzt_.t)
        neuerAugenblick(t);
}

void Regelwerk::neuerAugenblick(qint64 t)
{
    // Must come before jetzt_ is replaced: the checks read it, and verstoss() takes its time from
    // it.
    schliessen();
    jetzt_ = Augenblick();
    jetzt_.t = t;
    jetzt_.laufendZuBeginn = laeuft_;
}

// One look of the watch. It compares offen_ with what it saw last, so a start and quit between two
// looks go unnoticed. After a quit it waits for the saving to finish and then notes a duty to
// sync.
void Regelwerk::wachen()
{
    if (offen_ && !rbLief_) {
        rbLief_ = true;
        wartet_ = false;
        // Open again before its sync began: the next quit brings what this one saved.
        for (Pflicht& p : pflichten_)
            if (!std::exchange(p.weitergereicht, true))
                ++weitergereicht_;
        // Expected only at the look that first sees rekordbox open, and whether or not the window
        // is on the screen.
        if (!cloudOffline_ && ausstehend_)
            jetzt_.erwartet << QStringLiteral("Neue Änderungen warten");
    } else if (!offen_ && rbLief_) {
        rbLief_ = false;
        wartet_ = true;
        rbEnde_ = jetzt_.t;
    }
    if (!wartet_)
        return;
    // Waits at most 90 seconds. With a quit seen at 30,000 the look at 120,000 still waits, while
    // the one at 123,000 goes ahead although arbeitet() still holds.
    if (jetzt_.t - rbEnde_ <= speicherFrist && arbeitet())
        return;
    wartet_ = false;
    pflichten_.push_back({jetzt_.t});
}

void Regelwerk::schliessen()
{
    const Augenblick& a = jetzt_;
    // A due sync may be missing if one was already running when the moment began or if any sync
    // began within it.
    for (const QString& anlass : a.faellig)
        if (!a.begonnen.contains(anlass) && !a.laufendZuBeginn && a.begonnen.isEmpty())
            verstoss(QStringLiteral("der Abgleich (") + anlass + QStringLiteral(") fehlt, obwohl keiner lief"));

    const auto offen =
        std::find_if(pflichten_.begin(), pflichten_.end(), [](const Pflicht& p) { return !p.weitergereicht; });
    // A running sync only postpones the duty. If it ends and no other starts in the same moment,
    // laeuft_ is false here and the gap is reported.
    if (offen != pflichten_.end() && !laeuft_) {
        verstoss(QStringLiteral("rekordbox hat um ") + zeit(offen->seit)
                 + QStringLiteral(" fertig gespeichert, aber kein Abgleich (nachher) folgt"));
        // Dropped so that the same gap isn't reported again at each later moment.
        pflichten_.clear();
    }

    mitteilungen_ += int(a.gesehen.size());
    // Order within a moment doesn't matter, but duplicates do.
    if (sortiert(a.erwartet) != sortiert(a.gesehen))
        verstoss(QStringLiteral("Mitteilungen erwartet [") + a.erwartet.join(QStringLiteral(", "))
                 + QStringLiteral("], gepostet [") + a.gesehen.join(QStringLiteral(", "))
                 + QStringLiteral("]; Fenster ")
                 + (fensterAufDemSchirm_ ? QStringLiteral("auf dem Schirm") : QStringLiteral("nicht auf dem Schirm")));

    // Requests are tied to the sync running at the end of the moment, so a request may be reported
    // before the sync it starts.
    for (int nummer : a.anfragen) {
        if (laeuft_)
            laufendeAnfragen_ << nummer;
        else
            verstoss(QStringLiteral("Anfrage ") + QString::number(nummer) + QStringLiteral(" ohne Abgleich"));
    }
    for (int nummer : a.antworten)
        if (!a.beantwortbar.contains(nummer))
            verstoss(QStringLiteral("Anfrage ") + QString::number(nummer)
                     + QStringLiteral(" beantwortet, ohne dass ihr Abgleich endete"));
    // Exactly one answer is due, in the very moment the sync ends.
    for (int nummer : a.beantwortbar)
        if (a.antworten.count(nummer) != 1)
            verstoss(QStringLiteral("Anfrage ") + QString::number(nummer) + QStringLiteral(" bekam ")
                     + QString::number(a.antworten.count(nummer)) + QStringLiteral(" Antworten statt einer"));
}

void Regelwerk::rekordbox(bool offen, bool agent)
{
    offen_ = offen;
    agent_ = agent;
}

void Regelwerk::cloud(bool offline, bool ausstehend)
{
    cloudOffline_ = offline;
    ausstehend_ = ausstehend;
}

void Regelwerk::fenster(bool aufDemSchirm)
{
    fensterAufDemSchirm_ = aufDemSchirm;
}

// Holds for the present moment only; the next one starts without it.
void Regelwerk::nutzer()
{
    jetzt_.nutzer = true;
}

void Regelwerk::anfrage(int nummer)
{
    jetzt_.anfragen << nummer;
    offeneAnfragen_ << nummer;
}

// Shifts the timers by the length of the sleep, so none of them fires during it: a watch due in 2
// seconds comes 2 seconds after waking. rbEnde_ is not shifted, so sleep does count towards the 90
// seconds allowed for saving.
void Regelwerk::schlafen(qint64 dauer)
{
    // Timers count only the time the machine is awake.
    naechsteWache_ += dauer;
    naechstesNachholen_ += dauer;
    for (std::optional<qint64>* wann : {&anmeldung_, &weckabgleich_})
        if (*wann)
            **wann += dauer;
    bis(jetzt_.t + dauer);
    // Set after bis(), when jetzt_.t is the time of waking. Another sleep within these 20 seconds
    // starts the wait again.
    weckabgleich_ = jetzt_.t + 20'000;
}

void Regelwerk::begonnen(const QString& anlass)
{
    ++abgleiche_;
    jetzt_.begonnen << anlass;
    if (laeuft_)
        verstoss(QStringLiteral("der Abgleich (") + anlass + QStringLiteral(") beginnt, während (") + laufenderAnlass_
                 + QStringLiteral(") noch läuft"));
    if (vonSelbst.contains(anlass)) {
        if (arbeitet())
            verstoss(QStringLiteral("der Abgleich (") + anlass
                     + QStringLiteral(") beginnt, während rekordbox oder sein Agent läuft"));
        if (!jetzt_.faellig.contains(anlass))
            verstoss(QStringLiteral("der Abgleich (") + anlass + QStringLiteral(") beginnt ohne Anlass"));
    } else if (anlass == nachher) {
        ++nachherAbgleiche_;
        // What the watch has not seen it cannot wait for: a rekordbox there for less than
        // a watch step may be gone before the next look.
        if (rbLief_ || wartet_)
            verstoss(QStringLiteral("der Abgleich (nachher) beginnt, während die Wache rekordbox offen sieht oder "
                                    "aufs Speichern wartet"));
        // Only a quit whose sync was not passed on justifies one.
        if (std::all_of(pflichten_.begin(), pflichten_.end(), [](const Pflicht& p) { return p.weitergereicht; })) {
            verstoss(QStringLiteral("der Abgleich (nachher) beginnt, ohne dass rekordbox fertig gespeichert hätte"));
        } else {
            // The sync may start at once, when the duty arises, or directly after another sync
            // that was in its way; the latter counts as a follow-up.
            const bool sofort =
                std::any_of(pflichten_.begin(), pflichten_.end(), [&](const Pflicht& p) { return p.seit == jetzt_.t; });
            if (!sofort && !jetzt_.endeGesehen)
                verstoss(
                    QStringLiteral("der Abgleich (nachher) beginnt erst, als der Abgleich davor längst fertig war"));
            if (!sofort) {
                ++folgeabgleiche_;
                if (offen_)
                    ++folgenUngesehen_;
            }
            // One sync settles the open duties together, including those passed on by earlier
            // quits.
            pflichten_.clear();
        }
    } else if (vomNutzer.contains(anlass)) {
        if (!jetzt_.nutzer)
            verstoss(QStringLiteral("der Abgleich (") + anlass + QStringLiteral(") beginnt ohne Zutun des Nutzers"));
    } else {
        verstoss(QStringLiteral("unbekannter Anlass ") + anlass);
    }
    laeuft_ = true;
    laufenderAnlass_ = anlass;
    laufendeAnfragen_.clear();
}

void Regelwerk::beendet(const Ergebnis& e)
{
    ++ergebnisse_;
    if (!laeuft_)
        verstoss(QStringLiteral("ein Ergebnis ohne laufenden Abgleich"));
    laeuft_ = false;
    jetzt_.endeGesehen = true;
    // Read before letzte_ is replaced. Of two critical results in a row only the first is expected
    // as a notification; after a good one in between, the next counts again.
    const bool warKritisch = letzte_ && letzte_->art == QLatin1String("krit");
    if (!fensterAufDemSchirm_ && !e.offline
        && (laufenderAnlass_ == nachher || (e.art == QLatin1String("krit") && !warKritisch)))
        jetzt_.erwartet << e.titel;
    letzte_ = e;
    if (e.version) {
        // The same version is expected again on the next calendar day, and a different one at
        // once.
        const QString schluessel =
            *e.version + QLatin1Char('|') + beginn_.addMSecs(jetzt_.t).date().toString(QStringLiteral("yyyy-MM-dd"));
        if (schluessel != updateSchluessel_) {
            jetzt_.erwartet << QStringLiteral("Neue kistenweg-Version ") + *e.version;
            updateSchluessel_ = schluessel;
        }
    }
    jetzt_.beantwortbar += laufendeAnfragen_;
    laufendeAnfragen_.clear();
}

void Regelwerk::mitteilung(const QString& titel)
{
    jetzt_.gesehen << titel;
}

void Regelwerk::geantwortet(int nummer)
{
    jetzt_.antworten << nummer;
    offeneAnfragen_.removeOne(nummer);
}

void Regelwerk::schluss()
{
    // One millisecond on is enough to close the present moment and have it judged.
    bis(jetzt_.t + 1);
    if (laeuft_)
        verstoss(QStringLiteral("am Ende läuft noch der Abgleich (") + laufenderAnlass_ + QStringLiteral(")"));
    // Duties passed on count too, so a run must not end before the sync that follows the last
    // quit.
    if (!pflichten_.empty())
        verstoss(QStringLiteral("am Ende fehlt noch ein Abgleich (nachher)"));
    for (int nummer : offeneAnfragen_)
        verstoss(QStringLiteral("Anfrage ") + QString::number(nummer) + QStringLiteral(" blieb unbeantwortet"));
}
