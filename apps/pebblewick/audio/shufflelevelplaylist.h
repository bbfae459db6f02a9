#pragma once

#include "apps/pebblewick/audio/playlistinterface.h"

namespace quarn::pebblewick::soundsystem {

// The tapes a level plays: those whose setting "audio.playlist.tape_NN" is
// above 0 while the level is made, in tape order, the owned ones only.
class ShuffleLevelPlaylist : public PlayListInterface
{
public:
    explicit ShuffleLevelPlaylist(Level* level);

    Song* next(Song* after) override;
};

} // namespace quarn::pebblewick::soundsystem
