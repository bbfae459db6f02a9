/*
 * Carries a player's progress to and from a chunk stream: level name and times go out as
 * properties, then three integer arrays. Loading gets one chunk per call and matches its name
 * against the arrays; the properties have no branch here. Since writeArray leaves out empty arrays
 * and readArray yields nothing for empty chunks, an array that was empty when saved keeps whatever
 * the progress object already holds.
 */
#include "apps/pebblewick/persistence/playerprogressserializer.h"

#include <string_view>

#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/serializers.h"

namespace quarn::pebblewick::persistence::serializers {

void PlayerProgressSerializer::serializeImpl(std::ostream& out, const quarn::reflect::Value& value,
                                             quarn::serialize::SaveToken& token, quarn::serialize::Chunk&)
{
    const pellix::PlayerProgress* progress = value.getPointer<const pellix::PlayerProgress>();
    if (!progress)
        return;
    saveProperty(out, value, std::string("levelName"), token);
    saveProperty(out, value, std::string("playTime"), token);
    saveProperty(out, value, std::string("pauseTime"), token);
    writeArray(out, token, "achievements", progress->getAchievements(), signedIntLayout());
    writeArray(out, token, "stats", progress->getStats(), signedIntLayout());
    writeArray(out, token, "items", progress->getItems(), signedIntLayout());
}

void PlayerProgressSerializer::loadChunk(std::istream& in, quarn::reflect::Value& value,
                                         quarn::serialize::LoadToken& token, const quarn::serialize::Chunk& chunk)
{
    pellix::PlayerProgress* progress = value.getPointer<pellix::PlayerProgress>();
    if (!progress)
        return;
    const std::string_view name(chunk.name);
    if (name == "achievements") {
        if (auto achievements = readArray<std::int32_t>(in, token, chunk, unsignedIntLayout()))
            progress->editAchievements().swap(*achievements);
    } else if (name == "stats") {
        if (auto stats = readArray<std::int32_t>(in, token, chunk, signedIntLayout()))
            progress->editStats().swap(*stats);
    } else if (name == "items") {
        if (auto items = readArray<std::int32_t>(in, token, chunk, signedIntLayout())) {
            // Loaded items are brought to the fixed count before the swap, so the progress never
            // holds a list of the file's length: a shorter one is filled up with zeros, a longer
            // one loses its tail.
            items->resize(pellix::PlayerProgress::NUMBER_OF_ITEMS, 0);
            progress->editItems().swap(*items);
        }
    }
}

} // namespace quarn::pebblewick::persistence::serializers
