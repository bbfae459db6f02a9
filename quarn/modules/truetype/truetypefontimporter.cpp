/*
 * Turns a TrueType stream into a font: one image holding the baked characters, plus a glyph record
 * for each. The bytes are checked first, then baked into larger and larger bitmaps until
 * stb_truetype reports that everything fitted, and only then is the font changed. The image format
 * is the state shared between calls: it sets the first bitmap size and keeps any growth, even when
 * an import ends in an exception.
 */
#include "quarn/modules/truetype/truetypefontimporter.h"

#include <cmath>
#include <vector>

#include <stb_truetype.h>

#include "quarn/core/logger.h"
#include "quarn/modules/truetype/fontfile.h"

namespace quarn::truetype {

namespace {

using quarn::graphics::Channel;
using quarn::graphics::Glyph;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;

constexpr int FIRST_CHAR = 32;
constexpr int LAST_CHAR = 255;
constexpr int CHAR_COUNT = LAST_CHAR - FIRST_CHAR + 1;

PixelBufferFormat alphaFormat(std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    return PixelBufferFormat(width, height, PixelFormat(Channel(Channel::ALPHA, bits, Channel::TYPE_UNSIGNED)));
}

// Maps pixel boxes, whose rows count from the top, to texture coordinates that count from the
// bottom: in an image 256 high, y0 = 64 gives t0 = 0.75. Entry i belongs to character 32 + i, so
// baked must hold all 224 entries.
std::vector<Glyph> glyphsOf(const stbtt_bakedchar* baked, float width, float height, std::int32_t size)
{
    std::vector<Glyph> glyphs(CHAR_COUNT);
    for (int i = 0; i < CHAR_COUNT; ++i) {
        const stbtt_bakedchar& c = baked[i];
        Glyph& glyph = glyphs[std::size_t(i)];
        glyph.s0 = float(c.x0) / width;
        glyph.t0 = 1.0f - float(c.y0) / height;
        glyph.s1 = float(c.x1) / width;
        glyph.t1 = 1.0f - float(c.y1) / height;
        // A space has no ink, so its baked box says nothing about its width.
        glyph.width = FIRST_CHAR + i == ' ' ? std::int32_t(float(size) * 0.5f) : c.x1 - c.x0;
        glyph.height = c.y1 - c.y0;
        glyph.offsetX = c.xoff;
        glyph.offsetY = c.yoff;
        glyph.advance = c.xadvance;
    }
    return glyphs;
}

} // namespace

TrueTypeFontImporter::TrueTypeFontImporter() : m_imageFormat(alphaFormat(256, 256, 8)) {}

void TrueTypeFontImporter::setImageFormat(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel)
{
    m_imageFormat = alphaFormat(width, height, bitsPerPixel);
}

bool TrueTypeFontImporter::importStream(std::istream& stream, quarn::graphics::Font& font)
{
    const std::vector<std::uint8_t> data = readFontFile(stream);
    if (!hasSoundTableDirectory(data) || stbtt_GetFontOffsetForIndex(data.data(), 0) != 0)
        return false;
    // A bake that cannot open the font answers -1, which the loop below would read as one glyph
    // that fitted, so the font is opened here first.
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), 0))
        return false;

    const float pixelHeight = float(font.getSize());
    std::vector<stbtt_bakedchar> baked(CHAR_COUNT);
    std::vector<std::uint8_t> pixels;
    for (;;) {
        const std::uint32_t width = m_imageFormat.getWidth();
        const std::uint32_t height = m_imageFormat.getHeight();
        // Every attempt starts from a blank bitmap of the current size.
        pixels.assign(std::size_t(width) * height, 0);
        const int result = width == 0 || height == 0
                               ? 0
                               : stbtt_BakeFontBitmap(data.data(), 0, pixelHeight, pixels.data(), int(width),
                                                      int(height), FIRST_CHAR, CHAR_COUNT, baked.data());
        if (result > 0)
            break;
        // Zero means that a side is zero or that not even the first character fitted; this ends
        // the import without trying a larger image.
        if (result == 0)
            throw quarn::core::Exception("Font image too small!", QUARN_SOURCE_POSITION);
        QUARN_LOG(LOG_WARNING) << "Only " << -result << " out of " << CHAR_COUNT
                               << " glyphs fit into font image!" << std::endl;
        // Growing without end would only exhaust memory.
        if (width >= MAX_IMAGE_SIZE && height >= MAX_IMAGE_SIZE)
            throw quarn::core::Exception("Font image too small!", QUARN_SOURCE_POSITION);
        const std::uint32_t bits = m_imageFormat.getTotalBits();
        // The sides grow in turn: 256 x 256 becomes 512 x 256, then 512 x 512. Once the height is
        // at its bound, only the width still grows.
        if (width != height && height < MAX_IMAGE_SIZE)
            setImageFormat(width, std::min(height * 2, MAX_IMAGE_SIZE), bits);
        else
            setImageFormat(std::min(width * 2, MAX_IMAGE_SIZE), height, bits);
        QUARN_LOG(LOG_WARNING) << "Resizing ImageFormat to width: " << m_imageFormat.getWidth()
                               << "  height: " << m_imageFormat.getHeight() << std::endl;
    }

    const std::uint32_t width = m_imageFormat.getWidth();
    const std::uint32_t height = m_imageFormat.getHeight();
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image(pixels.data(), alphaFormat(width, height, 8), nullptr));
    image->setPixelFormat(PixelFormat::RGBA8888);

    font.getImage().copyFrom(*image);
    font.setRange(FIRST_CHAR, LAST_CHAR);
    font.getGlyphs() = glyphsOf(baked.data(), float(width), float(height), font.getSize());
    // A negative size is raised to zero, since converting a negative float to an unsigned number
    // can be undefined.
    font.setLineHeight(std::uint32_t(std::ceil(std::max(pixelHeight, 0.0f))));
    return true;
}

} // namespace quarn::truetype
