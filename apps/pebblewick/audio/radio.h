#pragma once

#include <set>
#include <string>
#include <vector>

#include "apps/pebblewick/scenario/radiocontrol.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {
class Level;
}

namespace quarn::pebblewick::soundsystem {

class PlayListInterface;
class Song;

// The player's radio: plays the collected music tapes of a level one after
// another in the music slot and announces each in a speech bubble of the
// actor "radio". Off, playing or paused; the sound system advances it only
// while it plays.
class Radio : public quarn::core::RefCounted, public RadioControl
{
public:
    explicit Radio(Level* level);
    ~Radio() override;

    void play() override;
    void pause() override;
    void stop();
    // Advances the playlist; the sound system calls it while playing.
    void update();
    void playSong(const std::string& key, bool loop);
    void playNextSelectedTape();
    void showSongBubble() override;

    bool isPlaying() const override { return m_playing; }
    bool isPaused() const override { return m_paused; }
    // While set, a song that starts is not announced in a bubble.
    bool isSongBubbleHidden() const { return m_songBubbleHidden; }
    void setSongBubbleHidden(bool hidden) { m_songBubbleHidden = hidden; }
    Level* getLevel() const { return m_level; }
    Song* getCurrentSong() const;
    PlayListInterface* getCurrentPlaylist() const { return m_currentPlaylist; }
    PlayListInterface* getLevelPlaylist() const;
    PlayListInterface* getSelectedTapePlaylist() const;

    // The tape index (0 to 16) of a music key "music.tape_01" to
    // "music.tape_17"; -1 for any other key.
    static int tapeIndexOfKey(const std::string& key);
    // The two-digit number of a tape index: "01" to "17".
    static std::string tapeNumber(int tapeIndex);
    // The text of the song bubble of a tape, with its picture line unless
    // the level is a retro level.
    static std::wstring songBubbleText(int tapeIndex, bool retro);

private:
    // Makes the song after the one given of the playlist current, plays and
    // announces it; songs that cannot play are passed over, each tried once
    // until the radio is started again, and when none can the radio stays
    // silent.
    void advance(PlayListInterface* playlist, Song* after);
    // Forgets which songs could not play.
    void restart();

    Level* m_level;
    quarn::core::RefPtr<Song> m_currentSong;
    PlayListInterface* m_currentPlaylist = nullptr;
    std::vector<quarn::core::RefPtr<PlayListInterface>> m_playlists;
    bool m_paused = false;
    bool m_playing = false;
    bool m_songBubbleHidden = false;
    // Keys of the songs that could not play since the radio was started.
    std::set<std::string> m_unplayable;
    // No song of the playlist can play: nothing is tried until a restart.
    bool m_silent = false;
};

using RadioRefPtr = quarn::core::RefPtr<Radio>;

} // namespace quarn::pebblewick::soundsystem
