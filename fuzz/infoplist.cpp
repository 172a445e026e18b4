// A bundle's Info.plist, XML or binary, read as rekordbox's version is read.
#include "fuzzhilfe.h"

#include "platform/bundleinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    alsDatei(QStringLiteral("rekordbox.app/Contents/Info.plist"), daten, groesse);
    const auto version = Bundleinfo::text(fuzzOrdner() + QStringLiteral("rekordbox.app"), "CFBundleShortVersionString");
    pruefe(!version || !version->isNull(), "eine gelesene Version ist ein Text");
    return 0;
}
