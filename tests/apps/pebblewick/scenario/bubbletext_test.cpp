/*
 * Feeds marked-up text to the speech bubble's rows and checks the fragments they produce and where
 * those are placed. A text splits into rows at line breaks, and a row parses its markup into text,
 * picture and sound fragments with a size and colour. The tests turn fragments into short strings
 * to compare the parsing, then measure rows and whole texts for the layout. Expected lengths are
 * font pixels times the fixture's scale of 0.75.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/scenario/bubbletext.h"
#include "apps/pebblewick/scenario/bubbletextrow.h"
#include "apps/pebblewick/scenario/imagefragment.h"
#include "apps/pebblewick/scenario/soundfragment.h"
#include "apps/pebblewick/scenario/textfragment.h"
#include "tests/apps/pebblewick/scenario/speechtestsupport.h"

namespace {

using quarn::pebblewick::BubbleFragment;
using quarn::pebblewick::BubbleText;
using quarn::pebblewick::BubbleTextRow;
using quarn::pebblewick::ImageFragment;
using quarn::pebblewick::SoundFragment;
using quarn::pebblewick::TextFragment;

// The font's measure is whole pixels: n characters of the 29-pixel font.
float runWidth(int characters)
{
    // The division is done in integers before the conversion, so odd products lose their half: 3
    // characters give 87 / 2 = 43 and then 32.25, and 5 give 72 and then 54. Converting first
    // would give widths the font does not report.
    return static_cast<float>(characters * 29 / 2) * quarn::pebblewick::test::SpeechFixture::SCALE;
}

class BubbleTextTest : public ::testing::Test, public quarn::pebblewick::test::SpeechFixture
{
protected:
    // A fragment as "text@font size/colour", "[width x height]" or "{}".
    std::string describe(BubbleFragment& fragment)
    {
        // The kind is found by casting, and an unknown one gives an empty string. Text is narrowed
        // character by character, which suits the plain letters used here. Picture sizes are the
        // laid out ones, after scaling.
        std::ostringstream out;
        if (auto* text = dynamic_cast<TextFragment*>(&fragment)) {
            out << std::string(text->getString().begin(), text->getString().end()) << "@"
                << text->getText()->getFont()->getSize() << "/" << colourName(text->getText()->getColor());
        } else if (dynamic_cast<ImageFragment*>(&fragment)) {
            out << "[" << fragment.width() << "x" << fragment.height() << "]";
        } else if (dynamic_cast<SoundFragment*>(&fragment)) {
            out << "{}";
        }
        return out.str();
    }
    std::string colourName(const quarn::graphics::Color& colour)
    {
        // Asks the director for each named colour and returns the first that matches, so the
        // expected strings need no colour values.
        for (const char* name : {"white", "blue", "red", "green"})
            if (director().color(name) == colour)
                return name;
        return "other";
    }
    std::vector<std::string> fragmentsOf(const std::wstring& text)
    {
        // The row must stay alive while its fragments are described; the strings returned are
        // independent of it.
        quarn::core::RefPtr<BubbleTextRow> row(new BubbleTextRow(text));
        std::vector<std::string> result;
        for (const auto& fragment : row->getFragments())
            result.push_back(describe(*fragment));
        return result;
    }
};

TEST_F(BubbleTextTest, MarkupChoosesSizesColoursPicturesSoundsAndControls)
{
    // Twice as wide as high. A picture takes its height from the current font size and its width
    // from this aspect: at size 20 it is 15 high and 30 wide, at the plain size 29 it is 21.75
    // high and 43.5 wide.
    picture("textures.wide", 200, 100);
    // The one control with a name. <jump> becomes its blue label, while <fly> leaves no fragment.
    level.controls["jump"] = L"Space";
    using List = std::vector<std::string>;
    // A run of stars opens a size, and the same run closes it and returns to the one before. In
    // "*a**b**c*d" one star opens 20 for a, two open 29 for b, two more go back to 20 for c, and
    // the last star back to the plain 29 for d. A colour name ends at a blank, which is swallowed,
    // and the next # closes the colour. An unclosed bracket runs to the end of the row, and
    // closing brackets without an opening one are plain text.
    const struct
    {
        const wchar_t* row;
        List fragments;
    } cases[] = {
        {L"plain", {"plain@29/white"}},
        {L"*a*b", {"a@20/white", "b@29/white"}},
        {L"***a***b", {"a@36/white", "b@29/white"}},
        {L"****a****b", {"a@100/white", "b@29/white"}},
        {L"*****a", {"a@100/white"}},
        {L"**a**b", {"a@29/white", "b@29/white"}},
        {L"*a**b**c*d", {"a@20/white", "b@29/white", "c@20/white", "d@29/white"}},
        {L"**a*****", {"a@29/white"}},
        {L"#red hot# cold", {"hot@29/red", " cold@29/white"}},
        {L"#mauve x# y", {"x@29/white", " y@29/white"}},
        {L"#green *a* b", {"a@20/green", " b@29/green"}},
        {L"say #green", {"say @29/white"}},
        {L"##a", {}}, // the name runs to the blank: "#a"
        {L"****[textures.wide]****", {"[150x75]"}},
        {L"*[textures.wide]", {"[30x15]"}},
        {L"[textures.missing]x", {"[0x21.75]", "x@29/white"}},
        {L"[textures.wide", {"[43.5x21.75]"}},
        {L"[]{}", {}},
        {L"{sounds.beep}x", {"{}", "x@29/white"}},
        {L"press <jump>!", {"press @29/white", "Space@29/blue", "!@29/white"}},
        {L"press <fly>!", {"press @29/white", "!@29/white"}},
        {L"<jump", {"Space@29/blue"}},
        {L"> ] } x", {"> ] } x@29/white"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row, c.row + std::wcslen(c.row)));
        EXPECT_EQ(fragmentsOf(c.row), c.fragments);
    }
}

TEST_F(BubbleTextTest, AnOpenColourEndsWithItsRowAndEveryRowStartsPlain)
{
    quarn::core::RefPtr<BubbleText> text(new BubbleText(L"#red ***open\nnext", nullptr));
    ASSERT_EQ(text->getRows().size(), 2u);
    EXPECT_TRUE(text->getRows()[0]->isColorOpen());
    // The three stars are not closed either, yet the size is 1 again after parsing, whereas the
    // colour still counts as open. Neither carries over to the second row.
    EXPECT_EQ(text->getRows()[0]->currentSize(), 1);
    EXPECT_FALSE(text->getRows()[1]->isColorOpen());
    EXPECT_EQ(describe(*text->getRows()[1]->getFragments().front()), "next@29/white");
}

// A 100-pixel picture (75 at this scale) and 29-pixel text: the row is the
// picture's height and the text sits centred on it, after the picture.
TEST_F(BubbleTextTest, RowsLayFragmentsLeftToRightCentredOnTheTallest)
{
    picture("textures.wide", 200, 100);
    quarn::core::RefPtr<BubbleTextRow> row(new BubbleTextRow(L"****[textures.wide]****text"));
    ASSERT_EQ(row->getFragments().size(), 2u);
    const auto& image = row->getFragments()[0];
    const auto& words = row->getFragments()[1];
    EXPECT_FLOAT_EQ(row->getHeight(), 75.0f);
    // Four characters measure 58 whole pixels, 43.5 after scaling, so the row is 193.5 wide.
    EXPECT_FLOAT_EQ(row->getWidth(), 150.0f + runWidth(4));
    EXPECT_FLOAT_EQ(image->getTranslation().x, 0.0f);
    EXPECT_FLOAT_EQ(image->getTranslation().y, 0.0f);
    EXPECT_FLOAT_EQ(words->getTranslation().x, 150.0f);
    // y runs downwards from the top of the row as negative numbers. The text is 53.25 lower than
    // the picture, and half of that puts it at -26.625.
    EXPECT_FLOAT_EQ(words->getTranslation().y, -(75.0f - 21.75f) / 2.0f);
}

TEST_F(BubbleTextTest, TextsStackTheirRowsWithAGapAboveEach)
{
    // Comes to 3.75, the value getSpacing() is checked against below. With a text row of 21.75,
    // one row is 25.5 high and two are 51.
    const float spacing = HEIGHT * 20.0f / 4096.0f;
    const float row = 29.0f * SCALE;
    const struct
    {
        const wchar_t* text;
        std::size_t rows;
        // The width of the widest row, not the sum: for "one\nthree" that is the five characters
        // of the second.
        float width;
        float height;
    } cases[] = {
        {L"one", 1, runWidth(3), spacing + row},
        {L"one\nthree", 2, runWidth(5), 2 * (spacing + row)},
        {L"", 1, 0.0f, spacing},
        {L"one\n", 2, runWidth(3), 2 * spacing + row},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        quarn::core::RefPtr<BubbleText> text(new BubbleText(c.text, nullptr));
        ASSERT_EQ(text->getRows().size(), c.rows);
        EXPECT_FLOAT_EQ(text->getWidth(), c.width);
        EXPECT_FLOAT_EQ(text->getHeight(), c.height);
        EXPECT_FLOAT_EQ(text->getSpacing(), 3.75f);
        EXPECT_FLOAT_EQ(text->getRows()[0]->getTranslation().y, -spacing);
        if (c.rows == 2) {
            // The second row starts below the first row and two gaps, at -(21.75 + 7.5) = -29.25.
            // For "one\n" that is also the whole height, because its empty last row adds a gap and
            // no text height.
            EXPECT_FLOAT_EQ(text->getRows()[1]->getTranslation().y, -(row + 2 * spacing));
        }
    }
}

// Pictures of no height have no aspect: no width, and no division by zero.
TEST_F(BubbleTextTest, APictureOfNoHeightTakesNoWidth)
{
    picture("textures.flat", 0, 0);
    quarn::core::RefPtr<BubbleTextRow> row(new BubbleTextRow(L"[textures.flat]"));
    ASSERT_EQ(row->getFragments().size(), 1u);
    // The fragment stays in the row without a visual, and the row keeps the height of the plain
    // font size, 29 * 0.75.
    EXPECT_EQ(row->getFragments()[0]->width(), 0.0f);
    EXPECT_EQ(row->getFragments()[0]->getVisual(), nullptr);
    EXPECT_FLOAT_EQ(row->getHeight(), 21.75f);
}

// Outside a level the markup still parses; controls then have no name.
TEST_F(BubbleTextTest, WithoutADirectorTextsTakeNoRoomAndControlsNoFragment)
{
    // The blank between <jump> and #red forms a fragment of its own, as the control leaves nothing
    // there; the blank after the colour name belongs to the markup and is dropped.
    quarn::core::RefPtr<BubbleTextRow> row(new BubbleTextRow(L"a <jump> #red b#", nullptr));
    ASSERT_EQ(row->getFragments().size(), 3u) << "\"a \", \" \" and \"b\"";
    EXPECT_EQ(row->getWidth(), 0.0f);
    EXPECT_EQ(row->getFragments()[0]->getVisual(), nullptr);
}

} // namespace
