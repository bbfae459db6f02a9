/*
 * Writes an image as an uncompressed TGA stream: header, then the colour map for palette images,
 * then the pixels. The image's format selects the image type, and its bit depth selects the pixel
 * layout, into which a temporary copy is converted if needed. Unsupported images throw before the
 * first byte goes out, whereas a stream failure throws midway and leaves a partial file behind.
 */
#include "quarn/graphics/tgaexporter.h"

#include <algorithm>
#include <vector>

#include "quarn/graphics/tgaformat.h"

namespace quarn::graphics {

namespace {

[[noreturn]] void unsupported()
{
    QUARN_THROW(quarn::core::Exception, "Unsupported image type!");
}

void write(std::ostream& stream, const void* bytes, std::size_t size, const char* failure)
{
    // A stream that has already failed on entry writes nothing and ends in the same exception.
    stream.write(static_cast<const char*>(bytes), std::streamsize(size));
    if (!stream)
        QUARN_THROW(quarn::core::Exception, failure);
}

// The first width x height pixels of the image in the format, converting a
// copy when the image has another one; the image itself is not changed.
void writePixels(std::ostream& stream, Image& image, const PixelFormat& format)
{
    // The size follows the target format, not the source: 640 x 480 in BGR888 gives 921600 bytes.
    const std::size_t size =
        std::size_t(image.getWidth()) * image.getHeight() * format.getBytesPerPixel();
    if (image.getPixelFormat() == format) {
        const PixelBuffer::ReadLock lock(image);
        write(stream, lock.bytes(), size, "Error writing image");
        return;
    }
    ImageRefPtr copy(new Image);
    copy->copyFrom(image, 0);
    copy->setPixelFormat(format);
    // Declared after the copy, the lock is released before the copy is let go.
    const PixelBuffer::ReadLock lock(*copy);
    write(stream, lock.bytes(), size, "Error writing image");
}

} // namespace

bool TGAExporter::exportStream(std::ostream& stream, Image& image)
{
    const PixelBufferFormat& format = image.getFormat();
    if (format.hasCompressedType())
        QUARN_THROW(quarn::core::Exception, "Compressed images not supported by TGA!");
    const bool palette = format.hasChannelContent(Channel::PALETTE);
    // Palette is tested first, so that a palette image with a single channel is not labelled
    // grayscale.
    const std::uint8_t imageType = palette                          ? tga::TYPE_PALETTE
                                   : format.getChannelCount() == 1 ? tga::TYPE_GRAYSCALE
                                                                   : tga::TYPE_TRUE_COLOR;
    // The colour-map length is a 16-bit field.
    const std::uint32_t entries = palette ? std::min<std::uint32_t>(image.getPalette().getEntryCount(), 0xFFFF) : 0;
    const std::uint32_t depth = format.getTotalBits();
    // Multi-byte fields are little-endian: a width of 1920 (0x780) becomes 0x80, 0x07. Rows are
    // not reordered for a flipped image; the descriptor bit alone records their direction.
    const std::uint8_t header[tga::HEADER_SIZE] = {
        0,
        std::uint8_t(palette ? 1 : 0),
        imageType,
        0,
        0,
        std::uint8_t(entries & 0xFF),
        std::uint8_t(entries >> 8),
        std::uint8_t(palette ? 24 : 0),
        0,
        0,
        0,
        0,
        std::uint8_t(image.getWidth() & 0xFF),
        std::uint8_t((image.getWidth() >> 8) & 0xFF),
        std::uint8_t(image.getHeight() & 0xFF),
        std::uint8_t((image.getHeight() >> 8) & 0xFF),
        std::uint8_t(depth),
        std::uint8_t(format.isFlipped() ? 0 : tga::DESCRIPTOR_TOP_TO_BOTTOM)};
    // Refusals come before anything is written.
    const PixelFormat* pixelFormat = nullptr;
    // The default branch does not return, so pixelFormat is set whenever the switch is left.
    switch (depth) {
    case 8:
        if (imageType == tga::TYPE_TRUE_COLOR)
            unsupported();
        pixelFormat = &format.getPixelFormat();
        break;
    case 15:
    case 16: pixelFormat = &tga::format16(); break;
    case 24: pixelFormat = &PixelFormat::BGR888; break;
    case 32: pixelFormat = &PixelFormat::BGRA8888; break;
    default: unsupported();
    }
    // This refuses, for example, 16-bit grayscale, which the switch alone would accept as a colour
    // format.
    if (depth != 8 && imageType != tga::TYPE_TRUE_COLOR)
        unsupported();
    // Sizes beyond the 16-bit fields cannot be written.
    if (image.getWidth() > 0xFFFF || image.getHeight() > 0xFFFF)
        unsupported();

    write(stream, header, sizeof header, "Error writing image");
    if (palette) {
        // The buffer has room for the whole palette, although at most 65535 entries of it are
        // written. A palette of 256 entries takes 768 bytes.
        std::vector<std::uint8_t> map(std::size_t(image.getPalette().getEntryCount()) * 3);
        image.getPalette().writeEntries(map.data(), PixelFormat::BGR888);
        write(stream, map.data(), std::size_t(entries) * 3, "Error writing palette");
    }
    writePixels(stream, image, *pixelFormat);
    return true;
}

} // namespace quarn::graphics
