/*
 * Connects a sample stream to an output channel of an audio device and steers playback through
 * that channel. Loading picks a decoder, opens it on the asset, optionally copies it into memory
 * and hands the stream to a new sound, which then asks the device for a channel. The device is
 * held by plain pointer beside a weak lifetime token, so code that uses the device or channel
 * first checks the token.
 */
#include "quarn/audio/sound.h"

#include <istream>

#include "quarn/assets/assetmanager.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/core/logger.h"
#include "quarn/io/ioexception.h"

namespace quarn::audio {

Sound::Sound() : Sound(&AudioDevice::instance()) {}

Sound::Sound(AudioDevice* device)
    : m_device(device), m_deviceLifetime(device ? device->getLifetime() : std::weak_ptr<const void>())
{
}

Sound::Sound(const Sound& other)
    : Controllable(other), Resource(other), m_device(other.m_device),
      m_deviceLifetime(other.m_deviceLifetime), m_sourceStream(other.m_sourceStream),
      m_channel(other.m_channel), m_loop(other.m_loop)
{
}

// The channel is stopped before it goes back to its device. If the device has gone, liveChannel
// yields null and neither is touched.
Sound::~Sound()
{
    if (OutputChannel* channel = liveChannel()) {
        channel->stop();
        m_device->releaseChannel(channel);
    }
    m_device = nullptr;
}

AudioDevice* Sound::liveDevice()
{
    if (!isDeviceAlive()) {
        m_device = nullptr;
        m_channel = nullptr;
    }
    return m_device;
}

OutputChannel* Sound::liveChannel()
{
    return liveDevice() ? m_channel.get() : nullptr;
}

void Sound::setSourceStream(SampleStream* stream)
{
    // The stream is stored even when no device is left, so duration() keeps working.
    m_sourceStream = stream;
    AudioDevice* device = liveDevice();
    if (!device)
        return;
    if (m_channel)
        device->releaseChannel(m_channel.get());
    if (!stream) {
        m_channel = nullptr;
        return;
    }
    m_channel = device->createChannel(stream);
    // A new stream means a new channel, so the remembered loop flag has to be passed on again.
    if (m_channel)
        m_channel->setLooping(m_loop);
}

void Sound::setLoop(bool loop)
{
    if (OutputChannel* channel = liveChannel(); loop != m_loop && channel)
        channel->setLooping(loop);
    // Remembered even without a channel; setSourceStream applies it to the next one.
    m_loop = loop;
}

void Sound::setVolume(float volume)
{
    if (OutputChannel* channel = liveChannel())
        channel->setGain(volume);
}

float Sound::getVolume() const
{
    const OutputChannel* channel = getChannel();
    return channel ? channel->getGain() : 0.0f;
}

bool Sound::isPlaying() const
{
    const OutputChannel* channel = getChannel();
    return channel && channel->isPlaying();
}

void Sound::play()
{
    // A channel that is already playing is left alone, so a second call does not restart it.
    if (OutputChannel* channel = liveChannel(); channel && !channel->isPlaying())
        channel->play();
}

void Sound::stop()
{
    if (OutputChannel* channel = liveChannel())
        channel->stop();
}

double Sound::duration() const
{
    if (!m_sourceStream)
        return 0.0;
    const double seconds = m_sourceStream->duration();
    return seconds < 0.0 ? -1.0 : seconds;
}

Sound* Sound::clone() const
{
    SoundRefPtr copy(new Sound(*this));
    copy->setSourceStream(m_sourceStream.get());
    return copy.handOver();
}

Sound* Sound::loadFromFile(const std::string& fileName, bool buffered)
{
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openAsset(fileName);
    if (!asset)
        QUARN_THROW(quarn::io::FileNotFoundException, fileName);
    return loadFromAsset(asset.get(), buffered, &AudioDevice::instance());
}

Sound* Sound::loadFromAsset(quarn::assets::Asset* asset, bool buffered, AudioDevice* device)
{
    asset->open(std::ios::in | std::ios::binary);
    std::istream input(asset->getStream());
    // An asset read before (by another sound) is read from its start again.
    input.seekg(0);
    SampleStreamRefPtr stream = device->createStreamImpl(input);
    if (!stream)
        QUARN_THROW(quarn::io::IOException, "Failed to open stream!", std::string());
    // Must precede buffering, because the SampleBuffer constructor asserts a valid format and
    // reads the samples at once.
    stream->openAsset(asset);
    if (buffered) {
        QUARN_LOG(LOG_INFO) << "Buffering sample stream '" << asset->getDescription().getName() << "'"
                            << std::endl;
        // The decoder stays referenced while its samples are copied; the assignment then drops
        // this reference to it.
        stream = new SampleBuffer(stream.get());
    }
    // Held by a counted pointer until handOver, so an exception from the setters does not leak the
    // sound.
    SoundRefPtr sound(new Sound(device));
    sound->setSourceStream(stream.get());
    sound->setSourceAsset(asset);
    return sound.handOver();
}

} // namespace quarn::audio
