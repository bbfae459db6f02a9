/*
 * Carries a player profile to and from a chunk stream. Saving writes the name and save point as
 * properties and then four arrays through writeArray; loading is handed one chunk at a time and
 * picks the destination by the chunk's name. Both sides must spell those names alike,
 * "collecteditm" included, or the data is passed over. An array is read whole before it is swapped
 * in, so a read that throws leaves the profile's old one in place.
 */
#include "apps/pebblewick/persistence/playerprofileserializer.h"

#include <string_view>

#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/persistence/serializers.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::persistence::serializers {

void PlayerProfileSerializer::serializeImpl(std::ostream& out, const quarn::reflect::Value& value,
                                            quarn::serialize::SaveToken& token, quarn::serialize::Chunk&)
{
    const PlayerProfile* profile = value.getPointer<const PlayerProfile>();
    if (!profile)
        return;
    saveProperty(out, value, std::string("name"), token);
    saveProperty(out, value, std::string("persistentSavePoint"), token);
    writeArray(out, token, "achievements", profile->getAchievementFlags(), signedIntLayout());
    writeArray(out, token, "stats", profile->getStats(), signedIntLayout());
    writeArray(out, token, "collecteditm", profile->getCollectedItems(), signedIntLayout());
    writeArray(out, token, "highscores", profile->getHighScores(), highScoreLayout());
}

void PlayerProfileSerializer::loadChunk(std::istream& in, quarn::reflect::Value& value,
                                        quarn::serialize::LoadToken& token, const quarn::serialize::Chunk& chunk)
{
    PlayerProfile* profile = value.getPointer<PlayerProfile>();
    if (!profile)
        return;
    // A name without a branch below is ignored here, and a chunk without elements leaves the
    // profile's array untouched.
    const std::string_view name(chunk.name);
    if (name == "collecteditm") {
        if (auto flags = readArray<std::int32_t>(in, token, chunk, unsignedIntLayout()))
            profile->editCollectedItems().swap(*flags);
    } else if (name == "highscores") {
        // Their checksums are checked when a level asks for its record, by
        // name: the key alone does not tell every level's name.
        if (auto records = readArray<HighScore>(in, token, chunk, highScoreLayout()))
            profile->editHighScores().swap(*records);
    } else if (name == "achievements") {
        if (auto flags = readArray<std::int32_t>(in, token, chunk, signedIntLayout())) {
            // The swap comes first because fitting works on the profile's own flags: 20 loaded
            // flags for 30 achievements become 30, the last ten zero.
            profile->editAchievementFlags().swap(*flags);
            profile->fitAchievementFlags();
        }
    } else if (name == "stats") {
        if (auto stats = readArray<std::int32_t>(in, token, chunk, signedIntLayout()))
            profile->editStats().swap(*stats);
    }
}

} // namespace quarn::pebblewick::persistence::serializers
