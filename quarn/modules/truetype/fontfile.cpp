/*
 * Reads a font stream into memory and checks that its bytes can be walked as one font before a
 * rasteriser sees them. The two steps share only the byte vector: an oversized stream comes back
 * empty, and the directory check turns empty data down, so one test covers both. Numbers are read
 * as big-endian on every platform.
 */
#include "quarn/modules/truetype/fontfile.h"

#include <cstring>

namespace quarn::truetype {

namespace {

constexpr std::size_t OFFSET_TABLE_BYTES = 12;
constexpr std::size_t TABLE_RECORD_BYTES = 16;

std::uint32_t big16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
std::uint32_t big32(const std::uint8_t* p) { return big16(p) << 16 | big16(p + 2); }

bool isFontTag(const std::uint8_t* p)
{
    static const std::uint8_t trueType1[4] = {0, 1, 0, 0};
    return std::memcmp(p, trueType1, 4) == 0 || std::memcmp(p, "1\0\0\0", 4) == 0 ||
           std::memcmp(p, "typ1", 4) == 0 || std::memcmp(p, "OTTO", 4) == 0 || std::memcmp(p, "true", 4) == 0;
}

} // namespace

std::vector<std::uint8_t> readFontFile(std::istream& stream)
{
    std::vector<std::uint8_t> data;
    char chunk[1 << 16];
    while (stream) {
        stream.read(chunk, sizeof chunk);
        // The last read may come up short and set the fail bit, yet gcount still counts the bytes
        // that arrived.
        const std::size_t count = std::size_t(stream.gcount());
        if (data.size() + count > MAX_FONT_FILE_BYTES)
            return {};
        data.insert(data.end(), chunk, chunk + count);
    }
    return data;
}

bool hasSoundTableDirectory(const std::vector<std::uint8_t>& data)
{
    if (data.size() < OFFSET_TABLE_BYTES || !isFontTag(data.data()))
        return false;
    const std::size_t tables = big16(data.data() + 4);
    if (OFFSET_TABLE_BYTES + tables * TABLE_RECORD_BYTES > data.size())
        return false;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::uint8_t* record = data.data() + OFFSET_TABLE_BYTES + i * TABLE_RECORD_BYTES;
        // Widened to 64 bits so that an offset near 4 GiB plus a length cannot wrap round to a
        // small sum.
        const std::uint64_t offset = big32(record + 8);
        const std::uint64_t length = big32(record + 12);
        if (offset + length > data.size())
            return false;
    }
    return true;
}

} // namespace quarn::truetype
