/*
 * Loads a prebuilt bitmap font: header, width table, rectangle table and alpha image are read in
 * that order, then turned into a texture and a glyph list. Everything is built in local objects,
 * and the caller's font is changed only in the closing lines, so a failed read leaves it as it
 * was. The glyph coordinates depend on the padded texture height from textureHeight, not on the
 * height stored in the file.
 */
#include "quarn/modules/import/wrennetfontimporter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "quarn/io/binaryio.h"
#include "quarn/io/binaryioexception.h"

namespace quarn::import {

namespace {

using quarn::graphics::Glyph;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;

// One glyph's area in the font image, in pixels, with the fields in file order; each takes eight
// bytes in the table.
struct Rectangle
{
    std::uint16_t left, top, right, bottom;
};

// Reads in pieces into a block that grows with what the file really holds,
// so that a header claiming a huge image costs nothing before its bytes.
void readExactly(std::istream& stream, std::vector<std::uint8_t>& bytes, std::size_t size)
{
    constexpr std::size_t CHUNK = 1 << 16;
    bytes.clear();
    while (bytes.size() < size) {
        // A size of 100000 is read as 65536 and then 34464 bytes; a size of 0 reads nothing and
        // leaves the block empty.
        const std::size_t count = std::min(CHUNK, size - bytes.size());
        const std::size_t offset = bytes.size();
        bytes.resize(offset + count);
        stream.read(reinterpret_cast<char*>(bytes.data() + offset), std::streamsize(count));
        if (stream.gcount() != std::streamsize(count))
            throw quarn::io::ContentException("Unexpected file content", QUARN_SOURCE_POSITION);
    }
}

// Little-endian 16-bit value; the index counts words, not bytes, so index 3 reads bytes 6 and 7.
std::uint16_t word(const std::vector<std::uint8_t>& bytes, std::size_t index)
{
    return std::uint16_t(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

} // namespace

std::uint32_t WrennetFontImporter::textureHeight(std::uint32_t imageHeight)
{
    std::uint32_t height = 128;
    while (height < imageHeight && height < 2048)
        height *= 2;
    if (height < imageHeight)
        height *= 2;
    return height;
}

bool WrennetFontImporter::importStream(std::istream& stream, quarn::graphics::Font& font)
{
    char magic[4];
    stream.read(magic, sizeof magic);
    if (stream.gcount() != std::streamsize(sizeof magic) || std::memcmp(magic, "wnft", 4) != 0)
        return false;
    const std::uint8_t first = quarn::io::readValue<std::uint8_t>(stream);
    const std::uint8_t end = quarn::io::readValue<std::uint8_t>(stream);
    const std::uint16_t lineHeight = quarn::io::readValue<std::uint16_t>(stream);
    const std::uint16_t imageWidth = quarn::io::readValue<std::uint16_t>(stream);
    const std::uint16_t imageHeight = quarn::io::readValue<std::uint16_t>(stream);
    // Character codes are bytes: the count wraps like them.
    const std::size_t count = std::uint8_t(end - first);

    // The end code is exclusive: 32 to 127 gives 95 characters, 200 to 10 wraps to 66, and equal
    // codes give empty tables.
    std::vector<std::uint8_t> widths;
    readExactly(stream, widths, 2 * count);
    std::vector<std::uint8_t> rectangles;
    readExactly(stream, rectangles, 8 * count);
    std::vector<std::uint8_t> alpha;
    // Without the cast both factors would be promoted to int, and 65535 x 65535 overflows that.
    readExactly(stream, alpha, std::size_t(imageWidth) * imageHeight);

    const std::uint32_t texHeight = textureHeight(imageHeight);
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
    image->create(PixelBufferFormat(imageWidth, texHeight, PixelFormat::RGBA8888), 0);
    {
        // The inner block ends the lock's life before the image is copied into the font below.
        const quarn::graphics::Image::WriteLock lock(*image, quarn::core::BufferBase::LOCK_WRITE);
        std::uint8_t* out = lock.bytes();
        for (std::size_t i = 0; i < alpha.size(); ++i) {
            out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = 255;
            out[4 * i + 3] = alpha[i];
        }
        // The texture's rows below the font image hold nothing, not stale memory.
        std::fill(out + 4 * alpha.size(), out + image->getFormat().getByteSize(), std::uint8_t(0));
    }

    std::vector<Glyph> glyphs(count);
    const float u = float(imageWidth);
    const float v = float(texHeight);
    for (std::size_t i = 0; i < count; ++i) {
        const Rectangle r{word(rectangles, 4 * i), word(rectangles, 4 * i + 1), word(rectangles, 4 * i + 2),
                          word(rectangles, 4 * i + 3)};
        Glyph& glyph = glyphs[i];
        glyph.s0 = float(r.left) / u;
        // Texture coordinates run upwards while the image rows run downwards. On a texture 128
        // high, top 32 and bottom 48 give t0 = 0.75 and t1 = 0.625.
        glyph.t0 = 1.0f - float(r.top) / v;
        glyph.s1 = float(r.right) / u;
        glyph.t1 = 1.0f - float(r.bottom) / v;
        // The drawn width comes from the width table, as does the advance, while the rectangle
        // only selects the texture area.
        glyph.width = word(widths, i);
        glyph.height = lineHeight;
        glyph.offsetX = 0.0f;
        glyph.offsetY = -float(lineHeight);
        glyph.advance = float(word(widths, i));
    }

    // From here on the font changes. Range and glyphs belong together: glyph i is the character
    // first + i, wrapped to a byte.
    font.getImage().copyFrom(*image);
    font.setRange(first, end);
    font.getGlyphs() = std::move(glyphs);
    font.setLineHeight(lineHeight);
    return true;
}

} // namespace quarn::import
