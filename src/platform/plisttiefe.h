#pragma once
// How deep a property list nests, measured before the parser sees it: the parser
// recurses once per level (and, for binary lists, also copies every shared object),
// so a crafted Info.plist would exhaust the stack or the time of a scan.
#include <QByteArray>

namespace Plisttiefe {

// Levels counted from the top object (binary) or the outermost element (XML).
inline constexpr int hoechstTiefe = 64;
// Objects the parser would build, shared references counted each time.
inline constexpr int hoechstKnoten = 100'000;

// true when the list nests at most hoechstTiefe deep and, in binary form, is built of
// at most hoechstKnoten objects, every offset, count and reference inside the data.
// Works with an explicit stack, never by recursion.
bool unbedenklich(const QByteArray& inhalt);

}  // namespace Plisttiefe
