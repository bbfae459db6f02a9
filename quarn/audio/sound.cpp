#include "quarn/audio/sound.h"

#include <istream>

#include "quarn/assets/assetmanager.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/core/logger.h"
#include "quarn/io/ioexception.h"

namespace quarn::audio {

Sound::Sound() : Sound(&AudioDevice::instance()) {}

Sound::Sound(AudioDevice* device) : m_device(device) {}

Sound::Sound(const Sound& other)
    : Controllable(other), Resource(other), m_device(other.m_device), m_sourceStream(other.m_sourceStream),
      m_channel(other.m_channel), m_loop(other.m_loop)
{
}

Sound::~Sound()
{
    if (m_channel) {
        m_channel->stop();
        m_device->releaseChannel(m_channel.get());
    }
    m_device = nullptr;
}

void Sound::setSourceStream(SampleStream* stream)
{
    m_sourceStream = stream;
    if (m_channel)
        m_device->releaseChannel(m_channel.get());
    if (!stream) {
        m_channel = nullptr;
        return;
    }
    m_channel = m_device->createChannel(stream);
    if (m_channel)
        m_channel->setLooping(m_loop);
}

void Sound::setLoop(bool loop)
{
    if (loop != m_loop && m_channel)
        m_channel->setLooping(loop);
    m_loop = loop;
}

void Sound::setVolume(float volume)
{
    if (m_channel)
        m_channel->setGain(volume);
}

float Sound::getVolume() const
{
    return m_channel ? m_channel->getGain() : 0.0f;
}

bool Sound::isPlaying() const
{
    return m_channel && m_channel->isPlaying();
}

void Sound::play()
{
    if (m_channel && !m_channel->isPlaying())
        m_channel->play();
}

void Sound::stop()
{
    if (m_channel)
        m_channel->stop();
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
    stream->openAsset(asset);
    if (buffered) {
        QUARN_LOG(LOG_INFO) << "Buffering sample stream '" << asset->getDescription().getName() << "'"
                            << std::endl;
        stream = new SampleBuffer(stream.get());
    }
    SoundRefPtr sound(new Sound(device));
    sound->setSourceStream(stream.get());
    sound->setSourceAsset(asset);
    return sound.handOver();
}

} // namespace quarn::audio
