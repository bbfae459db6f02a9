/*
 * Bakes real TrueType fonts into glyph images with TrueTypeFontImporter and checks the glyph
 * records, the growth of the image and the refusal of damaged data. The tests read a font file
 * into a string, sometimes alter its bytes, and import it through a string stream. The importer
 * keeps its image format between imports, so tests that depend on a starting size use an importer
 * of their own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "quarn/graphics/font.h"
#include "quarn/modules/truetype/truetypefontimporter.h"
#include "tests/support/logcapture.h"

namespace quarn::truetype::test {

using quarn::graphics::Font;
using quarn::graphics::FontRefPtr;
using quarn::graphics::PixelFormat;
using quarn::test::LogCapture;

namespace {

const char* const DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const DEJAVU_MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A file that cannot be opened gives an empty string, not an error.
std::string fileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool importBytes(TrueTypeFontImporter& importer, const std::string& bytes, Font& font)
{
    std::istringstream stream(bytes);
    return importer.importStream(stream, font);
}

// Font files store numbers with the highest byte first. Each byte is made unsigned and then
// widened before the shift, so neither a negative char nor the sign bit of int can spoil the
// result.
std::uint32_t big32(const std::string& s, std::size_t at)
{
    return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint8_t(s[at + 3]);
}

} // namespace

TEST(TrueTypeFontImporter, BakesCharacters32To255WithTheirRecords)
{
    const std::string ttf = fileBytes(DEJAVU_MONO);
    ASSERT_FALSE(ttf.empty()) << "fonts-dejavu-core is a test dependency";
    FontRefPtr font(new Font(15));
    TrueTypeFontImporter importer;
    ASSERT_TRUE(importBytes(importer, ttf, *font));
    EXPECT_EQ(font->getFirstChar(), 32);
    EXPECT_EQ(font->getLastChar(), 255);
    // 255 - 32 + 1 characters, both ends included.
    EXPECT_EQ(font->getGlyphs().size(), 224u);
    EXPECT_EQ(font->getLineHeight(), 15u);
    EXPECT_TRUE(font->getImage().getPixelFormat() == PixelFormat::RGBA8888);
    EXPECT_EQ(font->getImage().getWidth(), 256u);
    EXPECT_EQ(font->getImage().getHeight(), 256u);
    // Space: half the size, truncated, whatever its box.
    EXPECT_EQ(font->getGlyph(' ')->width, 7);
    for (int c = 33; c < 127; ++c) {
        const quarn::graphics::Glyph& g = *font->getGlyph(c);
        SCOPED_TRACE(c);
        // v runs from 1 at the top downwards: the top edge has the larger v.
        EXPECT_GE(g.t0, g.t1);
        EXPECT_LE(g.t0, 1.0f);
        // Texture coordinates are fractions of the 256 pixel image, so their difference times 256
        // is the glyph's size in pixels.
        EXPECT_NEAR((g.t0 - g.t1) * 256.0f, float(g.height), 1e-3f);
        EXPECT_NEAR((g.s1 - g.s0) * 256.0f, float(g.width), 1e-3f);
        EXPECT_GT(g.advance, 0.0f);
        if (c >= 'A' && c <= 'Z') {
            EXPECT_LT(g.offsetY, 0.0f); // capitals stand on the baseline
        }
    }
    // The first row of the image holds the first baked glyphs: its v is 1.
    const quarn::graphics::Glyph& first = *font->getGlyph('!');
    // The top edge lies one pixel row below the top of the image, so v is 255/256.
    EXPECT_FLOAT_EQ(first.t0, 1.0f - 1.0f / 256.0f);
}

TEST(TrueTypeFontImporter, GrowsTheImageAndKeepsTheGrownSize)
{
    const std::string ttf = fileBytes(DEJAVU_SANS);
    TrueTypeFontImporter importer;
    FontRefPtr font(new Font(40));
    LogCapture log;
    ASSERT_TRUE(importBytes(importer, ttf, *font));
    EXPECT_TRUE(log.contains(" out of 224 glyphs fit into font image!")) << log.text();
    EXPECT_TRUE(log.contains("Resizing ImageFormat to width: 512  height: 256")) << log.text();
    const std::uint32_t width = font->getImage().getWidth();
    const std::uint32_t height = font->getImage().getHeight();
    EXPECT_GE(width, 512u);
    // The growth is stored in the importer as well as in the font's image; the second import below
    // depends on that.
    EXPECT_EQ(importer.getImageFormat().getWidth(), width);
    EXPECT_EQ(importer.getImageFormat().getHeight(), height);

    // A small font now starts at the grown size.
    FontRefPtr small(new Font(10));
    // A capture of its own is needed, since the first one already holds "Resizing" messages.
    LogCapture quiet;
    ASSERT_TRUE(importBytes(importer, ttf, *small));
    EXPECT_EQ(small->getImage().getWidth(), width);
    EXPECT_FALSE(quiet.contains("Resizing"));
}

TEST(TrueTypeFontImporter, GrowsFromASetImageFormat)
{
    TrueTypeFontImporter importer;
    importer.setImageFormat(64, 64, 8);
    FontRefPtr font(new Font(24));
    LogCapture log;
    ASSERT_TRUE(importBytes(importer, fileBytes(DEJAVU_SANS), *font));
    // The sides double in turn, width first: 64 x 64 becomes 128 x 64 and then 128 x 128.
    EXPECT_TRUE(log.contains("Resizing ImageFormat to width: 128  height: 64")) << log.text();
    EXPECT_TRUE(log.contains("Resizing ImageFormat to width: 128  height: 128")) << log.text();
}

TEST(TrueTypeFontImporter, StopsGrowingAtTheLargestImage)
{
    // At this size not even the largest image takes every glyph; the image
    // grew without end before.
    TrueTypeFontImporter importer;
    // Starting at half the largest width leaves a single doubling before the limit is reached.
    importer.setImageFormat(TrueTypeFontImporter::MAX_IMAGE_SIZE / 2, TrueTypeFontImporter::MAX_IMAGE_SIZE, 8);
    FontRefPtr font(new Font(1000));
    try {
        importBytes(importer, fileBytes(DEJAVU_SANS), *font);
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Font image too small!");
    }
    // A font whose import failed is left without an image.
    EXPECT_FALSE(font->getImage().created());
}

TEST(TrueTypeFontImporter, DataThatIsNoSoundFontAnswersFalse)
{
    const std::string ttf = fileBytes(DEJAVU_MONO);
    // A table record pointing past the end of the file.
    std::string farTable = ttf;
    // The file header takes 12 bytes, and each table record after it 16: tag, checksum, offset and
    // length. Byte 8 of a record is thus the top byte of the offset, and 0x7F there puts the table
    // more than 2 billion bytes into the file.
    const std::size_t record = 12;
    farTable[record + 8] = char(0x7F);
    std::string manyTables = ttf.substr(0, 64);
    // Byte 4 is the high byte of the table count. 0xFF claims at least 65280 records of 16 bytes,
    // while only 64 bytes are kept.
    manyTables[4] = char(0xFF);
    const struct { const char* name; std::string bytes; } cases[] = {
        {"empty", ""},
        {"three bytes", ttf.substr(0, 3)},
        {"text", "this is no font, only some text"},
        {"table beyond the end", farTable},
        {"directory beyond the end", manyTables},
        {"cut after the directory", ttf.substr(0, 12 + 16 * 4)},
    };
    // Confirms that the altered field held a real offset in the intact font.
    ASSERT_GT(big32(ttf, record + 8), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FontRefPtr font(new Font(12));
        TrueTypeFontImporter importer;
        EXPECT_FALSE(importBytes(importer, c.bytes, *font));
        EXPECT_TRUE(font->getGlyphs().empty());
    }
}

} // namespace quarn::truetype::test
