#include "rekordbox/versionsordnung.h"

#include <string>

namespace {

bool istZiffer(char32_t z)
{
    return z >= U'0' && z <= U'9';
}

// Code points, where a surrogate without its partner keeps its own value; the library's
// conversion would turn every one of them into U+FFFD and so make different texts equal.
std::u32string zeichen(const QString& text)
{
    std::u32string ergebnis;
    ergebnis.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t z = text[i].unicode();
        if (QChar::isHighSurrogate(z) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ergebnis.push_back(QChar::surrogateToUcs4(z, text[i + 1].unicode()));
            ++i;
        } else {
            ergebnis.push_back(z);
        }
    }
    return ergebnis;
}

}  // namespace

// Digit runs are compared as text after their leading zeros are cut, longer meaning
// larger, so any number of digits works without overflow. Two runs of equal value
// written differently ("07" and "7") decide only when the texts are otherwise equal:
// the first such run with more leading zeros makes its text the smaller. Thus the
// order is total and 0 comes back only for identical texts.
int versionVergleich(const QString& a, const QString& b)
{
    const std::u32string x = zeichen(a);
    const std::u32string y = zeichen(b);
    std::size_t i = 0;
    std::size_t j = 0;
    int nullenEntscheid = 0;

    while (i < x.size() && j < y.size()) {
        if (!istZiffer(x[i]) || !istZiffer(y[j])) {
            if (x[i] != y[j])
                return x[i] < y[j] ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const std::size_t startX = i;
        const std::size_t startY = j;
        while (i < x.size() && x[i] == U'0')
            ++i;
        while (j < y.size() && y[j] == U'0')
            ++j;
        const std::size_t nullenX = i - startX;
        const std::size_t nullenY = j - startY;
        const std::size_t kernX = i;
        const std::size_t kernY = j;
        while (i < x.size() && istZiffer(x[i]))
            ++i;
        while (j < y.size() && istZiffer(y[j]))
            ++j;
        const std::size_t laengeX = i - kernX;
        const std::size_t laengeY = j - kernY;
        if (laengeX != laengeY)
            return laengeX < laengeY ? -1 : 1;
        const int werte = x.compare(kernX, laengeX, y, kernY, laengeY);
        if (werte != 0)
            return werte < 0 ? -1 : 1;
        if (nullenEntscheid == 0 && nullenX != nullenY)
            nullenEntscheid = nullenX > nullenY ? -1 : 1;
    }
    if (i < x.size())
        return 1;
    if (j < y.size())
        return -1;
    return nullenEntscheid;
}
