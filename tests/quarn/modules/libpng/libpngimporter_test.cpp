/*
 * Generates PNG files of many shapes and checks that the importer turns them into 8-bit RGB or
 * RGBA. The raw samples come from a formula over position and channel, which both the row writer
 * and the expected-colour function evaluate, so no reference pictures are needed. Other tests feed
 * in streams without a signature, which must answer false, and damaged or cut files, which must
 * throw; in both cases the target image keeps its old contents. The last test registers a rival
 * importer to check who is asked first.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "quarn/assets/importer.h"
#include "quarn/assets/resourceloader.h"
#include "quarn/graphics/image.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/libpng/libpngimporter.h"
#include "quarn/reflect/reflector.h"
#include "tests/support/logcapture.h"
#include "tests/support/pngfixtures.h"

namespace quarn::libpng::test {

using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::graphics::PixelFormat;
using quarn::test::LogCapture;
using quarn::test::PngShape;
using quarn::test::writePng;

namespace {

// Odd on purpose of coverage: 13 samples of 1 bit fill 2 bytes with 3 bits to spare, and neither
// side is a multiple of the 8 x 8 interlace pattern.
constexpr std::uint32_t WIDTH = 13;
constexpr std::uint32_t HEIGHT = 9;

// A palette image has one channel in the file, the index, though it expands to three or four.
int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
    }
}

// The value stored in the file, before any scaling. It depends on its arguments alone, which keeps
// makeRows and expected in agreement. For 4-bit grey at (2, 1): 2 * 7919 + 104729 = 120567, masked
// with 15 to 7.
unsigned rawSample(const PngShape& shape, std::uint32_t x, std::uint32_t y, int c)
{
    // Keeps the index within the palette, which must not be empty.
    if (shape.colorType == PNG_COLOR_TYPE_PALETTE)
        return (x + 3 * y) % shape.palette.size();
    const unsigned mask = (1u << shape.bitDepth) - 1;
    return (x * 7919u + y * 104729u + unsigned(c) * 31u) & mask;
}

// The file's rows, samples packed as the bit depth wants.
std::vector<std::vector<png_byte>> makeRows(const PngShape& shape)
{
    const int channels = channelsOf(shape.colorType);
    std::vector<std::vector<png_byte>> rows;
    for (std::uint32_t y = 0; y < shape.height; ++y) {
        // Rounded up to whole bytes: 13 samples of 4 bits are 52 bits, so 7 bytes. They start as
        // zero, which the |= below relies on.
        std::vector<png_byte> row((shape.width * channels * shape.bitDepth + 7) / 8);
        // Restarts with each row, because a PNG row begins on a byte boundary.
        std::size_t bit = 0;
        for (std::uint32_t x = 0; x < shape.width; ++x)
            for (int c = 0; c < channels; ++c, bit += shape.bitDepth) {
                const unsigned v = rawSample(shape, x, y, c);
                // PNG stores 16-bit samples with the high byte first.
                if (shape.bitDepth == 16) {
                    row[bit / 8] = png_byte(v >> 8);
                    row[bit / 8 + 1] = png_byte(v);
                } else {
                    // Samples fill a byte from its high end: at 4 bits the first is shifted by 8 -
                    // 4 - 0 = 4, the second by 8 - 4 - 4 = 0.
                    row[bit / 8] |= png_byte(v << (8 - shape.bitDepth - bit % 8));
                }
            }
        rows.push_back(std::move(row));
    }
    return rows;
}

// 16-bit samples lose their low byte, so 0x1234 becomes 0x12. Smaller depths are stretched to the
// full range: 7 of 15 becomes 7 * 255 / 15 = 119. The division leaves no remainder, as 255 is a
// multiple of 1, 3, 15 and 255.
std::uint8_t to8(unsigned v, int depth)
{
    return depth == 16 ? std::uint8_t(v >> 8) : std::uint8_t(v * 255 / ((1u << depth) - 1));
}

// Alpha comes from an alpha channel, from alpha values for palette entries or from a single
// transparent colour; any of these calls for RGBA output.
bool hasAlpha(const PngShape& shape)
{
    return (shape.colorType & PNG_COLOR_MASK_ALPHA) || !shape.paletteAlpha.empty() || shape.hasTransparentColor;
}

// R, G, B, A as the importer must deliver pixel (x, y).
std::array<std::uint8_t, 4> expected(const PngShape& shape, std::uint32_t x, std::uint32_t y)
{
    const int d = shape.bitDepth;
    if (shape.colorType == PNG_COLOR_TYPE_PALETTE) {
        const unsigned i = rawSample(shape, x, y, 0);
        const png_color& c = shape.palette[i];
        // The alpha table may be shorter than the palette; entries past its end are opaque.
        return {c.red, c.green, c.blue, i < shape.paletteAlpha.size() ? shape.paletteAlpha[i] : std::uint8_t(255)};
    }
    // Without the colour bit the image is grey, and the one grey value fills red, green and blue.
    if (!(shape.colorType & PNG_COLOR_MASK_COLOR)) {
        const unsigned g = rawSample(shape, x, y, 0);
        std::uint8_t a = 255;
        if (shape.colorType & PNG_COLOR_MASK_ALPHA)
            a = to8(rawSample(shape, x, y, 1), d);
        else if (shape.hasTransparentColor && g == shape.transparentColor.gray)
            a = 0;
        return {to8(g, d), to8(g, d), to8(g, d), a};
    }
    const unsigned r = rawSample(shape, x, y, 0), g = rawSample(shape, x, y, 1), b = rawSample(shape, x, y, 2);
    // The transparent colour is compared with the raw samples, not the scaled ones. At 16 bits,
    // comparing after the reduction would also hide pixels that share only their high bytes.
    std::uint8_t a = 255;
    if (shape.colorType & PNG_COLOR_MASK_ALPHA)
        a = to8(rawSample(shape, x, y, 3), d);
    else if (shape.hasTransparentColor && r == shape.transparentColor.red && g == shape.transparentColor.green &&
             b == shape.transparentColor.blue)
        a = 0;
    return {to8(r, d), to8(g, d), to8(b, d), a};
}

PngShape shape(int colorType, int depth, bool interlaced)
{
    PngShape s;
    s.width = WIDTH;
    s.height = HEIGHT;
    s.colorType = colorType;
    s.bitDepth = depth;
    s.interlaced = interlaced;
    // At most 20 entries even at 8 bits, where 256 would be possible; depths 1, 2 and 4 get 2, 4
    // and 16. With i up to 19 the three formulas stay within a byte.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        for (unsigned i = 0; i < std::min(1u << depth, 20u); ++i)
            s.palette.push_back(png_color{png_byte(i * 12), png_byte(255 - i * 7), png_byte(i * 3 + 1)});
    return s;
}

bool importBytes(const std::string& bytes, Image& image)
{
    std::istringstream stream(bytes);
    LibPNGImporter importer;
    return importer.importStream(stream, image);
}

struct Variant
{
    std::string name;
    PngShape shape;
};

// Builds 15 combinations of colour type and depth, each plain and interlaced, and then six with
// transparency: 36 in all.
std::vector<Variant> variants()
{
    std::vector<Variant> list;
    // Lists the depths that PNG allows for each colour type.
    const struct { int type; std::vector<int> depths; const char* name; } kinds[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, "gray"},
        {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, "grayalpha"},
        {PNG_COLOR_TYPE_RGB, {8, 16}, "rgb"},
        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, "rgba"},
        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, "palette"},
    };
    for (const auto& kind : kinds)
        for (int depth : kind.depths)
            for (bool interlaced : {false, true}) {
                list.push_back({std::string(kind.name) + std::to_string(depth) + (interlaced ? "i" : ""),
                                shape(kind.type, depth, interlaced)});
            }
    PngShape paletteAlpha = shape(PNG_COLOR_TYPE_PALETTE, 2, false);
    // Two alpha values for four entries, so entries 2 and 3 must come out opaque.
    paletteAlpha.paletteAlpha = {0, 128};
    list.push_back({"palette2_trns", paletteAlpha});
    PngShape paletteAlpha8 = shape(PNG_COLOR_TYPE_PALETTE, 8, true);
    paletteAlpha8.paletteAlpha = {10, 20, 30, 40, 50};
    list.push_back({"palette8i_trns", paletteAlpha8});
    PngShape grayKey = shape(PNG_COLOR_TYPE_GRAY, 4, false);
    grayKey.hasTransparentColor = true;
    // Taking the key from a pixel of the image ensures that at least one pixel turns transparent.
    grayKey.transparentColor.gray = png_uint_16(rawSample(grayKey, 2, 1, 0));
    list.push_back({"gray4_trns", grayKey});
    PngShape gray16Key = shape(PNG_COLOR_TYPE_GRAY, 16, false);
    gray16Key.hasTransparentColor = true;
    gray16Key.transparentColor.gray = png_uint_16(rawSample(gray16Key, 5, 5, 0));
    list.push_back({"gray16_trns", gray16Key});
    for (int depth : {8, 16}) {
        PngShape rgbKey = shape(PNG_COLOR_TYPE_RGB, depth, depth == 16);
        rgbKey.hasTransparentColor = true;
        // The three key values come from the same pixel, since a pixel is transparent only if all
        // of its channels match.
        rgbKey.transparentColor.red = png_uint_16(rawSample(rgbKey, 4, 2, 0));
        rgbKey.transparentColor.green = png_uint_16(rawSample(rgbKey, 4, 2, 1));
        rgbKey.transparentColor.blue = png_uint_16(rawSample(rgbKey, 4, 2, 2));
        list.push_back({depth == 8 ? "rgb8_trns" : "rgb16i_trns", rgbKey});
    }
    return list;
}

} // namespace

TEST(LibPNGImporter, EveryColourTypeDepthAndInterlaceArrivesAsEightBitRgbOrRgba)
{
    for (const Variant& variant : variants()) {
        SCOPED_TRACE(variant.name);
        const PngShape& s = variant.shape;
        ImageRefPtr image(new Image);
        ASSERT_TRUE(importBytes(writePng(s, makeRows(s)), *image));
        ASSERT_EQ(image->getWidth(), s.width);
        ASSERT_EQ(image->getHeight(), s.height);
        const bool alpha = hasAlpha(s);
        EXPECT_TRUE(image->getPixelFormat() == (alpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888));
        const Image::ReadLock lock(*image);
        const unsigned bpp = alpha ? 4 : 3;
        // Mismatches are counted, so a broken variant gives one failure and not one for each byte.
        int wrong = 0;
        for (std::uint32_t y = 0; y < s.height; ++y)
            for (std::uint32_t x = 0; x < s.width; ++x) {
                const auto want = expected(s, x, y);
                // Assumes rows without padding, with the top row first.
                const std::uint8_t* got = lock.bytes() + (std::size_t(y) * s.width + x) * bpp;
                for (unsigned c = 0; c < bpp; ++c)
                    wrong += got[c] != want[c];
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(LibPNGImporter, StreamsWithoutTheSignatureAnswerFalseAndLeaveTheImage)
{
    const std::string png = writePng(shape(PNG_COLOR_TYPE_RGB, 8, false), makeRows(shape(PNG_COLOR_TYPE_RGB, 8, false)));
    // The signature is eight bytes long. One case ends a byte too early, and the last one differs
    // only in the eighth byte, 0b in place of 0a.
    const struct { const char* name; std::string bytes; } cases[] = {
        {"empty", ""},
        {"seven signature bytes", png.substr(0, 7)},
        {"text", "GIF89a, not a PNG at all"},
        {"damaged signature", "\x89PNG\r\n\x1a\x0b" + png.substr(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A 2 x 2 grey image marks the state that must survive.
        ImageRefPtr image(new Image(2, 2, PixelFormat::GRAYSCALE));
        EXPECT_FALSE(importBytes(c.bytes, *image));
        EXPECT_EQ(image->getWidth(), 2u);
        EXPECT_TRUE(image->getPixelFormat() == PixelFormat::GRAYSCALE);
    }
}

TEST(LibPNGImporter, DamagedAndCutFilesThrowAndLeaveTheImage)
{
    const PngShape s = shape(PNG_COLOR_TYPE_RGB_ALPHA, 8, false);
    const std::string png = writePng(s, makeRows(s));
    std::string badHeaderCrc = png;
    // The CRC starts at 8 signature bytes + 4 length + 4 type + 13 header bytes = 29.
    badHeaderCrc[29] ^= 0x55;  // the IHDR chunk's CRC
    std::string badData = png;
    // The chunk's data begins four bytes after the start of its name, so the loop damages the
    // first 16 bytes of the compressed stream.
    const std::size_t idat = png.find("IDAT");
    for (std::size_t i = idat + 4; i < idat + 20; ++i)
        badData[i] ^= 0xA5;
    // Twenty bytes end after the width in the header chunk. The end chunk takes 12 bytes, so the
    // last case has lost no pixels and must still throw: the image may change only once the file
    // has been read to its end.
    const struct { const char* name; std::string bytes; const char* logged; } cases[] = {
        {"critical chunk with a bad CRC", badHeaderCrc, "IHDR: CRC error"},
        {"damaged image data", badData, ":error] libpng: "},
        {"cut inside the header", png.substr(0, 20), "Unexpected end of PNG data"},
        {"cut inside the image data", png.substr(0, idat + 30), "Unexpected end of PNG data"},
        {"cut before the end chunk", png.substr(0, png.size() - 12), "Unexpected end of PNG data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRefPtr image(new Image(2, 2, PixelFormat::GRAYSCALE));
        LogCapture log;
        try {
            importBytes(c.bytes, *image);
            ADD_FAILURE() << "no exception";
        } catch (const quarn::io::ContentException& e) {
            // The exception carries a fixed text; the actual cause is found in the log.
            EXPECT_STREQ(e.getMessage().c_str(), "PNG error");
        }
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_TRUE(log.contains(":error]")) << log.text();
        EXPECT_EQ(image->getWidth(), 2u);
        EXPECT_TRUE(image->getPixelFormat() == PixelFormat::GRAYSCALE);
    }
}

// Registered after libpng's importer, so that only the priority can put
// libpng's first.
class OtherPngImporter : public quarn::graphics::ImageImporter
{
public:
    const char* extension(unsigned) const override { return "png"; }
    const char* formatName() const override { return "Other PNG"; }
    // Accepts whatever it is given without reading it. The 1 x 1 result shows that this importer
    // was the one that ran.
    bool importStream(std::istream&, Image& image) override
    {
        image.create(1, 1, PixelFormat::GRAYSCALE);
        return true;
    }
};

TEST(LibPNGImporter, DecidesPngFilesBeforeOtherPngImporters)
{
    // The registration lasts for the rest of the process, so later imports by the png extension
    // can reach this importer too.
    quarn::reflect::Reflector<OtherPngImporter>("quarn::libpng::test::OtherPngImporter")
        .base<quarn::graphics::ImageImporter>()
        .constructor<>();
    const PngShape s = shape(PNG_COLOR_TYPE_RGB, 8, false);
    const std::string png = writePng(s, makeRows(s));

    std::istringstream stream(png);
    ImageRefPtr image(new Image);
    quarn::assets::Importer::import(stream, image.get(), "png");
    EXPECT_EQ(image->getWidth(), WIDTH);

    // A fresh stream, because the first import has consumed the other one.
    std::istringstream loaded(png);
    quarn::assets::ResourceRefPtr resource = quarn::assets::ResourceLoader::loadResourceFromStream(loaded, "png");
    ASSERT_TRUE(resource);
    // The loader hands back a generic resource, so the cast also checks that it holds pixel data.
    auto* buffer = dynamic_cast<quarn::graphics::PixelBuffer*>(resource->data());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->getWidth(), WIDTH);

    // A file without the signature is not libpng's: the search goes on.
    std::istringstream other("not a png");
    // Reuses the image that was 13 pixels wide; a width of 1 shows that libpng's importer declined
    // and the other one took over.
    quarn::assets::Importer::import(other, image.get(), "png");
    EXPECT_EQ(image->getWidth(), 1u);
}

} // namespace quarn::libpng::test
