/*
 * Decodes a bitmap stream into an image in one forward pass: header fields, palette for 8-bit
 * files, then pixel rows. Each stage checks its sizes before the next one relies on them. Rows are
 * gathered in a local buffer and reach the image only in the last call, so an early return leaves
 * it unchanged. Both seeks are absolute, so the bitmap must begin at stream position zero.
 */
#include "quarn/modules/import/bmpimporter.h"

#include <cstring>
#include <vector>

#include "quarn/graphics/palette.h"
#include "quarn/io/binaryio.h"
#include "quarn/io/remainingbytes.h"

namespace quarn::import {

namespace {

// The information header starts here, so one of 40 bytes puts the palette at offset 54.
constexpr std::uint32_t FILE_HEADER_SIZE = 14;

} // namespace

bool BMPImporter::importStream(std::istream& stream, quarn::graphics::Image& image)
{
    char signature[2];
    stream.read(signature, 2);
    if (stream.gcount() != 2 || signature[0] != 'B' || signature[1] != 'M')
        return false;
    using quarn::io::readValue;
    readValue<std::uint32_t>(stream);  // file size
    readValue<std::uint32_t>(stream);  // reserved
    const std::uint32_t dataOffset = readValue<std::uint32_t>(stream);
    const std::uint32_t headerSize = readValue<std::uint32_t>(stream);
    const auto width = std::int32_t(readValue<std::uint32_t>(stream));
    const auto height = std::int32_t(readValue<std::uint32_t>(stream));
    readValue<std::uint16_t>(stream);  // planes
    const std::uint16_t bits = readValue<std::uint16_t>(stream);
    const std::uint32_t compression = readValue<std::uint32_t>(stream);
    for (int i = 0; i < 3; ++i)
        readValue<std::uint32_t>(stream);  // image size, resolutions
    const std::uint32_t colorsUsed = readValue<std::uint32_t>(stream);
    readValue<std::uint32_t>(stream);  // important colours
    if (compression != 0 || (bits != 8 && bits != 24) || width <= 0 || height == 0)
        return false;

    // A negative height stores the rows top-down.
    const bool bottomUp = height > 0;
    // Widened before negating, because -2147483648 has no positive 32-bit counterpart.
    const std::uint64_t rows = bottomUp ? std::uint64_t(height) : std::uint64_t(-std::int64_t(height));
    // File rows are padded to four bytes: 3 pixels of 24 bits take 12 bytes here, but 9 in
    // pixelRowBytes.
    const std::uint64_t fileRowBytes = (std::uint64_t(width) * bits + 31) / 32 * 4;
    const std::uint64_t pixelRowBytes = std::uint64_t(width) * bits / 8;
    if (fileRowBytes * rows > quarn::graphics::PixelBufferFormat::MAX_BYTE_SIZE)
        return false;

    quarn::graphics::Palette palette;
    if (bits == 8) {
        // Zero stands for the full 256 entries.
        const std::uint32_t count = colorsUsed == 0 ? 256 : colorsUsed;
        if (count > 256)
            return false;
        // The palette follows the information header, whose size varies
        // with the header's version.
        stream.seekg(std::streamoff(FILE_HEADER_SIZE) + headerSize);
        std::vector<std::uint8_t> entries(std::size_t(count) * 4);
        stream.read(reinterpret_cast<char*>(entries.data()), std::streamsize(entries.size()));
        if (std::size_t(stream.gcount()) != entries.size())
            return false;
        palette.load(entries.data(), count, quarn::graphics::PixelFormat::BGRX8888);
    }

    stream.seekg(dataOffset);
    // Checked before allocating, so a header cannot claim more memory than the stream has data
    // for.
    if (!stream || fileRowBytes * rows > quarn::io::remainingBytes(stream))
        return false;
    std::vector<std::uint8_t> fileRows(fileRowBytes * rows);
    stream.read(reinterpret_cast<char*>(fileRows.data()), std::streamsize(fileRows.size()));
    if (std::uint64_t(stream.gcount()) != fileRows.size())
        return false;

    std::vector<std::uint8_t> pixels(pixelRowBytes * rows);
    for (std::uint64_t y = 0; y < rows; ++y) {
        // With 3 bottom-up rows, output row 0 comes from file row 2.
        const std::uint64_t fileRow = bottomUp ? rows - 1 - y : y;
        // Copies pixelRowBytes only, which drops the padding, while the source advances by the
        // padded width.
        std::memcpy(pixels.data() + y * pixelRowBytes, fileRows.data() + fileRow * fileRowBytes, pixelRowBytes);
    }
    const quarn::graphics::PixelFormat& format =
        bits == 8 ? quarn::graphics::PixelFormat::PALETTE8 : quarn::graphics::PixelFormat::BGR888;
    image.createFromPixels(format, std::uint32_t(width), std::uint32_t(rows), pixels.data(),
                           bits == 8 ? &palette : nullptr);
    return true;
}

} // namespace quarn::import
