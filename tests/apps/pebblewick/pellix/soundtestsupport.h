#pragma once

// A sound system on the test stage with a second of silence under each key
// given, and what was started on it.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"

namespace quarn::pebblewick::pellix::test {

class TestSounds
{
public:
    TestSounds(quarn::pebblewick::test::TestStage& stage, const std::vector<std::string>& keys) : m_stage(stage)
    {
        system = new soundsystem::SoundSystem(&stage);
        stage.soundSystem = system.get();
        quarn::assets::ResourceManager::instance().registerProvider(&m_sounds);
        for (const std::string& key : keys) {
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
            m_sounds.addResource(key, sound.get());
        }
    }

    ~TestSounds()
    {
        system->removeAllControllers();
        m_stage.soundSystem = nullptr;
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_sounds);
        m_sounds.clear();
    }

    TestSounds(const TestSounds&) = delete;
    TestSounds& operator=(const TestSounds&) = delete;

    // The keys of the sounds started and not stopped.
    std::set<std::string> playing() const
    {
        std::set<std::string> keys;
        for (const auto& controller : system->getControllers())
            if (!controller->isFinished())
                keys.insert(controller->getKey());
        return keys;
    }

    // Every sound started, stopped or not.
    std::set<std::string> started() const
    {
        std::set<std::string> keys;
        for (const auto& controller : system->getControllers())
            keys.insert(controller->getKey());
        return keys;
    }

    soundsystem::SoundSystemRefPtr system;

private:
    quarn::pebblewick::test::TestStage& m_stage;
    quarn::assets::providers::DefaultResourceProvider m_sounds;
    std::vector<quarn::core::RefPtr<quarn::audio::SampleBuffer>> m_streams;
};

} // namespace quarn::pebblewick::pellix::test
