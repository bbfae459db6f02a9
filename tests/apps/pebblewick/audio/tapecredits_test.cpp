/*
 * Checks how a tape's text is cut into artist, title and composer, how the credit line is worded
 * for the producer and for others, and that the entries of the real table have the three parts.
 */
#include <gtest/gtest.h>

#include "apps/pebblewick/audio/tapecredits.h"
#include "apps/pebblewick/audio/tapetitletable.h"

namespace quarn::pebblewick::soundsystem {
namespace {

TEST(TapeCreditsTest, CutsAtTheFirstSeparatorsAndLeavesMissingPartsEmpty)
{
    struct Case
    {
        const char* text;
        const char* artist;
        const char* title;
        const char* composer;
    };
    // The first title mark is looked for before the composer mark, and later marks stay in their
    // part: A - B - C # D # E gives A, B - C and D # E. Without a title mark, the composer mark
    // ends the artist.
    const Case cases[] = {
        {"Cairn - Stones Remember # T. Brell", "Cairn", "Stones Remember", "T. Brell"},
        {"A - B - C # D # E", "A", "B - C", "D # E"},
        // Texts that lack a separator used to throw while being cut.
        {"Cairn - Stones Remember", "Cairn", "Stones Remember", ""},
        {"Cairn # T. Brell", "Cairn", "", "T. Brell"},
        {"Cairn", "Cairn", "", ""},
        {"", "", "", ""},
        // A composer mark before the title mark belongs to the title part.
        {"A # B - C", "A # B", "C", ""},
    };
    for (const Case& c : cases) {
        const TapeCredits credits = TapeCredits::cut(c.text);
        EXPECT_EQ(credits.artist, c.artist) << c.text;
        EXPECT_EQ(credits.title, c.title) << c.text;
        EXPECT_EQ(credits.composer, c.composer) << c.text;
    }
}

TEST(TapeCreditsTest, TheProducerIsCreditedAsProducingAndEveryoneElseAsWriting)
{
    EXPECT_EQ(TapeCredits::cut(std::string("A - B # ") + TapeCredits::PRODUCER).creditLine(),
              std::string("Produced by: ") + TapeCredits::PRODUCER);
    EXPECT_EQ(TapeCredits::cut("A - B # M. Ostrand").creditLine(), "Written by: M. Ostrand");
    // A missing composer still gives the prefix, with nothing after it.
    EXPECT_EQ(TapeCredits::cut("A - B").creditLine(), "Written by: ");
}

TEST(TapeCreditsTest, EveryTapeOfTheTableHasAllThreeParts)
{
    for (const char* text : tapeTitleTable) {
        const TapeCredits credits = TapeCredits::cut(text);
        EXPECT_FALSE(credits.artist.empty() || credits.title.empty() || credits.composer.empty()) << text;
    }
}

} // namespace
} // namespace quarn::pebblewick::soundsystem
