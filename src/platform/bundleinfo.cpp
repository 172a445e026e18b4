/*
 * Looks up one text in a bundle's Info.plist. Each stage gets only what the one before let
 * through: the capped read, the check by Plisttiefe, the parser, the type tests.
 */
#include "platform/bundleinfo.h"

#include "platform/dateilesen.h"
#include "platform/plisttiefe.h"

#include <memory>
#include <plist/plist.h>

namespace {

// Real information dictionaries are a few kilobytes; the cap keeps a stray huge
// file from being read whole and stays inside the parser's 32-bit length.
constexpr qint64 hoechstGroesse = 16 * 1024 * 1024;

struct PlistFreigabe {
    void operator()(plist_t knoten) const { plist_free(knoten); }
};

}  // namespace

std::optional<QString> Bundleinfo::text(const QString& bundle, const char* schluessel)
{
    const auto gelesen = begrenztLesen(bundle + QStringLiteral("/Contents/Info.plist"), hoechstGroesse);
    if (!std::holds_alternative<QByteArray>(gelesen))
        return std::nullopt;
    const QByteArray& inhalt = std::get<QByteArray>(gelesen);
    if (!Plisttiefe::unbedenklich(inhalt))
        return std::nullopt;

    // Starts as null, so a parse that builds no tree ends at the test below.
    plist_t wurzelRoh = nullptr;
    plist_from_memory(inhalt.constData(), static_cast<uint32_t>(inhalt.size()), &wurzelRoh);
    const std::unique_ptr<void, PlistFreigabe> wurzel(wurzelRoh);
    if (!wurzel || plist_get_node_type(wurzel.get()) != PLIST_DICT)
        return std::nullopt;
    // Borrowed from the tree: wurzel frees it with the rest, so it must not be freed here.
    plist_t wert = plist_dict_get_item(wurzel.get(), schluessel);
    if (!wert || plist_get_node_type(wert) != PLIST_STRING)
        return std::nullopt;
    uint64_t laenge = 0;
    const char* zeichen = plist_get_string_ptr(wert, &laenge);
    // Copies the characters, which belong to the tree and go with wurzel on return.
    return QString::fromUtf8(zeichen, static_cast<qsizetype>(laenge));
}
