/*
 * Reads a DDS stream into an Image. The header is decoded and checked first, then its pixel
 * description is mapped to a PixelFormat and the byte count of all levels is computed. That count
 * drives the rest: how much to skip when large levels are dropped, whether the stream holds enough
 * data, and how much to allocate. Streams that do not look like DDS give false, while recognised
 * files that cannot be loaded throw.
 */
#include "quarn/modules/dds/ddsimporter.h"

#include <algorithm>
#include <memory>

#include "quarn/graphics/pixelbufferformat.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/remainingbytes.h"
#include "quarn/modules/dds/ddsformat.h"

namespace quarn::dds {

using quarn::graphics::Channel;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;

std::uint32_t DDSImporter::maxMipmapSize = 0;

namespace {

// A side stops at 1, so a 4x1 image continues as 2x1 and 1x1.
std::uint32_t halve(std::uint32_t size)
{
    return std::max<std::uint32_t>(1, size / 2);
}

// Rebuilds the masks from the format's channels and compares them with the header's. A 6-bit green
// at shift 5 gives 63 << 5 = 0x7E0. Since each rebuilt mask is one unbroken run of bits, a header
// mask with gaps cannot match. A channel the format lacks counts as 0 and needs a zero mask in the
// header too.
bool masksMatch(const PixelFormat& format, const DDSHeader& header)
{
    std::uint32_t masks[4] = {};
    for (unsigned i = 0; i < format.getChannelCount(); ++i) {
        const Channel& channel = format.getChannel(i);
        if (channel.m_content < Channel::RED || channel.m_content > Channel::ALPHA)
            continue;
        const std::uint64_t ones = (std::uint64_t(1) << channel.getBitCount()) - 1;
        // Indexing by the distance from RED relies on the four contents from RED to ALPHA being
        // consecutive.
        masks[channel.m_content - Channel::RED] = std::uint32_t(ones << channel.getShift());
    }
    return masks[0] == header.redMask && masks[1] == header.greenMask && masks[2] == header.blueMask &&
           masks[3] == header.alphaMask;
}

} // namespace

// The flags are tried in a fixed order and the first one set decides. An RGB header with an
// unusable bit count or masks does not fall back to the other kinds but ends in the exception.
PixelFormat DDSImporter::convertPixelFormat(const DDSHeader& header)
{
    if (header.pixelFlags & DDSHeader::PIXEL_RGB) {
        const std::uint32_t bits = header.rgbBitCount;
        if (bits != 0 && bits <= 32 && bits % 8 == 0) {
            PixelFormat format(header.redMask, header.greenMask, header.blueMask, header.alphaMask, bits);
            // Masks with gaps or beyond the pixel have no channel layout of ours.
            if (format.isValid() && format.getTotalBits() == bits && masksMatch(format, header))
                return format;
        }
    } else if (header.pixelFlags & DDSHeader::PIXEL_FOURCC) {
        switch (header.fourCC) {
        case DDSHeader::fourCCOf("DXT1"):
            return header.pixelFlags & DDSHeader::PIXEL_ALPHA_PIXELS ? PixelFormat::COMPRESSED_DXT1A
                                                                     : PixelFormat::COMPRESSED_DXT1;
        case DDSHeader::fourCCOf("DXT2"):
            return PixelFormat::COMPRESSED_DXT2;
        case DDSHeader::fourCCOf("DXT3"):
            return PixelFormat::COMPRESSED_DXT3;
        case DDSHeader::fourCCOf("DXT4"):
            return PixelFormat::COMPRESSED_DXT4;
        case DDSHeader::fourCCOf("DXT5"):
        case DDSHeader::fourCCOf("RXGB"):
            return PixelFormat::COMPRESSED_DXT5;
        default:
            break;
        }
    } else if (header.pixelFlags & DDSHeader::PIXEL_LUMINANCE) {
        return PixelFormat(Channel(Channel::LUMINANCE, 8, Channel::TYPE_UNSIGNED));
    } else if (header.pixelFlags & DDSHeader::PIXEL_ALPHA) {
        return PixelFormat(Channel(Channel::ALPHA, 8, Channel::TYPE_UNSIGNED));
    }
    throw quarn::io::ContentException("DDS format not supported!", QUARN_SOURCE_POSITION);
}

// Blocks cover 4x4 pixels and partial ones count in full: a 5x5 level needs 2x2 blocks, 32 bytes
// in DXT1 and 64 in the other compressed formats. A 64x64 DXT1 chain of 7 levels adds up to 2048 +
// 512 + 128 + 32 + 8 + 8 + 8 = 2744 bytes. A level count of 0 is treated as 1, the base image
// alone.
std::uint64_t DDSImporter::dataSize(const PixelFormat& format, bool dxt1, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t depth, std::uint32_t levels, bool cubeMap)
{
    std::uint64_t total = 0;
    for (std::uint32_t level = 0; level < std::max<std::uint32_t>(levels, 1); ++level) {
        // Each slice of a compressed volume is compressed on its own.
        if (format.isCompressed())
            total += std::uint64_t(depth) * ((height + 3ull) / 4) * ((width + 3ull) / 4) * (dxt1 ? 8 : 16);
        else
            total += std::uint64_t(depth) * format.getTotalBits() * height * width / 8;
        width = halve(width);
        height = halve(height);
        depth = halve(depth);
    }
    return cubeMap ? total * 6 : total;
}

bool DDSImporter::importStream(std::istream& stream, quarn::graphics::Image& image)
{
    std::uint8_t bytes[DDSHeader::SIZE];
    stream.read(reinterpret_cast<char*>(bytes), DDSHeader::SIZE);
    // The bytes read so far are not put back, so a false result leaves the stream advanced.
    if (stream.gcount() != DDSHeader::SIZE)
        return false;
    DDSHeader header;
    header.decode(bytes);
    if (header.magic != DDSHeader::MAGIC || header.size != 124 || header.pixelFormatSize != 32 ||
        header.width == 0 || header.height == 0)
        return false;

    const PixelFormat format = convertPixelFormat(header);
    // Selects 8-byte blocks in dataSize; it has no effect on uncompressed formats.
    const bool dxt1 = (header.pixelFlags & DDSHeader::PIXEL_FOURCC) && header.fourCC == DDSHeader::fourCCOf("DXT1");
    const bool cubeMap = (header.caps2 & DDSHeader::CAPS2_CUBE_MAP) != 0;
    // Without the depth flag a depth of 0 counts as 1: the exporter writes 0
    // for flat images.
    std::uint32_t depth = header.flags & DDSHeader::FLAG_DEPTH ? header.depth : std::max<std::uint32_t>(1, header.depth);
    std::uint32_t width = header.width;
    std::uint32_t height = header.height;
    // No chain is longer than the halvings of the largest side.
    std::uint32_t levels = std::min(header.mipmapCount, PixelBufferFormat::fullMipCount(width, height, depth) + 1);

    std::uint64_t size = dataSize(format, dxt1, width, height, depth, levels, cubeMap);
    // Reached with zero bytes when the depth flag is set, the depth is 0 and the file has at most
    // one level.
    if (size == 0)
        return false;

    // Levels are stored largest first, so the unwanted ones form one run at the front that can be
    // skipped. In a cube map each face carries its own chain, so there is no such single run and
    // the limit is not applied.
    if (m_maxMipmapSize > 0 && levels > 1 && !cubeMap) {
        // With a limit of 65536, a 1024x1024 chain of 11 levels drops 1024x1024 and 512x512 and
        // starts at 256x256 with 9 levels. The last level is kept even if it exceeds the limit.
        while (levels >= 2 && std::uint64_t(width) * height * std::max<std::uint32_t>(depth, 1) > m_maxMipmapSize) {
            width = halve(width);
            height = halve(height);
            depth = halve(depth);
            --levels;
        }
        const std::uint64_t remaining = dataSize(format, dxt1, width, height, depth, levels, cubeMap);
        if (size - remaining > quarn::io::remainingBytes(stream))
            throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
        stream.ignore(std::streamsize(size - remaining));
        size = remaining;
    }

    // Checked before allocating, so a header that promises more than the stream holds fails
    // without reserving that memory.
    if (size > quarn::io::remainingBytes(stream))
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    // Has to come before the allocation and before the casts below that narrow size to 32 bits.
    if (size > PixelBufferFormat::MAX_BYTE_SIZE)
        throw quarn::io::ContentException("DDS image too large!", QUARN_SOURCE_POSITION);
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[size]);
    stream.read(reinterpret_cast<char*>(data.get()), std::streamsize(size));
    if (std::uint64_t(stream.gcount()) != size)
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);

    // The buffer format counts levels beyond the base, so a stored count of 0 and one of 1 both
    // mean none.
    const std::uint32_t extraLevels = levels > 0 ? levels - 1 : 0;
    PixelBufferFormat bufferFormat;
    // Uses the depth left after skipping: a volume of depth 2 whose first level was dropped has
    // depth 1 and loads as a flat image.
    if (depth > 1)
        bufferFormat = PixelBufferFormat(PixelBufferFormat::DIMENSION_3D, width, height, depth, format, 0,
                                         std::uint32_t(size), extraLevels);
    else if (cubeMap)
        bufferFormat = PixelBufferFormat(PixelBufferFormat::DIMENSION_CUBE, width, height, 1, format, 0,
                                         std::uint32_t(size), extraLevels);
    else
        bufferFormat = PixelBufferFormat(width, height, format, std::uint32_t(size), extraLevels, false);
    const quarn::graphics::ImageRefPtr wrapper(new quarn::graphics::Image(data.get(), bufferFormat, nullptr));
    // The copy must happen here, while data still owns the bytes given to the wrapper; they are
    // released on return. The target's own flags are passed along.
    image.copyFrom(*wrapper, image.getFlags());
    return true;
}

} // namespace quarn::dds
