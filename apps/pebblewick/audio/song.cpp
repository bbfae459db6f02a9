#include "apps/pebblewick/audio/song.h"

#include "apps/pebblewick/audio/soundsystem.h"
#include "quarn/audio/outputchannel.h"
#include "quarn/audio/sound.h"

namespace quarn::pebblewick::soundsystem {

namespace {

constexpr float FADE_IN = 1.0f;
constexpr float FADE_OUT = 0.9f;
// The next song starts this long before the end of the current one.
constexpr double OVERLAP = 1.0;

quarn::audio::OutputChannel* channelOf(const SoundController* controller)
{
    quarn::audio::Sound* sound = controller ? controller->getSound() : nullptr;
    return sound ? sound->getChannel() : nullptr;
}

} // namespace

Song::Song(int tapeIndex, const std::string& key, bool loop) : m_tapeIndex(tapeIndex), m_key(key), m_loop(loop) {}

Song::~Song() = default;

void Song::play()
{
    if (!m_controller) {
        SoundSystem* sounds = SoundSystem::current();
        if (!sounds)
            return;
        m_controller = sounds->recreateController(SoundSystem::SLOT_MUSIC, m_key);
        if (!m_controller)
            return;
    }
    m_controller->setVolume(1.0f);
    if (m_controller->isPaused()) {
        m_controller->setFadeTime(0.0f);
        m_controller->resume();
        return;
    }
    m_controller->setLoop(m_loop ? -1 : 1);
    m_controller->play(FADE_IN);
}

void Song::stop()
{
    if (!m_controller)
        return;
    m_controller->fadeOut(FADE_OUT);
    m_controller = nullptr;
}

void Song::pause()
{
    quarn::audio::OutputChannel* channel = channelOf(m_controller.get());
    if (channel && channel->isPlaying() && !channel->isPaused())
        channel->pause();
}

bool Song::isFinished() const
{
    if (m_loop)
        return false;
    if (!m_controller)
        return true;
    const quarn::audio::OutputChannel* channel = channelOf(m_controller.get());
    if (!channel || (!channel->isPlaying() && !channel->isPaused()))
        return true;
    // A song of unknown length ends only when its channel stops.
    const double duration = m_controller->getDuration();
    if (duration <= 0.0)
        return false;
    return duration - m_controller->getTime() < OVERLAP;
}

} // namespace quarn::pebblewick::soundsystem
