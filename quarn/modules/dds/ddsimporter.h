#pragma once

#include <cstdint>

#include "quarn/graphics/imageimporter.h"

namespace quarn::dds {

struct DDSHeader;

// Reads DirectDraw Surface files: uncompressed RGB(A), luminance and alpha,
// DXT1 to DXT5, with mipmaps, volumes and cube maps. Mip levels larger than
// maxMipmapSize pixels are skipped.
class DDSImporter : public quarn::graphics::ImageImporter
{
public:
    // Pixels of the largest level to read (0: no limit). Importers made while
    // it is set keep its value.
    static std::uint32_t maxMipmapSize;

    DDSImporter() : m_maxMipmapSize(maxMipmapSize) {}

    const char* extension(unsigned) const override { return "dds"; }
    const char* formatName() const override { return "DDS"; }

    // False for streams that are no usable DDS file (too short, wrong magic
    // or sizes); ContentException for unsupported formats or data too large,
    // FileReadException for short data.
    bool importStream(std::istream& stream, quarn::graphics::Image& image) override;

    static quarn::graphics::PixelFormat convertPixelFormat(const DDSHeader& header);
    // The bytes of all levels in 64 bits; six faces for cube maps.
    static std::uint64_t dataSize(const quarn::graphics::PixelFormat& format, bool dxt1, std::uint32_t width,
                                  std::uint32_t height, std::uint32_t depth, std::uint32_t levels, bool cubeMap);

private:
    std::uint32_t m_maxMipmapSize;
};

} // namespace quarn::dds
