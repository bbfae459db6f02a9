#include "quarn/graphics/tgaimporter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "quarn/graphics/filters/flipfilter.h"
#include "quarn/graphics/tgaformat.h"
#include "quarn/io/binaryioexception.h"

namespace quarn::graphics {

namespace {

struct Header
{
    std::uint8_t idLength;
    std::uint8_t colorMapType;
    std::uint8_t imageType;
    std::uint16_t colorMapLength;
    std::uint8_t colorMapEntrySize;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t pixelDepth;
    std::uint8_t descriptor;
};

// Every read must deliver all its bytes: a file that ends early is broken,
// whatever part of it is missing.
void readExactly(std::istream& stream, void* target, std::size_t size)
{
    if (size == 0)
        return;
    stream.read(static_cast<char*>(target), std::streamsize(size));
    if (stream.gcount() != std::streamsize(size))
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
}

// Reads into a block that grows with what the file really holds, so that a
// header claiming a huge image costs no memory before its data is there.
void readGrowing(std::istream& stream, std::vector<std::uint8_t>& data, std::size_t size)
{
    constexpr std::size_t CHUNK = 1 << 16;
    data.clear();
    while (data.size() < size) {
        const std::size_t count = std::min(CHUNK, size - data.size());
        const std::size_t offset = data.size();
        data.resize(offset + count);
        readExactly(stream, data.data() + offset, count);
    }
}

// Run-length packets until pixelCount pixels are decoded; a packet that runs
// past the end is cut there.
void decodeRunLength(std::istream& stream, std::vector<std::uint8_t>& data, std::size_t pixelCount,
                     std::size_t pixelBytes)
{
    data.clear();
    const std::size_t total = pixelCount * pixelBytes;
    std::uint8_t pixel[4];
    std::vector<std::uint8_t> literal(128 * pixelBytes);
    while (data.size() < total) {
        std::uint8_t header;
        readExactly(stream, &header, 1);
        const std::size_t count = (header & 0x7F) + 1;
        const std::size_t room = (total - data.size()) / pixelBytes;
        if (header & 0x80) {
            readExactly(stream, pixel, pixelBytes);
            for (std::size_t i = 0; i < std::min(count, room); ++i)
                data.insert(data.end(), pixel, pixel + pixelBytes);
        } else {
            // Pixels past the image are of no use; they are not even read.
            const std::size_t used = std::min(count, room) * pixelBytes;
            readExactly(stream, literal.data(), used);
            data.insert(data.end(), literal.data(), literal.data() + used);
        }
    }
}

Header readHeader(std::istream& stream)
{
    std::uint8_t bytes[tga::HEADER_SIZE];
    readExactly(stream, bytes, sizeof bytes);
    auto word = [&bytes](int offset) { return std::uint16_t(bytes[offset] | (bytes[offset + 1] << 8)); };
    return Header{bytes[0], bytes[1], bytes[2], word(5), bytes[7], word(12), word(14), bytes[16], bytes[17]};
}

const PixelFormat* entryFormat(std::uint8_t entrySize)
{
    switch (entrySize) {
    case 15:
    case 16: return &tga::format16();
    case 24: return &PixelFormat::BGR888;
    case 32: return &PixelFormat::BGRA8888;
    default: return nullptr;
    }
}

// The pixel format of a depth and image type, or null for variants not read.
const PixelFormat* pixelFormatOf(const Header& header)
{
    const bool palette = header.imageType == tga::TYPE_PALETTE || header.imageType == tga::TYPE_PALETTE_RLE;
    const bool gray = header.imageType == tga::TYPE_GRAYSCALE || header.imageType == tga::TYPE_GRAYSCALE_RLE;
    const bool trueColor = header.imageType == tga::TYPE_TRUE_COLOR || header.imageType == tga::TYPE_TRUE_COLOR_RLE;
    switch (header.pixelDepth) {
    case 8:
        if (header.imageType == tga::TYPE_PALETTE && header.colorMapType != 1)
            return nullptr;
        return palette ? &PixelFormat::PALETTE8 : gray ? &PixelFormat::GRAYSCALE : nullptr;
    case 15:
    case 16: return trueColor ? &tga::format16() : nullptr;
    case 24: return trueColor ? &PixelFormat::BGR888 : nullptr;
    case 32: return trueColor ? &PixelFormat::BGRA8888 : nullptr;
    default: return nullptr;
    }
}

} // namespace

bool TGAImporter::importStream(std::istream& stream, Image& image)
{
    const Header header = readHeader(stream);
    if ((header.descriptor & tga::DESCRIPTOR_RESERVED) || header.colorMapType > 1 || header.imageType == 0)
        return false;
    const PixelFormat* format = pixelFormatOf(header);
    if (!format || header.width == 0 || header.height == 0)
        return false;
    const std::size_t pixelBytes = format->getBytesPerPixel();
    const std::size_t pixelCount = std::size_t(header.width) * header.height;
    if (std::uint64_t(pixelCount) * pixelBytes > PixelBufferFormat::MAX_BYTE_SIZE)
        return false;

    std::vector<std::uint8_t> bytes(header.idLength);
    readExactly(stream, bytes.data(), bytes.size());

    // The colour map is there whenever the map type says so; only palette
    // images use it.
    Palette palette;
    if (header.colorMapType == 1) {
        const PixelFormat* entries = entryFormat(header.colorMapEntrySize);
        if (!entries)
            return false;
        bytes.resize(std::size_t(header.colorMapLength) * ((header.colorMapEntrySize + 1) / 8));
        readExactly(stream, bytes.data(), bytes.size());
        palette.load(bytes.data(), header.colorMapLength, *entries);
    }

    if (header.imageType >= tga::TYPE_PALETTE_RLE)
        decodeRunLength(stream, bytes, pixelCount, pixelBytes);
    else
        readGrowing(stream, bytes, pixelCount * pixelBytes);

    image.createFromPixels(*format, header.width, header.height, bytes.data(), &palette);
    if (header.descriptor & tga::DESCRIPTOR_RIGHT_TO_LEFT) {
        filters::FlipFilter mirror(false);
        mirror.apply(image);
    }
    if (!(header.descriptor & tga::DESCRIPTOR_TOP_TO_BOTTOM)) {
        filters::FlipFilter flip(true);
        flip.apply(image);
    }
    return true;
}

} // namespace quarn::graphics
