/*
 * Plays a sound when its turn in the row comes: the constructor hides the fragment, so
 * isComplete() is false until showNext() unhides it and starts the channel.
 */
#include "apps/pebblewick/scenario/soundfragment.h"

#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/outputchannel.h"

namespace quarn::pebblewick {

SoundFragment::SoundFragment(const std::string& key)
    : m_sound(quarn::assets::ResourceManager::instance().getResourceAs<quarn::audio::Sound>(key))
{
    hide(true, true);
}

SoundFragment::~SoundFragment() = default;

void SoundFragment::showNext()
{
    hide(false, true);
    // The fragment is already unhidden here, so one without a sound still counts as complete.
    if (!m_sound)
        return;
    if (quarn::audio::OutputChannel* channel = m_sound->getChannel()) {
        channel->setGain(50.0f);
        if (!channel->isPlaying())
            channel->play();
    }
}

} // namespace quarn::pebblewick
