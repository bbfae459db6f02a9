/*
 * Keeps the tape index, key and loop flag a song is made with, for its getters to return.
 */
#include "apps/pebblewick/audio/song.h"

namespace quarn::pebblewick::soundsystem {

Song::Song(int tapeIndex, const std::string& key, bool loop) : m_tapeIndex(tapeIndex), m_key(key), m_loop(loop) {}
Song::~Song() = default;
void Song::play() {}
void Song::stop() {}
void Song::pause() {}
bool Song::isFinished() const { return true; }

} // namespace quarn::pebblewick::soundsystem
