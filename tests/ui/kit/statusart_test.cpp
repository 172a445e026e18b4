#include "ui/kit/statusart.h"

#include <gtest/gtest.h>

namespace {

struct Wortfall {
    std::optional<QString> art;
    const char* name;
};

TEST(Statusart, TraysymbolNachDemWortGenauVerglichen)
{
    const Wortfall faelle[] = {
        {QStringLiteral("gut"), "checkmark.icloud"},
        {QStringLiteral("warn"), "exclamationmark.icloud"},
        {QStringLiteral("krit"), "exclamationmark.icloud.fill"},
        {QStringLiteral("grau"), "icloud.slash"},
        {QStringLiteral("laden"), "arrow.clockwise.icloud"},
        {QStringLiteral("Gut"), "icloud"},
        {QStringLiteral("aus"), "icloud"},
        {QString(), "icloud"},
        {std::nullopt, "icloud"},
    };
    for (const Wortfall& f : faelle)
        EXPECT_EQ(symbolName(f.art), QLatin1String(f.name)) << f.name;
}

}  // namespace
