/*
 * Tries each tape index once, starting at firstCandidate(after) and wrapping round, and returns a
 * new Song for the first owned one, or null.
 */
#include "apps/pebblewick/audio/selectedtapeplaylist.h"

#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/tapetitletable.h"

namespace quarn::pebblewick::soundsystem {

Song* SelectedTapePlaylist::next(Song* after)
{
    const int first = firstCandidate(after);
    for (int k = 0; k < TAPE_COUNT; ++k) {
        const int index = (first + k) % TAPE_COUNT;
        if (ownsTape(index)) {
            // The assignment drops the reference to the song of the previous call.
            m_made = new Song(index, "music.tape_" + Radio::tapeNumber(index), false);
            return m_made.get();
        }
    }
    return nullptr;
}

} // namespace quarn::pebblewick::soundsystem
