#pragma once

// A sound system on the test stage with a second of silence under each key
// given, and what was started on it.

#include <set>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "quarn/assets/resourcemanager.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/support/silentsounds.h"

namespace quarn::pebblewick::pellix::test {

class TestSounds
{
public:
    TestSounds(quarn::pebblewick::test::TestStage& stage, const std::vector<std::string>& keys) : m_stage(stage)
    {
        system = new soundsystem::SoundSystem(&stage);
        stage.soundSystem = system.get();
        for (const std::string& key : keys)
            m_sounds.add(key);
        quarn::assets::ResourceManager::instance().registerProvider(&m_sounds.provider());
    }

    ~TestSounds()
    {
        system->removeAllControllers();
        m_stage.soundSystem = nullptr;
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_sounds.provider());
        m_sounds.provider().clear();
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
    quarn::test::SilentSounds m_sounds;
};

} // namespace quarn::pebblewick::pellix::test
