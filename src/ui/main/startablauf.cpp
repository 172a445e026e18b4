/*
 * Runs the launch check on a background thread, then calls the steps of the given Weg on the main
 * thread, in order, until one of them ends the launch. Antwort carries the findings from pruefen
 * to beantwortet.
 */
#include "ui/main/startablauf.h"

#include "assessment/startpruefung.h"
#include "platform/ablage.h"
#include "platform/uhr.h"

struct Startablauf::Antwort {
    // None when a fresh search found no installation and the Cloud was not asked.
    std::optional<Startpruefung> pruefung;
    QList<Installation> frisch;
    // The folders a fresh search looked in; none without one.
    std::optional<QStringList> programme;
};

Startablauf::Startablauf(std::shared_ptr<Zentrale> zentrale, Uhr& uhr, QObject* eltern)
    : QObject(eltern),
      zentrale_(std::move(zentrale)),
      uhr_(uhr)
{}

void Startablauf::pruefen(Weg weg)
{
    prueft_ = true;
    // One folder list serves both searches and the message, so nichtGefunden names exactly the
    // folders looked through.
    const std::optional<QStringList> programme =
        weg.frischSuchen ? std::optional(Ablage::programmOrdner()) : std::nullopt;
    imHintergrundFuer(
        uhr_, Vorrang::Benutzer, this,
        [z = zentrale_, programme] {
            Antwort antwort;
            antwort.programme = programme;
            if (programme && Rekordbox::installationen(*programme).isEmpty())
                return antwort;
            antwort.pruefung = startPruefen(*z);
            // The user may have changed the installations meanwhile.
            if (programme)
                antwort.frisch = Rekordbox::installationen(*programme);
            return antwort;
        },
        [weg = std::move(weg)](Startablauf& ablauf, const Antwort& antwort) { ablauf.beantwortet(weg, antwort); });
}

void Startablauf::beantwortet(const Weg& weg, const Antwort& antwort)
{
    // Cleared before the callbacks, so that one asking prueft() sees no check running.
    prueft_ = false;
    if (antwort.programme && antwort.frisch.isEmpty()) {
        weg.nichtGefunden(*antwort.programme);
        return;
    }
    if (!weg.weiter(antwort.frisch))
        return;
    // pruefung is set here: it stays empty only when the first search found nothing, and that case
    // returned above because frisch is empty too.
    if (antwort.pruefung->noetig) {
        weg.erstAbgleichen();
        return;
    }
    if (antwort.pruefung->hinweis)
        weg.mitteilen(QStringLiteral("rekordbox startet"), *antwort.pruefung->hinweis);
    weg.jetztStarten(antwort.frisch);
}
