/*
 * Registers the bubble type with its eight named locations and, before that, gives the playlist
 * interface a callback for counting collected items. The callback reads the current profile anew
 * on each call, so a change of profile is seen without registering again.
 */
#include "apps/pebblewick/audio/playlistinterface.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/bubble.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

namespace {

using quarn::pebblewick::Bubble;

// The radio's playlists count the tapes of the player's profile, whose
// library sits above the sound system.
int collectedCount(int itemIndex)
{
    const quarn::pebblewick::persistence::PlayerProfile* profile =
        quarn::pebblewick::persistence::PlayerProfile::current();
    // No current profile, or a negative index, counts as nothing collected; the sign is tested
    // before the cast to an unsigned type.
    if (!profile || itemIndex < 0)
        return 0;
    const auto& items = profile->getCollectedItems();
    // Indices past the end also yield 0: with three items counted 2, 0, 5, index 2 gives 5 and
    // index 3 gives 0.
    return static_cast<std::size_t>(itemIndex) < items.size() ? items[static_cast<std::size_t>(itemIndex)] : 0;
}

} // namespace

quarn::reflect::Type* reflectBubble()
{
    return quarn::reflect::Reflector<Bubble>("quarn::pebblewick::Bubble")
        .base<quarn::objects::Node>()
        .enumeration<Bubble::Location>(
            "quarn::pebblewick::Bubble::Location",
            {{"TOP", Bubble::TOP}, {"TOP_RIGHT", Bubble::TOP_RIGHT}, {"RIGHT", Bubble::RIGHT},
             {"BOTTOM_RIGHT", Bubble::BOTTOM_RIGHT}, {"BOTTOM", Bubble::BOTTOM}, {"BOTTOM_LEFT", Bubble::BOTTOM_LEFT},
             {"LEFT", Bubble::LEFT}, {"TOP_LEFT", Bubble::TOP_LEFT}})
        .refPtr()
        .type();
}

void reflectBubbles()
{
    quarn::pebblewick::soundsystem::PlayListInterface::setCollectedCount(&collectedCount);
    reflectBubble();
}

} // namespace quarn::pebblewickreflectors
