#include "apps/pebblewick/persistence/highscore.h"

#include <zlib.h>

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

std::uint32_t HighScore::checksum(const HighScore& record)
{
    unsigned char bytes[sizeof(HighScore)];
    std::memcpy(bytes, &record, sizeof bytes);
    std::memset(bytes + offsetof(HighScore, crc), 0, sizeof record.crc);
    const uLong start = crc32(0L, Z_NULL, 0);
    return static_cast<std::uint32_t>(crc32(start, bytes, offsetof(HighScore, reserved2)));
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

std::uint64_t levelLeaderboardId(const std::string& levelName)
{
    const std::string name = "l" + levelName.substr(0, quarn::core::Identifier::MAX_LENGTH - 1);
    return quarn::core::Identifier::encodeName(name.c_str());
}

} // namespace quarn::pebblewick::persistence
