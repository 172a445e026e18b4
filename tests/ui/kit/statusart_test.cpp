/*
 * Checks two mappings, from a status to the tray's cloud symbol and from an Art to the status it
 * is shown as.
 */
#include "ui/kit/statusart.h"

#include <gtest/gtest.h>

namespace {

struct Statusfall {
    std::optional<Status> status;
    Symbol symbol;
};

TEST(Statusart, TraysymbolNachDemStatus)
{
    // The last row stands for no status at all, which gives the same plain cloud as Status::Aus.
    const Statusfall faelle[] = {
        {Status::Gut, Symbol::WolkeHaken},       {Status::Warn, Symbol::WolkeAusruf},
        {Status::Krit, Symbol::WolkeAusrufVoll}, {Status::Grau, Symbol::WolkeStrich},
        {Status::Laden, Symbol::WolkePfeile},    {Status::Aus, Symbol::Wolke},
        {std::nullopt, Symbol::Wolke},
    };
    // The message names the expected symbol, which tells the rows apart when one fails.
    for (const Statusfall& f : faelle)
        EXPECT_EQ(traysymbol(f.status), f.symbol) << symbolBeschreibung(f.symbol).toStdString();
}

TEST(Statusart, JedeArtZeigtSichAlsIhrStatus)
{
    EXPECT_EQ(statusFuer(Art::Gut), Status::Gut);
    EXPECT_EQ(statusFuer(Art::Warn), Status::Warn);
    EXPECT_EQ(statusFuer(Art::Krit), Status::Krit);
    EXPECT_EQ(statusFuer(Art::Aus), Status::Aus);
}

}  // namespace
