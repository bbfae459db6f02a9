/*
 * Builds wnft font files in memory, imports them into a Font and checks the glyph metrics, the
 * texture image and the way bad data is reported. makeWnft gives each width, rectangle and pixel a
 * value computed from its index, so the expected results can be worked out by hand. Data with
 * another magic makes the import return false, while data that breaks off later throws. The last
 * test imports a file written by the separate wnftbake tool, and so needs that tool built and the
 * DejaVu font installed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/graphics/font.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/import/wrennetfontimporter.h"

namespace quarn::import::test {

using quarn::graphics::Font;
using quarn::graphics::FontRefPtr;
using quarn::graphics::PixelFormat;

namespace {

// The character range is half open: 32 to 128 describes 96 characters, the last of them 127.
struct WnftShape
{
    unsigned first = 32;
    unsigned end = 128;
    unsigned lineHeight = 14;
    unsigned width = 64;
    unsigned height = 200;
};

// Low byte first, unlike the PSD numbers; bits above the sixteenth are dropped.
void put16(std::string& out, unsigned value)
{
    out += char(value & 0xFF);
    out += char(value >> 8);
}

// Character i is i + 3 wide, at left 2i, top i, right 2i + 5, bottom i + 9;
// the alpha of pixel k is k mod 251.
std::string makeWnft(const WnftShape& s)
{
    std::string out = "wnft";
    out += char(s.first);
    out += char(s.end);
    put16(out, s.lineHeight);
    put16(out, s.width);
    put16(out, s.height);
    // The count is taken modulo 256, as first and end are single bytes: from 250 to 4 gives 10,
    // and equal codes give 0.
    const unsigned n = std::uint8_t(s.end - s.first);
    for (unsigned i = 0; i < n; ++i)
        put16(out, i + 3);
    for (unsigned i = 0; i < n; ++i) {
        put16(out, 2 * i);
        put16(out, i);
        put16(out, 2 * i + 5);
        put16(out, i + 9);
    }
    // 251 is not a multiple of the row width 64, so neighbouring rows begin with different values
    // (0, 64, 128, 192, 5) and a shifted row would show up.
    for (unsigned k = 0; k < s.width * s.height; ++k)
        out += char(k % 251);
    return out;
}

bool importBytes(const std::string& bytes, Font& font)
{
    std::istringstream stream(bytes);
    WrennetFontImporter importer;
    return importer.importStream(stream, font);
}

} // namespace

TEST(WrennetFontImporter, ReadsHeaderTablesAndImage)
{
    const WnftShape shape;
    const std::string file = makeWnft(shape);
    // Header, width table, rectangle table (four 16-bit numbers each) and one alpha byte per
    // pixel: 12 + 192 + 768 + 12800 bytes. The cuts in the refusal test rely on this layout.
    ASSERT_EQ(file.size(), 12u + 96 * 2 + 96 * 8 + 64 * 200);
    FontRefPtr font(new Font);
    ASSERT_TRUE(importBytes(file, *font));
    EXPECT_EQ(font->getFirstChar(), 32);
    // This is the end value from the header, one past the last glyph.
    EXPECT_EQ(font->getLastChar(), 128);
    EXPECT_EQ(font->getLineHeight(), 14u);
    ASSERT_EQ(font->getGlyphs().size(), 96u);
    const quarn::graphics::Glyph& space = *font->getGlyph(32);
    EXPECT_FLOAT_EQ(space.t0, 1.0f);  // top row 0
    // Index 10 has left 20, top 10, right 25 and bottom 19. The t coordinates run upwards from the
    // bottom of the texture, hence the subtraction from 1.
    const quarn::graphics::Glyph& g = *font->getGlyph(32 + 10);
    EXPECT_FLOAT_EQ(g.s0, 20.0f / 64.0f);
    EXPECT_FLOAT_EQ(g.t0, 1.0f - 10.0f / 256.0f);  // texture height, not image height
    EXPECT_FLOAT_EQ(g.s1, 25.0f / 64.0f);
    EXPECT_FLOAT_EQ(g.t1, 1.0f - 19.0f / 256.0f);
    // Width and advance come from the width table (10 + 3), not from the rectangle, which is only
    // 5 wide; the height is the line height, not the rectangle's 9.
    EXPECT_EQ(g.width, 13);
    EXPECT_EQ(g.height, 14);
    EXPECT_FLOAT_EQ(g.offsetX, 0.0f);
    EXPECT_FLOAT_EQ(g.offsetY, -14.0f);
    EXPECT_FLOAT_EQ(g.advance, 13.0f);

    const quarn::graphics::Image& image = font->getImage();
    EXPECT_TRUE(image.getPixelFormat() == PixelFormat::RGBA8888);
    ASSERT_EQ(image.getWidth(), 64u);
    ASSERT_EQ(image.getHeight(), 256u);
    const quarn::graphics::Image::ReadLock lock(image);
    // Mismatches are counted and reported once, instead of up to 16384 separate failures.
    int wrong = 0;
    for (unsigned k = 0; k < 64 * 256; ++k) {
        const std::uint8_t* p = lock.bytes() + 4 * k;
        const bool inside = k < 64 * 200;
        // Rows below the font image are zero; they were uploaded uninitialised.
        const std::uint8_t colour = inside ? 255 : 0;
        const std::uint8_t alpha = inside ? std::uint8_t(k % 251) : 0;
        wrong += p[0] != colour || p[1] != colour || p[2] != colour || p[3] != alpha;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(WrennetFontImporter, TextureHeightIsAPowerOfTwoOfAtLeast128)
{
    // The result is the next power of two, held between 128 and 4096: 129 gives 256, 0 still gives
    // 128, and 65535 stops at 4096.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 128}, {1, 128}, {100, 128}, {128, 128}, {129, 256}, {200, 256}, {256, 256},
        {1025, 2048}, {2048, 2048}, {2049, 4096}, {3000, 4096}, {65535, 4096},
    };
    for (const auto& [image, texture] : cases)
        EXPECT_EQ(WrennetFontImporter::textureHeight(image), texture) << image;
}

TEST(WrennetFontImporter, EmptyRangesAndWrappedCounts)
{
    WnftShape empty;
    empty.first = empty.end = 65;
    empty.height = 100;
    FontRefPtr font(new Font);
    ASSERT_TRUE(importBytes(makeWnft(empty), *font));
    EXPECT_TRUE(font->getGlyphs().empty());
    // A font without characters still gets its image, with 100 rows rounded up to 128.
    EXPECT_EQ(font->getImage().getHeight(), 128u);

    // Codes are bytes: from 250 to 4 are 10 characters.
    WnftShape wrapped;
    wrapped.first = 250;
    wrapped.end = 4;
    ASSERT_TRUE(importBytes(makeWnft(wrapped), *font));
    EXPECT_EQ(font->getGlyphs().size(), 10u);
}

TEST(WrennetFontImporter, ShortOrForeignDataIsRefusedByKind)
{
    const WnftShape shape;
    const std::string file = makeWnft(shape);
    // Too short for the magic, or another magic: not this format.
    for (const std::string& foreign : {std::string(), std::string("wn"), std::string("wnfx") + file.substr(4)}) {
        FontRefPtr font(new Font);
        EXPECT_FALSE(importBytes(foreign, *font));
    }
    // Inside the header: the binary reader's error.
    FontRefPtr font(new Font);
    // Nine bytes end halfway through the 16-bit width, which occupies bytes 8 and 9.
    EXPECT_THROW(importBytes(file.substr(0, 9), *font), quarn::io::FileReadException);
    // Inside the tables or the image: unexpected content.
    for (std::size_t cut : {std::size_t(12 + 50), std::size_t(12 + 192 + 400), file.size() - 1}) {
        SCOPED_TRACE(cut);
        try {
            importBytes(file.substr(0, cut), *font);
            ADD_FAILURE() << "no exception";
        } catch (const quarn::io::ContentException& e) {
            EXPECT_EQ(e.getMessage(), "Unexpected file content");
        }
    }
    // The same font went through all the throwing imports, so a failed import must not leave
    // glyphs behind.
    EXPECT_TRUE(font->getGlyphs().empty());
}

TEST(WrennetFontImporter, ReadsWhatTheBakerWrites)
{
    const std::string out = std::string(QUARN_BINARY_DIR) + "/tests/wnftbake_test.wnft";
    const std::string command = std::string(QUARN_BINARY_DIR) +
                                "/tools/wnftbake /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf 13 " + out;
    // An assertion ends the test here, because without the baked file nothing below has meaning.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out, std::ios::binary);
    FontRefPtr font(new Font);
    WrennetFontImporter importer;
    ASSERT_TRUE(importer.importStream(in, *font));
    EXPECT_EQ(font->getFirstChar(), 32);
    // As above, this is the end of the range, so the last baked character is 254.
    EXPECT_EQ(font->getLastChar(), 255);
    EXPECT_EQ(font->getLineHeight(), 13u);
    // A monospaced font: every printable character advances alike.
    const float advance = font->getGlyph('M')->advance;
    EXPECT_GT(advance, 5.0f);
    for (int c = 33; c < 127; ++c)
        EXPECT_FLOAT_EQ(font->getGlyph(c)->advance, advance) << c;
    EXPECT_EQ(font->getImage().getHeight(), 256u);
    // Reached even when an EXPECT fails, but not after a failed ASSERT, which leaves the file in
    // the build directory.
    std::remove(out.c_str());
}

} // namespace quarn::import::test
