/*
 * Checks text measuring, the built-in Courier font, loading through an importer, and font
 * resources. The measuring tests use three made-up glyphs, so widths can be added up by hand. The
 * Courier tests go from glyph metrics to texture coordinates and on to the alpha stored in the
 * font image. Character ranges exclude their last character throughout, which explains the glyph
 * counts.
 */
#include <gtest/gtest.h>

#include <istream>

#include "quarn/assets/assetmanager.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/fontimporter.h"
#include "quarn/graphics/fontresource.h"
#include "quarn/reflect/reflector.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::graphics {
namespace {

// Glyphs 'a', 'b', 'c' advancing 5, 7 and 9 pixels, 4, 6 and 8 wide.
std::vector<Glyph> abcGlyphs()
{
    std::vector<Glyph> glyphs(3);
    for (int i = 0; i < 3; ++i) {
        glyphs[std::size_t(i)].advance = float(5 + 2 * i);
        glyphs[std::size_t(i)].width = 4 + 2 * i;
    }
    return glyphs;
}

float measure(const std::u16string& text, float spacing = 1.0f)
{
    const std::vector<Glyph> glyphs = abcGlyphs();
    // The range 'a' to 'd' excludes 'd' and so matches the three glyphs. Characters outside it
    // advance by 3.
    return Font::measureText(text.c_str(), u'a', glyphs.data(), spacing, 3.0f, u'd');
}

TEST(FontTest, MeasureTextReturnsTheWidestLine)
{
    // Spacing goes between characters, not after the last: "ab" is 5 + 1 + 7 = 13 and "abc" is 5 +
    // 1 + 7 + 1 + 9 = 23. A line ends at CR, LF or CR LF, and the widest line counts. "aZ" is 5 +
    // 1 + 3 = 9.
    const std::pair<std::u16string, float> cases[] = {
        {u"", 0.0f},
        {u"ab", 13.0f},
        {u"ab\r\nabc", 23.0f},
        {u"abc\nab", 23.0f},
        {u"ab\rabc\r\n", 23.0f},
        {u"a\r\n\r\nb", 7.0f},
        {u"aZ", 9.0f},  // outside the range: the default advance
        {u"\n", 0.0f}};
    for (const auto& [text, width] : cases)
        EXPECT_FLOAT_EQ(measure(text), width) << std::string(text.begin(), text.end());
    EXPECT_FLOAT_EQ(measure(u"abc", 0.0f), 21.0f);
}

TEST(FontTest, TextHeightCountsLineBreaks)
{
    EXPECT_FLOAT_EQ(Font::textHeight(u"a\r\nb\nc", 22.0f), 66.0f);
    // LF followed by CR counts as two breaks, unlike CR LF, so this makes four lines of 10. Empty
    // text still has the height of one line.
    EXPECT_FLOAT_EQ(Font::textHeight(u"a\rb\n\rc", 10.0f), 40.0f);
    EXPECT_FLOAT_EQ(Font::textHeight(u"", 10.0f), 10.0f);
}

TEST(FontTest, TextWidthInPixelsSumsGlyphWidths)
{
    FontRefPtr font(new Font(10));
    font->setRange(u'a', u'd');
    font->getGlyphs() = abcGlyphs();
    // Glyph widths are added without spacing: 4 + 6 + 8 = 18. Outside the range half the font size
    // counts, so "a?" is 4 + 10 / 2 = 9.
    EXPECT_EQ(Font::textWidthInPixels(u"abc", *font), 18);
    EXPECT_EQ(Font::textWidthInPixels(u"a?", *font), 9) << "half the size outside the range";
}

TEST(FontTest, TheCourierFontIsAFixedTwelveByTwentyTwoBitmap)
{
    Font* font = Font::courierFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Font::courierFont(), font);
    EXPECT_EQ(font->getName(), "courier.wnft");
    EXPECT_EQ(font->getSize(), 22);
    EXPECT_EQ(font->getFirstChar(), 32);
    EXPECT_EQ(font->getLastChar(), 255);
    // 255 - 32 = 223, as the last character is not part of the range.
    ASSERT_EQ(font->getGlyphs().size(), 223u);
    for (const Glyph& glyph : font->getGlyphs()) {
        EXPECT_EQ(glyph.advance, 12.0f);
        EXPECT_EQ(glyph.width, 12);
        EXPECT_EQ(glyph.height, 22);
        EXPECT_EQ(glyph.offsetY, -22.0f);
        EXPECT_NEAR(glyph.s1 - glyph.s0, 12.0f / 256.0f, 1e-6);
        // t0 is the upper edge and the larger value, because t grows upwards while image rows
        // count downwards.
        EXPECT_NEAR(glyph.t0 - glyph.t1, 22.0f / 256.0f, 1e-6);
        // No cell may reach below image row 230.
        EXPECT_GE(glyph.t1, 1.0f - 230.0f / 256.0f - 1e-6);
    }
    const Image& image = font->getImage();
    EXPECT_EQ(image.getWidth(), 256u);
    EXPECT_EQ(image.getHeight(), 256u);
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(font->describe(), "courier.wnft (" + image.getFormat().toString() + ")");

    // "Hello" is the wider line: 5 * 12 = 60 with no spacing, against 24 for "ab".
    EXPECT_FLOAT_EQ(Font::measureText(u"Hello\nab", font->getFirstChar(), font->getGlyphs().data(), 0.0f, 11.0f,
                                      font->getLastChar()),
                    60.0f);
    EXPECT_EQ(Font::textWidthInPixels(u"Hello", *font), 60);
}

// The alpha of the glyph's cell, summed.
int inkOf(const Font& font, char16_t c)
{
    const Glyph* glyph = font.getGlyph(c);
    // Turns texture coordinates back into pixels of the 256x256 image. Adding 0.5 rounds to the
    // nearest pixel, so a float just under a whole number does not slip one pixel back; 1 - t0
    // turns the upward t into a row from the top.
    const auto x0 = std::uint32_t(glyph->s0 * 256.0f + 0.5f);
    const auto y0 = std::uint32_t((1.0f - glyph->t0) * 256.0f + 0.5f);
    int ink = 0;
    for (std::uint32_t y = y0; y < y0 + 22; ++y)
        for (std::uint32_t x = x0; x < x0 + 12; ++x) {
            const PixelBuffer::Pixel pixel = font.getImage().getPixel(x, y);
            // Red is 255 even where the glyph is transparent; the shape is in the alpha.
            EXPECT_EQ(pixel[0], 255);
            ink += pixel[3];
        }
    return ink;
}

TEST(FontTest, CourierGlyphsHoldInkWherePrintableCharactersAre)
{
    const Font& font = *Font::courierFont();
    EXPECT_EQ(inkOf(font, u' '), 0);
    EXPECT_EQ(inkOf(font, 0x7F), 0);
    EXPECT_EQ(inkOf(font, 0xA0), 0);
    // Asks for more than ten fully opaque pixels' worth of alpha. 0xFE is the last character in
    // the range.
    for (char16_t c : {u'A', u'g', u'~', u'0', u'@', char16_t(0xE9), char16_t(0xFE)})
        EXPECT_GT(inkOf(font, c), 255 * 10) << int(c);
    EXPECT_GT(inkOf(font, u'W'), inkOf(font, u'.'));
    // Rows below the bitmap stay transparent.
    EXPECT_EQ(font.getImage().getPixel(100, 240)[3], 0);
}

// Reads "TFNT" files: the text after the tag becomes the font's name.
class TestFontImporter : public FontImporter
{
public:
    // A null pointer after index 0 ends the list of extensions.
    const char* extension(unsigned index) const override { return index == 0 ? "tfnt" : nullptr; }
    const char* formatName() const override { return "test font"; }
    // Accepts a stream by its first word and sets a range of two characters, 65 and 66. Any other
    // tag gives false and leaves the font as it was.
    bool importStream(std::istream& stream, Font& font) override
    {
        std::string tag;
        stream >> tag;
        if (tag != "TFNT")
            return false;
        font.setRange(65, 67);
        return true;
    }
};

TEST(FontTest, LoadFromFileNamesTheFontAfterFileAndSize)
{
    // The test hands no importer to the loader, so this registration has to come before the load
    // for the type to be found.
    quarn::reflect::Reflector<TestFontImporter>("quarn::graphics::test::TestFontImporter")
        .base<FontImporter>()
        .constructor<>();
    const std::filesystem::path directory = quarn::test::freshScratchDirectory("font");
    quarn::test::writeFile(directory / "sans.tfnt", "TFNT");
    quarn::assets::AssetManager& assets = quarn::assets::AssetManager::instanceMutable();
    // The asset manager is shared by the process, so its root is put back right after the load.
    const std::string root = assets.getRootDirectory();
    assets.setRootDirectory(directory.string());
    FontRefPtr font = Font::loadFromFile("sans.tfnt", 16);
    assets.setRootDirectory(root);
    EXPECT_EQ(font->getName(), "sans.tfnt_16");
    EXPECT_EQ(font->getSize(), 16);
    EXPECT_EQ(font->getGlyphs().size(), 2u);
    // The caller holds the sole reference; neither importer nor loader keeps one.
    EXPECT_EQ(font->getReferenceCount(), 1);
}

TEST(FontTest, FontResourcesHoldAndCloneTheFont)
{
    FontResourceRefPtr empty(new FontResource);
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_EQ(empty->toString(), "");
    FontResourceRefPtr resource(new FontResource(Font::courierFont()));
    EXPECT_EQ(resource->data(), Font::courierFont());
    // The size counts the image's pixel bytes, 262144 here, without the glyphs.
    EXPECT_EQ(resource->size(), 256u * 256u * 4u);
    EXPECT_EQ(resource->toString(), Font::courierFont()->describe());
    FontResourceRefPtr clone(resource->clone());
    // Cloning a resource shares the font, while copying a Font, as below, makes a separate image.
    EXPECT_EQ(clone->getFont(), Font::courierFont());

    FontRefPtr copy(new Font(*Font::courierFont()));
    EXPECT_NE(&copy->getImage(), &Font::courierFont()->getImage());
    EXPECT_EQ(copy->getGlyphs().size(), 223u);
    EXPECT_EQ(copy->getName(), "courier.wnft");
}

} // namespace
} // namespace quarn::graphics
