#pragma once
// One playlist or folder of the library's playlist tree. The tree keeps all its nodes in
// one array, each folder's contents and the top level as one run in it; the parent link
// is a plain back reference.
#include <QString>
#include <cstdint>
#include <span>

class Knoten {
public:
    Knoten(QString uuid, QString name, bool ordner, std::int64_t titel);

    const QString uuid;
    const QString name;
    const bool ordner;
    const std::int64_t titel;

    std::span<Knoten> kinder;
    Knoten* eltern = nullptr;
    // Position in the parent's kinder (or among the roots), kept so the model finds
    // a node's row without searching its siblings.
    int zeile = 0;
    bool haken = false;
};
