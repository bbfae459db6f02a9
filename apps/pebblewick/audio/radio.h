#pragma once

#include <string>

#include "apps/pebblewick/scenario/recordedcalls.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {
class Level;
}

namespace quarn::pebblewick::soundsystem {

// The player's radio: plays the collected music tapes of a level one after
// another and announces each in a speech bubble.
//
// The playing and paused states are in place, as the sound system reads
// them; the playlists and songs record their calls until they land.
class Radio : public quarn::core::RefCounted, public RecordedCalls
{
public:
    explicit Radio(Level* level) : m_level(level) {}

    void play();
    void pause();
    void stop();
    // Advances the playlist; the sound system calls it while playing.
    void update();
    void playSong(const std::string& key, bool loop);
    void playNextSelectedTape();
    void showSongBubble();

    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    // While set, a song that starts is not announced in a bubble.
    bool isSongBubbleHidden() const { return m_songBubbleHidden; }
    void setSongBubbleHidden(bool hidden) { m_songBubbleHidden = hidden; }
    Level* getLevel() const { return m_level; }

private:
    Level* m_level;
    bool m_paused = false;
    bool m_playing = false;
    bool m_songBubbleHidden = false;
};

using RadioRefPtr = quarn::core::RefPtr<Radio>;

} // namespace quarn::pebblewick::soundsystem
