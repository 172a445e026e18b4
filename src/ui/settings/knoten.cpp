/*
 * Moves both strings into const fields, which also rule out assigning nodes.
 */
#include "ui/settings/knoten.h"

#include <utility>

Knoten::Knoten(QString uuid, QString name, bool ordner, std::int64_t titel)
    : uuid(std::move(uuid)),
      name(std::move(name)),
      ordner(ordner),
      titel(titel)
{}
