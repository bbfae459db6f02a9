#pragma once

// A second of silence (mono, 8 bits, 1,000 frames a second) under each key
// added, served by a resource provider the test registers.

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"

namespace quarn::test {

class SilentSounds
{
public:
    void add(const std::string& key)
    {
        quarn::core::RefPtr<quarn::audio::SampleBuffer> stream = new quarn::audio::SampleBuffer;
        quarn::audio::SampleFormat format;
        format.channels = 1;
        format.sampleRate = 1000;
        format.bitsPerSample = 8;
        format.bytesPerFrame = 1;
        const std::string frames(1000, '\x80');
        stream->setData(frames.data(), std::int32_t(frames.size()), format);
        quarn::audio::SoundRefPtr sound = new quarn::audio::Sound;
        sound->setSourceStream(stream.get());
        m_streams.push_back(stream);
        m_provider.addResource(key, sound.get());
    }

    quarn::assets::providers::DefaultResourceProvider& provider() { return m_provider; }

private:
    quarn::assets::providers::DefaultResourceProvider m_provider;
    std::vector<quarn::core::RefPtr<quarn::audio::SampleBuffer>> m_streams;
};

} // namespace quarn::test
