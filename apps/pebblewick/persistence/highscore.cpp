#include "apps/pebblewick/persistence/highscore.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "quarn/core/identifier.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::persistence {

HighScore HighScore::fresh(std::uint64_t levelId)
{
    HighScore record{};
    record.levelId = levelId;
    record.time = std::numeric_limits<double>::max();
    record.laserUses = std::numeric_limits<std::int32_t>::max();
    record.deaths = std::numeric_limits<std::int32_t>::max();
    renewChecksum(record);
    return record;
}

namespace {

// Slicing-by-8 tables of the zlib CRC-32 (reflected polynomial 0xEDB88320).
// zlib's own crc32 pays a fixed set-up on every call that costs several
// times the work of a 60-byte record; a load checks every record, so the
// record checksum folds eight bytes a step itself. The result is the same.
struct CrcTables
{
    std::uint32_t table[8][256];

    constexpr CrcTables() : table{}
    {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[0][n] = c;
        }
        for (std::uint32_t n = 0; n < 256; ++n)
            for (int slice = 1; slice < 8; ++slice)
                table[slice][n] = (table[slice - 1][n] >> 8) ^ table[0][table[slice - 1][n] & 0xFF];
    }
};

constexpr CrcTables CRC_TABLES;

std::uint32_t load32(const unsigned char* bytes)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

} // namespace

std::uint32_t HighScore::checksum(const HighScore& record)
{
    const auto& t = CRC_TABLES.table;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    std::uint32_t crc = 0xFFFFFFFFu;
    // Bytes 0..55 in steps of eight, then the checksum field as four zero bytes.
    static_assert(offsetof(HighScore, crc) % 8 == 0 && offsetof(HighScore, reserved2) == offsetof(HighScore, crc) + 4);
    for (std::size_t at = 0; at < offsetof(HighScore, crc); at += 8) {
        const std::uint32_t low = load32(bytes + at) ^ crc;
        const std::uint32_t high = load32(bytes + at + 4);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
              t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    }
    crc = t[3][crc & 0xFF] ^ t[2][(crc >> 8) & 0xFF] ^ t[1][(crc >> 16) & 0xFF] ^ t[0][crc >> 24];
    return ~crc;
}

void HighScore::merge(const HighScore& oldRecord, const HighScore& newRecord, HighScore& output)
{
    HighScore result = oldRecord;
    result.time = newRecord.time <= oldRecord.time ? newRecord.time : oldRecord.time;
    result.boringStones = std::max(oldRecord.boringStones, newRecord.boringStones);
    result.laserUses = std::min(oldRecord.laserUses, newRecord.laserUses);
    result.deaths = std::min(oldRecord.deaths, newRecord.deaths);
    result.tapes = std::max(oldRecord.tapes, newRecord.tapes);
    renewChecksum(result);
    output = result;
}

bool HighScore::submitToLeaderboard(const std::string& levelName, const HighScore& record)
{
    QUARN_LOG(LOG_DEBUG) << "Ignored score of " << record.time << " for level " << levelName << std::endl;
    return false;
}

bool HighScore::showLeaderboard(const std::string& levelName)
{
    QUARN_LOG(LOG_DEBUG) << "No leaderboards for level " << levelName << std::endl;
    return false;
}

namespace {

// Names the identifier tells apart: it folds case, stops at twelve
// characters and knows no '_' or '-'.
bool fitsIdentifier(const std::string& levelName)
{
    return !levelName.empty() && levelName.size() < std::size_t(quarn::core::Identifier::MAX_LENGTH) &&
           std::all_of(levelName.begin(), levelName.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// 64-bit FNV-1a: stable across builds and platforms, as stored keys must be.
std::uint64_t nameHash(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace

std::uint64_t levelLeaderboardId(const std::string& levelName)
{
    if (fitsIdentifier(levelName))
        return quarn::core::Identifier::encodeName(("l" + levelName).c_str());
    // Identifiers stay below 37^12 < 2^63.
    return nameHash(levelName) | (std::uint64_t(1) << 63);
}

std::uint64_t legacyLevelLeaderboardId(const std::string& levelName)
{
    return quarn::core::Identifier::encodeName(("l" + levelName).c_str());
}

} // namespace quarn::pebblewick::persistence
