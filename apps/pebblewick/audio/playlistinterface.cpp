#include "apps/pebblewick/audio/playlistinterface.h"

#include <algorithm>

#include "apps/pebblewick/audio/tapetitletable.h"

namespace quarn::pebblewick::soundsystem {

namespace {

PlayListInterface::CollectedCount collectedCount = nullptr;

} // namespace

void PlayListInterface::setCollectedCount(CollectedCount count) { collectedCount = count; }

bool PlayListInterface::ownsTape(int tapeIndex)
{
    if (tapeIndex < 0 || tapeIndex >= TAPE_COUNT || !collectedCount)
        return false;
    return collectedCount(FIRST_TAPE_ITEM + tapeIndex) > 0;
}

int PlayListInterface::firstCandidate(const Song* after)
{
    // A song that is no tape (index -1) is followed by the first tape.
    return after ? (std::max(after->getTapeIndex(), -1) + 1) % TAPE_COUNT : 0;
}

} // namespace quarn::pebblewick::soundsystem
