/*
 * Builds the fixed sample answers as JSON values, anew at each call and without shared state. Only
 * the time in the sync answer varies, and the caller passes it in. The answers refer to each
 * other: the sync and the stand name the same other computers, and the stored choice points into
 * the playlist tree by uuid.
 */
#include "beispielbibliothek.h"

namespace {

// Used by both abgleich and stand, so a change here shows in both answers.
QJsonArray andere()
{
    return QJsonArray{
        QJsonObject{{"name", "Studio-Computer"}, {"laeuft", false}, {"rekordbox_offen", false}},
        QJsonObject{{"name", "Laptop Bühne"}, {"laeuft", false}, {"rekordbox_offen", false}},
    };
}

// `eltern` is the id of the containing folder and `seq` the position among the entries of the same
// parent, counted from 0.
QJsonObject eintrag(int id, int eltern, const char* uuid, const QString& name, bool ordner, int titel, int seq)
{
    return QJsonObject{{"id", id},         {"eltern", eltern}, {"uuid", uuid}, {"name", name},
                       {"ordner", ordner}, {"titel", titel},   {"seq", seq}};
}

}  // namespace

namespace Beispielbibliothek {

QJsonObject abgleich(const QDateTime& jetzt)
{
    // The two sizes in bytes are written as doubles because they don't fit a 32-bit int.
    return QJsonObject{
        {"betrieb", "scharf"},
        {"ergebnis",
         QJsonObject{
             {"zustand", "abgeglichen"},
             {"aendert_geraet", QJsonObject{{"djmdContent", 3}, {"djmdCue", 12}, {"djmdSongPlaylist", 5}}},
             {"aendert_zentrale", QJsonObject{{"djmdPlaylist", 1}, {"djmdSongPlaylist", 4}, {"djmdHistory", 2}}},
         }},
        {"geraet", QJsonObject{{"zustand", "bereit"}}},
        {"statistik",
         QJsonObject{
             {"titel", 4812},
             {"playlisten", 137},
             {"hot_cues", 9630},
             {"dateigroesse", 182345678901.0},
             {"analysiert", 4790},
             {"analysegroesse", 2345678901.0},
             {"stand", jetzt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
         }},
        {"andere", andere()},
    };
}

QJsonObject stand()
{
    return QJsonObject{{"ausstehend", false}, {"andere", andere()}};
}

// A flat list that the ids turn into a tree: "90er" (9) lies in "Alte Schätze" (8), which lies in
// "Genres" (2). Folders carry 0 titles.
QJsonArray playlisten()
{
    // Top-level entries name the parent 0, which is no entry's id.
    return QJsonArray{
        eintrag(1, 0, "5d0e7a0c-1f3b-4c52-9a51-0c8e2b7d1a01", "Gigs", true, 0, 0),
        eintrag(2, 0, "5d0e7a0c-1f3b-4c52-9a51-0c8e2b7d1a02", "Genres", true, 0, 1),
        eintrag(3, 0, "5d0e7a0c-1f3b-4c52-9a51-0c8e2b7d1a03", "Neu eingetroffen", false, 35, 2),
        eintrag(4, 1, "5d0e7a0c-1f3b-4c52-9a51-0c8e2b7d1a04", "Club Freitag", false, 48, 0),
        eintrag(5, 1, "5d0e7a0c-1f3b-4c52-9a51-0c8e2b7d1a05", "Hochzeit Juni", false, 112, 1),
        eintrag(6, 2, "5d0e7a0c-1f3b-4c52-9a51-0c8e2b7d1a06", "House", false, 640, 0),
        eintrag(7, 2, "5d0e7a0c-1f3b-4c52-9a51-0c8e2b7d1a07", "Techno", false, 1512, 1),
        eintrag(8, 2, "5d0e7a0c-1f3b-4c52-9a51-0c8e2b7d1a08", "Alte Schätze", true, 0, 2),
        eintrag(9, 8, "5d0e7a0c-1f3b-4c52-9a51-0c8e2b7d1a09", "90er", false, 230, 0),
        eintrag(10, 8, "5d0e7a0c-1f3b-4c52-9a51-0c8e2b7d1a0a", "Disco-Klassiker", false, 87, 1),
    };
}

// Maps a device name to a list of playlist uuids, the same shape a posted choice is stored in. The
// uuid is that of "Gigs" in playlisten, so both must change together.
QJsonObject lokal()
{
    return QJsonObject{{"Studio-Computer", QJsonArray{"5d0e7a0c-1f3b-4c52-9a51-0c8e2b7d1a01"}}};
}

}  // namespace Beispielbibliothek
