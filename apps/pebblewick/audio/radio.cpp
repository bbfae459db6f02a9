#include "apps/pebblewick/audio/radio.h"

#include "apps/pebblewick/audio/playlistinterface.h"
#include "apps/pebblewick/audio/song.h"

namespace quarn::pebblewick::soundsystem {

Radio::Radio(Level* level) : m_level(level) {}

Radio::~Radio() = default;

Song* Radio::getCurrentSong() const { return m_currentSong.get(); }
PlayListInterface* Radio::getLevelPlaylist() const { return m_playlists.empty() ? nullptr : m_playlists[0].get(); }
PlayListInterface* Radio::getSelectedTapePlaylist() const
{
    return m_playlists.size() < 2 ? nullptr : m_playlists[1].get();
}

int Radio::tapeIndexOfKey(const std::string&) { return -1; }
std::string Radio::tapeNumber(int) { return std::string(); }
std::wstring Radio::songBubbleText(int, bool) { return std::wstring(); }

void Radio::play()
{
    record("play");
    m_paused = false;
    m_playing = true;
}

void Radio::pause()
{
    record("pause");
    m_paused = true;
}

void Radio::stop()
{
    record("stop");
    m_playing = false;
    m_paused = false;
}

void Radio::update() { record("update"); }

void Radio::playSong(const std::string& key, bool loop)
{
    record("playSong", key, loop);
    m_playing = true;
    m_paused = false;
}

void Radio::playNextSelectedTape()
{
    record("playNextSelectedTape");
    m_playing = true;
    m_paused = false;
}

void Radio::showSongBubble() { record("showSongBubble"); }
void Radio::startCurrent() {}

} // namespace quarn::pebblewick::soundsystem
