/*
 * Runs the tape radio as a small state machine: m_playing and m_paused hold its state,
 * m_currentSong the song in hand. update drives it, asking the current playlist for a first song
 * or, when one has finished, for the one after. advance does the search, noting keys that fail in
 * m_unplayable and setting m_silent when a whole round fails. Starting or stopping the radio
 * clears that record; pausing keeps it.
 */
#include "apps/pebblewick/audio/radio.h"

#include "apps/pebblewick/audio/playlistinterface.h"
#include "apps/pebblewick/audio/selectedtapeplaylist.h"
#include "apps/pebblewick/audio/shufflelevelplaylist.h"
#include "apps/pebblewick/audio/song.h"
#include "apps/pebblewick/audio/tapetitletable.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::soundsystem {

namespace {

// How far the song bubble stands from the radio.
constexpr float BUBBLE_SPACING = 1.5f;
const char* const KEY_PREFIX = "music.";

// Widens byte by byte without decoding; showSongBubble narrows the same way, so the bytes come
// back unchanged.
std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

} // namespace

Radio::Radio(Level* level) : m_level(level)
{
    // The order matters: the getters below find the level playlist at index 0 and the selected
    // tapes at index 1.
    m_playlists.emplace_back(new ShuffleLevelPlaylist(level));
    m_playlists.emplace_back(new SelectedTapePlaylist(level));
    m_currentPlaylist = m_playlists.front().get();
}

Radio::~Radio() = default;

Song* Radio::getCurrentSong() const { return m_currentSong.get(); }
PlayListInterface* Radio::getLevelPlaylist() const { return m_playlists[0].get(); }
PlayListInterface* Radio::getSelectedTapePlaylist() const { return m_playlists[1].get(); }

std::string Radio::tapeNumber(int tapeIndex)
{
    const int number = tapeIndex + 1;
    // Index 0 gives "01", index 9 gives "10".
    return (number < 10 ? "0" : "") + std::to_string(number);
}

int Radio::tapeIndexOfKey(const std::string& key)
{
    const std::size_t prefix = std::char_traits<char>::length(KEY_PREFIX);
    if (key.size() <= prefix)
        return -1;
    const std::string name = key.substr(prefix);
    // The whole name must match, zero included: "music.tape_03" gives 2, "music.tape_3" gives -1.
    for (int index = 0; index < TAPE_COUNT; ++index)
        if (name == "tape_" + tapeNumber(index))
            return index;
    return -1;
}

std::wstring Radio::songBubbleText(int tapeIndex, bool retro)
{
    if (tapeIndex < 0 || tapeIndex >= TAPE_COUNT)
        return std::wstring();
    const std::string credits = tapeTitleTable[tapeIndex];
    // Credits read "artist - title # rest": "Band - Sky # x" gives the artist "Band" and the title
    // "Sky". Without " - " the whole text is the artist and the title stays empty.
    const std::size_t dash = credits.find(" - ");
    const std::string artist = credits.substr(0, dash);
    std::string title;
    if (dash != std::string::npos) {
        const std::size_t start = dash + 3;
        const std::size_t hash = credits.find(" # ", start);
        title = credits.substr(start, hash == std::string::npos ? std::string::npos : hash - start);
    }
    std::string text;
    if (!retro)
        text = "****[textures.bubbleimages.tape_" + tapeNumber(tapeIndex) + "]****\n";
    text += "***" + artist + "***\n**" + title + "**";
    return widen(text);
}

void Radio::restart()
{
    m_unplayable.clear();
    m_silent = false;
}

void Radio::play()
{
    // Resumes a held song; without one, the next update picks it.
    if (m_currentSong)
        m_currentSong->play();
    m_paused = false;
    m_playing = true;
    restart();
    QUARN_LOG(LOG_INFO) << "Radio::play" << (m_playing ? 1 : 0) << " " << (m_paused ? 1 : 0) << std::endl;
}

void Radio::pause()
{
    if (m_currentSong)
        m_currentSong->pause();
    // m_playing stays as it was, and the song is kept for play to resume.
    m_paused = true;
    QUARN_LOG(LOG_INFO) << "Radio::pause" << (m_playing ? 1 : 0) << " " << (m_paused ? 1 : 0) << std::endl;
}

void Radio::stop()
{
    if (m_currentSong)
        m_currentSong->stop();
    m_currentSong = nullptr;
    m_playing = false;
    m_paused = false;
    restart();
    QUARN_LOG(LOG_INFO) << "Radio::stop" << (m_playing ? 1 : 0) << " " << (m_paused ? 1 : 0) << std::endl;
}

void Radio::advance(PlayListInterface* playlist, Song* after)
{
    // This may drop the radio's reference to the song in after, so callers hold their own until
    // advance returns.
    m_currentSong = nullptr;
    if (!playlist)
        return;
    SongRefPtr previous(after);
    // Every candidate of a round once, and the first again.
    for (int tried = 0; tried <= TAPE_COUNT; ++tried) {
        SongRefPtr song(playlist->next(previous.get()));
        // An empty playlist does not make the radio silent; the next update asks again.
        if (!song)
            return;
        if (m_unplayable.count(song->getKey()) == 0) {
            song->play();
            // A song that got no controller from play could not start.
            if (song->getController()) {
                m_currentSong = song;
                showSongBubble();
                return;
            }
            QUARN_LOG(LOG_WARNING) << "Radio: " << song->getKey() << " cannot play; passed over" << std::endl;
            m_unplayable.insert(song->getKey());
        }
        // Moves on from a failed song too, or the playlist would offer the same one again.
        previous = song;
    }
    m_silent = true;
}

void Radio::update()
{
    if (m_paused || m_silent)
        return;
    if (!m_currentSong) {
        advance(m_currentPlaylist, nullptr);
        return;
    }
    if (m_currentSong->isFinished()) {
        // Holds the song across advance, which clears m_currentSong but still needs it to find the
        // next one.
        SongRefPtr previous = m_currentSong;
        previous->stop();
        advance(m_currentPlaylist, previous.get());
    }
}

void Radio::playSong(const std::string& key, bool loop)
{
    if (m_currentSong)
        m_currentSong->stop();
    restart();
    // A key that is no tape gets index -1, and showSongBubble then shows nothing.
    m_currentSong = new Song(tapeIndexOfKey(key), key, loop);
    m_currentSong->play();
    showSongBubble();
    m_playing = true;
    m_paused = false;
}

void Radio::playNextSelectedTape()
{
    m_playing = true;
    m_paused = false;
    restart();
    SongRefPtr previous = m_currentSong;
    if (previous)
        previous->stop();
    // Leaves m_currentPlaylist alone, so when this tape ends update goes on with the current
    // playlist.
    advance(getSelectedTapePlaylist(), previous.get());
}

void Radio::showSongBubble()
{
    if (!m_currentSong || m_currentSong->getTapeIndex() < 0 || m_songBubbleHidden)
        return;
    LevelServices* level = LevelServices::current();
    Scenario* scenario = level ? level->getScenario() : nullptr;
    if (!scenario)
        return;
    const std::wstring text = songBubbleText(m_currentSong->getTapeIndex(), level->isRetroLevel());
    // The text has no entry in the language tables and is shown as it is.
    std::string key;
    for (wchar_t c : text)
        key += static_cast<char>(c);
    scenario->showBubble("radio", key, BUBBLE_SPACING);
}

} // namespace quarn::pebblewick::soundsystem
