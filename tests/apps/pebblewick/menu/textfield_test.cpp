#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "apps/pebblewick/menu/textfield.h"
#include "quarn/graphics/font.h"

namespace quarn::pebblewick {
namespace {

// The built-in font moves the pen by 12 pixels for every character, so a
// wrap width of 60 holds five characters.
class TextFieldTest : public ::testing::Test
{
protected:
    TextFieldRefPtr field(float wrapWidth)
    {
        return TextFieldRefPtr(new TextField(quarn::graphics::Font::courierFont(), wrapWidth, 1.5f));
    }
    std::u16string shown(float wrapWidth, const std::u16string& text)
    {
        TextFieldRefPtr made = field(wrapWidth);
        made->setText(text);
        return made->getTextVisual()->getText();
    }
};

TEST_F(TextFieldTest, BreaksAtSpacesKeepingTheSpaceAndTreatsLineFeedsAsSpaces)
{
    struct Case
    {
        float wrap;
        std::u16string text;
        std::u16string expected;
    };
    const Case cases[] = {
        {60, u"", u""},
        {60, u" ", u" "},
        {200, u"ab\ncd", u"ab cd"},
        {60, u"aaa bbb ccc", u"aaa \nbbb \nccc"},
        // Exactly the wrap width still fits: only a wider line breaks.
        {60, u"aaa b", u"aaa b"},
        {60, u"ab\ncd\nef", u"ab cd \nef"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.wrap, c.text), c.expected) << c.wrap;
}

TEST_F(TextFieldTest, AWordWiderThanTheWrapWidthIsBrokenWhereItStopsFitting)
{
    // Each line break used to come once per further character of the word,
    // with nothing between them.
    EXPECT_EQ(shown(60, u"abcdefghijkl"), u"abcde\nfghij\nkl");
    EXPECT_EQ(shown(60, u"ab abcdefgh"), u"ab \nabcde\nfgh");
    EXPECT_EQ(shown(60, u"abcdefg xy"), u"abcde\nfg xy");
}

TEST_F(TextFieldTest, EveryLineFitsAndNothingOfTheTextIsLost)
{
    std::u16string text;
    for (int i = 0; i < 60; ++i)
        text += std::u16string(std::size_t(1 + (i * 7) % 13), char16_t(u'a' + i % 26)) + (i % 9 ? u" " : u"\n");
    TextFieldRefPtr made = field(100);
    made->setText(text);
    const std::u16string result = made->getTextVisual()->getText();
    // Measured the way the GUI lays the text out, not the way the field
    // keeps its running widths.
    const quarn::gui::GuiText& measure = *made->getTextVisual();
    std::size_t start = 0;
    while (start <= result.size()) {
        const std::size_t end = std::min(result.find(u'\n', start), result.size());
        std::u16string line = result.substr(start, end - start);
        if (!line.empty() && line.back() == u' ')
            line.pop_back();
        EXPECT_LE(measure.textWidth(line), 100) << std::string(line.begin(), line.end());
        start = end + 1;
    }
    std::u16string joined = result;
    joined.erase(std::remove(joined.begin(), joined.end(), u'\n'), joined.end());
    std::u16string spaced = text;
    std::replace(spaced.begin(), spaced.end(), u'\n', u' ');
    EXPECT_EQ(joined, spaced);
}

TEST_F(TextFieldTest, IsAScaledNodeDrawingItsTextAndAnnouncingTheChange)
{
    TextFieldRefPtr made = field(60);
    EXPECT_EQ(made->getVisual(), made->getTextVisual());
    EXPECT_EQ(made->getTextVisual()->getFont(), quarn::graphics::Font::courierFont());
    EXPECT_FLOAT_EQ(made->getScale().x, 1.5f);
    EXPECT_FLOAT_EQ(made->getScale().y, 1.5f);
    EXPECT_FLOAT_EQ(made->getScale().z, 1.0f);
    EXPECT_TRUE(made->getTextVisual()->getText().empty());
    made->getTextVisual()->updateMeshIfDirty();
    made->setText(u"hi");
    EXPECT_NE(made->getTextVisual()->getFlags() & quarn::objects::Visual::FLAG_MESH_DIRTY, 0u);
}

} // namespace
} // namespace quarn::pebblewick
