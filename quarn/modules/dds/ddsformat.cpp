/*
 * Converts the header to and from file bytes by treating the struct as 32 consecutive words;
 * assembling them with shifts gives the same file order on hosts of either byte order.
 */
#include "quarn/modules/dds/ddsformat.h"

namespace quarn::dds {

void DDSHeader::decode(const std::uint8_t* bytes)
{
    auto* words = reinterpret_cast<std::uint32_t*>(this);
    for (std::uint32_t i = 0; i < SIZE / 4; ++i, bytes += 4)
        words[i] = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) |
                   (std::uint32_t(bytes[3]) << 24);
}

void DDSHeader::encode(std::uint8_t* bytes) const
{
    const auto* words = reinterpret_cast<const std::uint32_t*>(this);
    for (std::uint32_t i = 0; i < SIZE / 4; ++i)
        for (int b = 0; b < 4; ++b)
            *bytes++ = std::uint8_t(words[i] >> (8 * b));
}

} // namespace quarn::dds
