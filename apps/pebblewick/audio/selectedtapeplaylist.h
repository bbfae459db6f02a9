#pragma once

#include "apps/pebblewick/audio/playlistinterface.h"

namespace quarn::pebblewick::soundsystem {

// Every tape the player has collected, in tape order; each call makes a
// new song.
class SelectedTapePlaylist : public PlayListInterface
{
public:
    explicit SelectedTapePlaylist(Level* level) : PlayListInterface(level) {}

    Song* next(Song* after) override;

private:
    // The last song made, held until the caller takes it.
    SongRefPtr m_made;
};

} // namespace quarn::pebblewick::soundsystem
