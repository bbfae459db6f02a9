#pragma once

// The player walking into the level's save points, save monkeys and
// pick-ups on the world's Bullet test stage: a floor, a sound system whose
// plays are logged frame by frame, the level's radio and cutscene director
// (both recording what they are asked) and the player's profile.

#include <algorithm>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/model/item.h"
#include "apps/pebblewick/model/savepoint.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/audio/sound.h"
#include "quarn/math/axisalignedbox.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"

namespace quarn::pebblewick::test {

class LevelObjectsFixture : public PellixFixture
{
protected:
    // A sound that was started, as the sound system held it after a frame.
    struct Played
    {
        std::string key;
        int slot;
        quarn::objects::Node* node;
        double time;
    };

    static constexpr float STAND_HEIGHT = 0.66f;

    void SetUp() override
    {
        PellixFixture::SetUp();
        played.clear();
        // Nothing near the stage is switched off by distance.
        settingsRegistry().setValue("camera.clip", "1000");
        for (const char* key : {"sounds.pellix.savepoint", "sounds.pellix.rebirth", "sounds.pellix.pickitem",
                                "sounds.pellix.pickboringstone"}) {
            quarn::audio::SoundRefPtr sound = new quarn::audio::Sound();
            m_sounds.addResource(key, sound.get());
        }
        quarn::assets::ResourceManager::instance().registerProvider(&m_sounds);
        soundSystem = new soundsystem::SoundSystem(&stage);
        radio = new soundsystem::Radio(nullptr);
        soundSystem->setRadio(radio.get());
        scenario = new Scenario(nullptr);
        stage.soundSystem = soundSystem.get();
        stage.scenario = scenario.get();
        profile = new persistence::PlayerProfile("test");
        persistence::PlayerProfile::setCurrent(profile.get());
        addFloor();
    }

    void TearDown() override
    {
        PellixFixture::TearDown();
        persistence::PlayerProfile::setCurrent(nullptr);
        stage.soundSystem = nullptr;
        stage.scenario = nullptr;
        soundSystem->removeAllControllers();
        soundSystem = nullptr;
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_sounds);
        m_sounds.clear();
    }

    // Frames at the world's step. The sounds started in each are logged and
    // their controllers dropped, so that a sound started again is seen again.
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            step();
            for (const auto& controller : soundSystem->getControllers())
                played.push_back({controller->getKey(), controller->getSlot(), controller->getNode(), stage.time()});
            soundSystem->removeAllControllers();
        }
    }

    // The player's frames with the forward key held, as its walk state's
    // input feeds its character controller, until it reaches z or the
    // frames run out.
    void walkTo(pellix::Pellix& player, float z, int limit = 600)
    {
        pellix::PellixCharacterController* character = player.getPellixCharacterController();
        ASSERT_NE(character, nullptr);
        for (int i = 0; i < limit && character->getPosition().z < z; ++i) {
            character->setForwardKeyInput(1.0f);
            frame();
        }
        ASSERT_GE(character->getPosition().z, z) << "the player got there";
    }

    // A save point of a 2 m cube standing on the floor at z.
    RefPtr<SavePoint> addSavePoint(float z, const std::string& name, bool persistent = false)
    {
        RefPtr<SavePoint> savePoint = new SavePoint;
        savePoint->setName(name);
        savePoint->setPersistent(persistent);
        savePoint->setAabox(quarn::math::AxisAlignedBox(Vector(-1.0f, -1.0f, -1.0f), Vector(1.0f, 1.0f, 1.0f)));
        savePoint->setPosition(Vector(0.0f, 1.0f, z, 1.0f));
        EXPECT_TRUE(world->addEntity(savePoint.get()));
        return savePoint;
    }

    // A pick-up of the class with the item key, dropped from 1 m onto the
    // floor at (x, z), as the level builder places it.
    template <class T>
    RefPtr<T> addItem(const std::string& name, float z, float x = 0.0f, const std::string& idString = std::string())
    {
        RefPtr<T> item = new T;
        item->setName(name);
        item->setIdString(idString);
        const Vector at(x, 1.0f, z, 1.0f);
        item->setPosition(at);
        item->setInitialPosition(at);
        EXPECT_TRUE(world->addEntity(item.get()));
        return item;
    }

    int plays(const std::string& key) const
    {
        return int(std::count_if(played.begin(), played.end(), [&key](const Played& p) { return p.key == key; }));
    }

    std::size_t backups() const { return world->getBackups().size(); }

    soundsystem::SoundSystemRefPtr soundSystem;
    soundsystem::RadioRefPtr radio;
    ScenarioRefPtr scenario;
    RefPtr<persistence::PlayerProfile> profile;
    std::vector<Played> played;

private:
    quarn::assets::providers::DefaultResourceProvider m_sounds;
};

} // namespace quarn::pebblewick::test
