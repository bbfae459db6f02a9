#include "apps/pebblewick/audio/radio.h"

namespace quarn::pebblewick::soundsystem {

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

void Radio::update()
{
    record("update");
}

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

void Radio::showSongBubble()
{
    record("showSongBubble");
}

} // namespace quarn::pebblewick::soundsystem
