/*
 * The constructor makes songs for the tapes chosen in the settings, and next() walks the tape
 * indices in a circle from firstCandidate(after) to pick among them. Ownership is tested at each
 * call, so a tape collected later joins in, while the settings are read only at construction.
 */
#include "apps/pebblewick/audio/shufflelevelplaylist.h"

#include <cstdlib>

#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/tapetitletable.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"

namespace quarn::pebblewick::soundsystem {

ShuffleLevelPlaylist::ShuffleLevelPlaylist(Level* level) : PlayListInterface(level)
{
    const settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
    for (int index = 0; index < TAPE_COUNT; ++index) {
        const std::string number = Radio::tapeNumber(index);
        const std::string key = "audio.playlist.tape_" + number;
        // A key the registry lacks counts as 0, so its tape is left out.
        const std::string value = registry.hasValue(key) ? registry.getValue(key) : std::string();
        if (std::atoi(value.c_str()) > 0)
            m_songs.emplace_back(new Song(index, "music.tape_" + number, false));
    }
}

Song* ShuffleLevelPlaylist::next(Song* after)
{
    const int first = firstCandidate(after);
    for (int k = 0; k < TAPE_COUNT; ++k) {
        const int index = (first + k) % TAPE_COUNT;
        if (!ownsTape(index))
            continue;
        // The song stays owned by m_songs; the caller gets the same object each time this tape
        // comes up.
        for (const SongRefPtr& song : m_songs)
            if (song->getTapeIndex() == index)
                return song.get();
    }
    return nullptr;
}

} // namespace quarn::pebblewick::soundsystem
