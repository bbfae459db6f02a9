/*
 * Gives the playlists' two shared static queries constant answers, whatever the argument.
 */
#include "apps/pebblewick/audio/playlistinterface.h"

namespace quarn::pebblewick::soundsystem {

bool PlayListInterface::ownsTape(int) { return false; }
int PlayListInterface::firstCandidate(const Song*) { return 0; }

} // namespace quarn::pebblewick::soundsystem
