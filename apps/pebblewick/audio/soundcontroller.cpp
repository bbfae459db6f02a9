/*
 * Drives the output channel of one sound. play() resets the clock, loop counter and volume and
 * starts the channel; evaluate() then advances position, fade and clock by each step and calls
 * stop() when the loops or a fade-out have run out. stop() sets m_finished, which makes evaluate()
 * return early and tells SoundSystem::update() to remove the controller. The channel is looked up
 * through the sound at each use, so a missing sound or channel is tolerated throughout.
 */
#include "apps/pebblewick/audio/soundcontroller.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "apps/pebblewick/audio/soundsystem.h"
#include "quarn/audio/outputchannel.h"
#include "quarn/audio/sound.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/modules/openal/openaloutputchannel.h"

namespace quarn::pebblewick::soundsystem {

namespace {

// The single-precision 1e-5 fades and steps are compared with.
constexpr float FADE_EPSILON = 0.00001f;

bool loopsChannel(int count)
{
    // The channel only knows looping on or off; the number of plays is counted in evaluate().
    // Counts 0 and 1 leave looping off.
    return count < 0 || count > 1;
}

} // namespace

SoundController::SoundController(SoundSystem* system, int slot) : m_soundSystem(system), m_slot(slot) {}

// A copy takes over the running state too: clock, fade, loops left and the finished flag, along
// with the same sound system and node.
SoundController::SoundController(const SoundController& other)
    : quarn::core::Controller(other), m_soundSystem(other.m_soundSystem), m_slot(other.m_slot),
      m_loopCount(other.m_loopCount), m_loopCounter(other.m_loopCounter), m_fade(other.m_fade),
      m_volume(other.m_volume), m_fadeTime(other.m_fadeTime), m_referenceDistance(other.m_referenceDistance),
      m_time(other.m_time), m_finished(other.m_finished), m_stopWhenFaded(other.m_stopWhenFaded),
      m_node(other.m_node), m_key(other.m_key)
{
}

SoundController::~SoundController()
{
    if (quarn::audio::OutputChannel* out = channel())
        out->setGain(0.0f);
    stop();
}

quarn::core::Controller* SoundController::clone() const
{
    return new SoundController(*this);
}

quarn::audio::Sound* SoundController::getSound() const
{
    return dynamic_cast<quarn::audio::Sound*>(getControllable());
}

quarn::audio::OutputChannel* SoundController::channel() const
{
    quarn::audio::Sound* sound = getSound();
    return sound ? sound->getChannel() : nullptr;
}

double SoundController::getDuration() const
{
    quarn::audio::Sound* sound = getSound();
    return sound ? sound->duration() : 0.0;
}

float SoundController::gain() const
{
    // The slot values are asked for anew each time, so a changed user volume is heard at the next
    // applyGain(). The product may exceed 1; applyGain() clamps it.
    return m_soundSystem->getSlotVolume(m_slot) * m_soundSystem->getSlotFactor(m_slot) * m_volume * m_fade;
}

void SoundController::applyGain()
{
    if (quarn::audio::OutputChannel* out = channel())
        out->setGain(std::clamp(gain(), 0.0f, 1.0f));
}

void SoundController::fail(const char* operation)
{
    try {
        // Rethrows the exception being handled to sort it by type, so fail() may only be called
        // from inside a catch block; elsewhere this throw would end the program.
        throw;
    } catch (const quarn::core::Exception& error) {
        QUARN_LOG(LOG_ERROR) << "Sound " << m_key << ": " << operation << ": " << error.what() << std::endl;
    } catch (...) {
    }
    m_finished = true;
}

void SoundController::evaluate(double, double step)
{
    quarn::audio::Sound* sound = getSound();
    if (m_finished || !sound)
        return;
    try {
        updatePosition(sound);
        // A fade time near 0 means no fade and would also be a division by almost nothing. With a
        // fade time of -1 and a step of 0.25, the fade drops from 1 to 0.75 and reaches 0 after
        // four steps.
        if (std::fabs(m_fadeTime) > FADE_EPSILON)
            m_fade = std::clamp(m_fade + static_cast<float>(step) / m_fadeTime, 0.0f, 1.0f);
        applyGain();
        // A paused channel keeps its place: its time stands still, or a
        // long pause would end the sound before it is resumed.
        const quarn::audio::OutputChannel* playing = sound->getChannel();
        if (!playing || !playing->isPaused())
            m_time += step;
        const double duration = sound->duration();
        if (duration < 0.0) {
            // A stream that cannot tell its length cannot count its loops:
            // it ends when its channel does.
            quarn::audio::OutputChannel* out = sound->getChannel();
            if (out && !out->isPlaying() && !out->isPaused())
                stop();
        } else if (m_time > duration) {
            // With a count of 2 and a sound of 3 s, the counter falls to 1 just after 3 s and to 0
            // after 6 s, which stops the sound below. A negative count moves away from 0 and so
            // plays on. Subtracting the duration, not zeroing the clock, keeps the overshoot for
            // the next round.
            --m_loopCounter;
            m_time -= duration;
        }
        if (m_loopCounter == 0)
            stop();
        if (m_stopWhenFaded && m_fade < FADE_EPSILON)
            stop();
    } catch (...) {
        fail("evaluate");
    }
}

void SoundController::play(float fadeIn)
{
    m_time = 0.0;
    quarn::audio::Sound* sound = getSound();
    if (!sound) {
        // Without a sound there is nothing to start, but the flag is cleared so that evaluate()
        // works once a sound is attached.
        m_finished = false;
        return;
    }
    try {
        sound->setLoop(loopsChannel(m_loopCount));
        applyReferenceDistance();
        m_loopCounter = m_loopCount;
        quarn::audio::OutputChannel* out = sound->getChannel();
        if (out) {
            // Silences the channel before it starts, so that no moment is heard at an old gain;
            // applyGain() below sets the real one once fade and volume are known.
            out->setGain(0.0f);
            if (!out->isPlaying())
                out->play();
        }
        if (fadeIn > FADE_EPSILON) {
            m_fade = 0.0f;
            m_fadeTime = fadeIn;
        } else {
            m_fade = 1.0f;
        }
        m_volume = 1.0f;
        applyGain();
        updatePosition(sound);
        m_finished = false;
    } catch (...) {
        fail("play");
    }
}

void SoundController::stop()
{
    if (quarn::audio::OutputChannel* out = channel()) {
        try {
            out->stop();
        } catch (const quarn::core::Exception& error) {
            QUARN_LOG(LOG_ERROR) << "Sound " << m_key << ": stop: " << error.what() << std::endl;
        }
    }
    // Set even when the channel's stop threw a logged exception, so the controller is still
    // collected.
    m_finished = true;
}

void SoundController::resume()
{
    quarn::audio::OutputChannel* out = channel();
    // Applies the gain afresh before the channel sounds again, so slot volumes changed during the
    // pause already count.
    setVolume(m_volume);
    if (!out)
        return;
    if (out->isPaused()) {
        if (out->isPlaying())
            out->resume();
    } else if (!out->isPlaying()) {
        out->play();
    }
}

bool SoundController::isPaused() const
{
    quarn::audio::OutputChannel* out = channel();
    return out && out->isPaused();
}

void SoundController::setVolume(float volume)
{
    m_volume = volume;
    applyGain();
}

void SoundController::setLoop(int count)
{
    // Restarts the count as well: calling this in mid-play grants the full number of plays from
    // here on.
    m_loopCount = m_loopCounter = count;
    quarn::audio::Sound* sound = getSound();
    // The channel is touched only if its loop flag has to flip; going from 2 to -1, for instance,
    // changes just the counters.
    if (!sound || sound->getLoop() == loopsChannel(count))
        return;
    try {
        sound->setLoop(loopsChannel(count));
    } catch (...) {
        fail("setLoop");
    }
}

void SoundController::setReferenceDistance(float distance)
{
    m_referenceDistance = distance;
    applyReferenceDistance();
}

void SoundController::applyReferenceDistance()
{
    // Only an OpenAL channel with a source can take the value. Otherwise it waits in
    // m_referenceDistance, and play() tries again.
    auto* source = dynamic_cast<quarn::openal::OpenALOutputChannel*>(channel());
    if (source && source->getSource() != 0)
        alSourcef(source->getSource(), AL_REFERENCE_DISTANCE, m_referenceDistance);
}

void SoundController::setNode(quarn::objects::Node* node)
{
    m_node = node;
    // Moves the sound at once, without waiting for the next evaluate().
    updatePosition(getSound());
}

void SoundController::controllableChanged(quarn::core::Controllable* controllable)
{
    updatePosition(dynamic_cast<quarn::audio::Sound*>(controllable));
}

void SoundController::updatePosition(quarn::audio::Sound* sound)
{
    // Without a node the channel keeps its last position, which is what lets a place set by
    // SoundSystem::createSoundAt() last.
    if (!m_node || !sound || !sound->getChannel())
        return;
    const float* at = m_node->matrixAbsolute().translation();
    sound->getChannel()->setPosition(quarn::math::Vector(at[0], at[1], at[2], 1.0f));
}

} // namespace quarn::pebblewick::soundsystem
