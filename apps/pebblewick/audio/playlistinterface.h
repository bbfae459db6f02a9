#pragma once

#include <vector>

#include "apps/pebblewick/audio/song.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {
class Level;
}

namespace quarn::pebblewick::soundsystem {

// What the radio plays after a song.
class PlayListInterface : public quarn::core::RefCounted
{
public:
    explicit PlayListInterface(Level* level) : m_level(level) {}
    ~PlayListInterface() override = default;

    virtual void finalize() {}
    // The song after the one given (null: the first); null when none.
    virtual Song* next(Song* after) = 0;

    const std::vector<SongRefPtr>& getSongs() const { return m_songs; }
    Level* getLevel() const { return m_level; }

    // Whether the current player profile holds the tape of that index.
    static bool ownsTape(int tapeIndex);
    // The first candidate after the song given: the next tape index, or 0.
    static int firstCandidate(const Song* after);

protected:
    std::vector<SongRefPtr> m_songs;
    Level* m_level;
};

using PlayListInterfaceRefPtr = quarn::core::RefPtr<PlayListInterface>;

} // namespace quarn::pebblewick::soundsystem
