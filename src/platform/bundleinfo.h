#pragma once
// One text value of an application bundle's information dictionary
// (Contents/Info.plist, XML or binary form).
#include <QString>
#include <optional>

namespace Bundleinfo {

// none when the file is missing, unreadable or no dictionary, or when the key is
// absent or its value is not a text.
std::optional<QString> text(const QString& bundle, const char* schluessel);

}  // namespace Bundleinfo
