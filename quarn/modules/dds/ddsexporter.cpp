/*
 * Turns an image into a DDS stream: a 128-byte header followed by the whole pixel buffer in one
 * block. The header is filled from the local image after any flip, so it describes the rows that
 * are written. Compressed formats are identified by a four-character code, the others by bit count
 * and channel masks. Writing starts only once the header is complete, so an unsupported
 * compression type throws before any byte reaches the stream.
 */
#include "quarn/modules/dds/ddsexporter.h"

#include <ostream>

#include "quarn/graphics/filters/flipfilter.h"
#include "quarn/modules/dds/ddsformat.h"

namespace quarn::dds {

using quarn::graphics::Channel;
using quarn::graphics::PixelFormat;

namespace {

std::uint32_t compressionCode(const PixelFormat& format)
{
    switch (format.getChannel(0).m_content) {
    case Channel::DXT1:
        return DDSHeader::fourCCOf("DXT1");
    case Channel::DXT2:
        return DDSHeader::fourCCOf("DXT2");
    case Channel::DXT3:
        return DDSHeader::fourCCOf("DXT3");
    case Channel::DXT4:
        return DDSHeader::fourCCOf("DXT4");
    case Channel::DXT5:
        return DDSHeader::fourCCOf("DXT5");
    default:
        throw quarn::core::Exception("Unsupported compression type!", QUARN_SOURCE_POSITION);
    }
}

// DDS masks describe the pixel as a little-endian value: a channel of a
// format stored most significant byte first sits mirrored from its offset.
std::uint32_t channelMask(const PixelFormat& format, std::int32_t content)
{
    const int index = format.findChannel(content);
    // A missing channel gets an empty mask, which is how a format without alpha is recorded.
    if (index < 0)
        return 0;
    const Channel& channel = format.getChannel(unsigned(index));
    // Computed in 64 bits because a 32-bit channel would otherwise shift a 32-bit one by its full
    // width, which is undefined.
    const std::uint64_t ones = (std::uint64_t(1) << channel.getBitCount()) - 1;
    // For 8-bit red at offset 0 of a 24-bit pixel, most significant byte first gives a shift of 24
    // - 0 - 8 = 16 and the mask 0xFF0000; in the other order the shift stays 0 and the mask is
    // 0xFF.
    const std::uint32_t shift = format.getByteOrder() == PixelFormat::BYTE_ORDER_MSB_FIRST
                                    ? format.getTotalBits() - channel.getShift() - channel.getBitCount()
                                    : channel.getShift();
    return std::uint32_t(ones << shift);
}

} // namespace

bool DDSExporter::exportStream(std::ostream& stream, quarn::graphics::Image& source)
{
    // Files hold the top row first.
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image(source));
    if (image->getFormat().isFlipped())
        quarn::core::RefPtr<quarn::graphics::filters::FlipFilter>(new quarn::graphics::filters::FlipFilter(true))
            ->apply(*image);
    const quarn::graphics::PixelBufferFormat& format = image->getFormat();

    DDSHeader header;
    header.flags = DDSHeader::FLAG_HEIGHT | DDSHeader::FLAG_WIDTH | DDSHeader::FLAG_PIXEL_FORMAT;
    header.height = format.getHeight();
    header.width = format.getWidth();
    header.caps = DDSHeader::CAPS_TEXTURE;
    if (format.hasCompressedType()) {
        header.pixelFlags = DDSHeader::PIXEL_FOURCC | DDSHeader::PIXEL_COMPRESSED;
        header.fourCC = compressionCode(format);
        // DXT1 blocks with one-bit alpha say so, or readers take them as opaque.
        if (format.getChannel(0).m_content == Channel::DXT1 && format.hasChannelContent(Channel::ALPHA))
            header.pixelFlags |= DDSHeader::PIXEL_ALPHA_PIXELS;
        header.pitchOrLinearSize = format.getByteSize();
        header.flags |= DDSHeader::FLAG_LINEAR_SIZE;
    } else {
        header.pixelFlags = DDSHeader::PIXEL_RGB;
        header.rgbBitCount = format.getTotalBits();
        header.redMask = channelMask(format, Channel::RED);
        header.greenMask = channelMask(format, Channel::GREEN);
        header.blueMask = channelMask(format, Channel::BLUE);
        header.alphaMask = channelMask(format, Channel::ALPHA);
    }
    // Flat images keep depth 0 and no depth flag, which DDSImporter reads as a depth of 1.
    if (format.getDepth() > 1) {
        header.flags |= DDSHeader::FLAG_DEPTH;
        header.depth = format.getDepth();
    }
    if (format.getMipCount() > 0) {
        header.flags |= DDSHeader::FLAG_MIPMAP_COUNT;
        // The format counts the levels below the base image, the file counts the base as well: 8
        // extra levels are stored as 9. Without extra levels the field stays 0.
        header.mipmapCount = format.getMipCount() + 1;
        header.caps = DDSHeader::CAPS_COMPLEX | DDSHeader::CAPS_TEXTURE | DDSHeader::CAPS_MIPMAP;
    }
    if (format.isCubeMap()) {
        header.caps |= DDSHeader::CAPS_COMPLEX;
        // This value contains the CAPS2_CUBE_MAP bit, the one DDSImporter tests, along with the
        // bits of the six faces.
        header.caps2 = DDSHeader::CAPS2_ALL_FACES;
    }

    std::uint8_t bytes[DDSHeader::SIZE];
    header.encode(bytes);
    stream.write(reinterpret_cast<const char*>(bytes), DDSHeader::SIZE);
    // The lock has to outlive the write below, which reads straight from the locked bytes.
    const quarn::graphics::PixelBuffer::ReadLock lock(*image);
    stream.write(reinterpret_cast<const char*>(lock.bytes()), std::streamsize(format.getByteSize()));
    return true;
}

} // namespace quarn::dds
