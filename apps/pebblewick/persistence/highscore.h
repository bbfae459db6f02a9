#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarn::pebblewick::persistence {

// The best run of one level, stored as a raw 64-byte little-endian record
// in the profile file: its layout is a file format.
struct HighScore
{
    std::uint64_t levelId;
    // Lower is better; the largest finite double until a run is merged.
    double time;
    double reserved0;
    // Higher is better.
    std::int32_t boringStones;
    // Written by the level when it starts, shown on the level-end screen.
    std::int32_t totalBoringStones;
    // Lower is better; the largest int until a run is merged.
    std::int32_t laserUses;
    std::int32_t laserPar;
    // Lower is better; the largest int until a run is merged.
    std::int32_t deaths;
    std::int32_t reserved1;
    // Higher is better.
    std::int32_t tapes;
    std::int32_t totalTapes;
    std::uint32_t crc;
    std::uint32_t reserved2;

    // The level's record before any run: worst values, its checksum set.
    static HighScore fresh(std::uint64_t levelId);
    // CRC-32 (as zlib computes it) over the first 60 bytes with the
    // checksum field taken as zero, so that a stored record can be checked.
    static std::uint32_t checksum(const HighScore& record);
    static void renewChecksum(HighScore& record) { record.crc = checksum(record); }
    static bool hasValidChecksum(const HighScore& record) { return record.crc == checksum(record); }
    // Per field the better of the two, the rest from the old record; the
    // output may be the old record itself.
    static void merge(const HighScore& oldRecord, const HighScore& newRecord, HighScore& output);
    // There is no online leaderboard: both only log and answer false.
    static bool submitToLeaderboard(const std::string& levelName, const HighScore& record);
    static bool showLeaderboard(const std::string& levelName);
};

static_assert(std::endian::native == std::endian::little, "high-score records are stored as they lie in memory");
static_assert(sizeof(HighScore) == 64, "a high-score record is 64 bytes");
static_assert(offsetof(HighScore, levelId) == 0 && offsetof(HighScore, time) == 8 &&
              offsetof(HighScore, reserved0) == 16 && offsetof(HighScore, boringStones) == 24 &&
              offsetof(HighScore, totalBoringStones) == 28 && offsetof(HighScore, laserUses) == 32 &&
              offsetof(HighScore, laserPar) == 36 && offsetof(HighScore, deaths) == 40 &&
              offsetof(HighScore, reserved1) == 44 && offsetof(HighScore, tapes) == 48 &&
              offsetof(HighScore, totalTapes) == 52 && offsetof(HighScore, crc) == 56 &&
              offsetof(HighScore, reserved2) == 60,
              "high-score fields at their file offsets");

// The key of the level's high-score record. A name of at most eleven lower-case
// letters and digits keeps the identifier of "l" and the name, which profiles
// have always stored; any other name gets a hash of the whole name with the
// top bit set, above every identifier, so no two level names share a record.
std::uint64_t levelLeaderboardId(const std::string& levelName);
// The key profiles stored before: the identifier of "l" and the name's first
// eleven characters, case folded; 0 for a name the identifier cannot take.
std::uint64_t legacyLevelLeaderboardId(const std::string& levelName);

} // namespace quarn::pebblewick::persistence
