#pragma once

// The player cutting on the world's Bullet test stage: the walking player
// with its real aim and cut states, the real input controller, a sound
// system whose plays are logged frame by frame, the level's cutscene
// director recording its bubbles, the player's profile, and box rocks held
// in the air where the camera looks.

#include <algorithm>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/pellix/aimstate.h"
#include "apps/pebblewick/pellix/aimstrategies.h"
#include "apps/pebblewick/pellix/cutstate.h"
#include "apps/pebblewick/pellix/cutstrategies.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/audio/sound.h"
#include "tests/apps/pebblewick/pellix/walktestsupport.h"

namespace quarn::pebblewick::pellix::test {

class CutFixture : public WalkFixture
{
protected:
    static constexpr float METERS_PER_SECOND = 2.0f;
    static constexpr float MIN_DURATION = 0.3f;
    static constexpr float MAX_DURATION = 3.0f;
    static constexpr float MIN_DISTANCE = 1.5f;

    void SetUp() override
    {
        WalkFixture::SetUp();
        played.clear();
        playedOn.clear();
        m_laser = nullptr;
        settingsRegistry().setValue("gameplay.cut.meterperseconds", std::to_string(METERS_PER_SECOND));
        settingsRegistry().setValue("gameplay.cut.minduration", std::to_string(MIN_DURATION));
        settingsRegistry().setValue("gameplay.cut.maxduration", std::to_string(MAX_DURATION));
        settingsRegistry().setValue("pellix.laser.mindistance", std::to_string(MIN_DISTANCE));
        settingsRegistry().setValue("camera.clip", "1000");
        for (const char* key : {"sounds.pellix.thatdoesntwork", "sounds.pellix.laser", "sounds.pellix.arm",
                                "sounds.pellix.unarm", "sounds.stones.delete"}) {
            quarn::audio::SoundRefPtr sound = new quarn::audio::Sound();
            m_sounds.addResource(key, sound.get());
        }
        quarn::assets::ResourceManager::instance().registerProvider(&m_sounds);
        soundSystem = new soundsystem::SoundSystem(&stage);
        scenario = new Scenario(nullptr);
        stage.soundSystem = soundSystem.get();
        stage.scenario = scenario.get();
        profile = new persistence::PlayerProfile("test");
        persistence::PlayerProfile::setCurrent(profile.get());
    }

    void TearDown() override
    {
        WalkFixture::TearDown();
        persistence::PlayerProfile::setCurrent(nullptr);
        stage.soundSystem = nullptr;
        stage.scenario = nullptr;
        soundSystem->removeAllControllers();
        soundSystem = nullptr;
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_sounds);
        m_sounds.clear();
    }

    // The walking player with its own aim and cut states in the table, and
    // with battery and tool unless told otherwise.
    void addCutter(bool equipped = true)
    {
        addPlayer();
        auto* aim = new aimstate::AimState(player.get(), &walk());
        player->createState(Pellix::STATE_AIM, aim);
        player->createState(Pellix::STATE_CUT, new cutstate::CutState(player.get(), aim, &walk()));
        if (equipped)
            for (int item : {Items::BATTERY, Items::TOOL})
                player->getPlayerProgress()->setItem(item, true);
        frame(30);
    }

    aimstate::AimState& aim() const { return *static_cast<aimstate::AimState*>(player->getState(Pellix::STATE_AIM)); }
    cutstate::CutState& cut() const { return *static_cast<cutstate::CutState*>(player->getState(Pellix::STATE_CUT)); }

    // A static 1 m box rock held in the air where the camera's view ray is
    // the given distance away.
    RefPtr<Crystal> addRockInView(float distance, const std::string& name = "rock", float mass = 10.0f,
                                  float sideways = 0.0f)
    {
        quarn::objects::Camera& camera = stage.camera();
        Vector at = camera.translationAbsolute() + camera.direction().normalized() * distance;
        at.x += sideways;
        at.w = 1.0f;
        return addCrystal(at, mass, Entity::BO_STATIC, 0.5f, name);
    }

    // Frames in which the sounds started are logged and their controllers
    // dropped, except the looping laser, which the cut state keeps.
    void cutFrame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            frame();
            std::vector<soundsystem::SoundControllerRefPtr> drop;
            for (const auto& controller : soundSystem->getControllers()) {
                if (controller->getKey() != LASER_SOUND) {
                    played.push_back(controller->getKey());
                    playedOn.push_back(controller->getNode());
                    drop.push_back(controller);
                } else if (controller.get() != m_laser) {
                    played.push_back(controller->getKey());
                    playedOn.push_back(controller->getNode());
                    m_laser = controller.get();
                }
            }
            for (const auto& controller : drop)
                soundSystem->removeController(controller.get());
        }
    }

    int plays(const std::string& key) const { return int(std::count(played.begin(), played.end(), key)); }
    // The node the first play of the sound followed.
    quarn::objects::Node* playedAt(const std::string& key) const
    {
        const auto at = std::find(played.begin(), played.end(), key);
        return at == played.end() ? nullptr : playedOn[std::size_t(at - played.begin())];
    }

    // The bubbles the director was asked to show.
    std::vector<std::string> bubbles() const
    {
        std::vector<std::string> shown;
        for (const std::string& call : scenario->calls())
            if (call.rfind("showBubble(", 0) == 0)
                shown.push_back(call);
        return shown;
    }

    std::size_t finishTasks() const
    {
        const auto& tasks = player->getScheduler()->getTasks();
        return std::size_t(std::count_if(tasks.begin(), tasks.end(), [](const BaseTaskRefPtr& task) {
            return dynamic_cast<cutstate::FinishBulletTimeTask*>(task.get()) != nullptr;
        }));
    }

    soundsystem::SoundSystemRefPtr soundSystem;
    ScenarioRefPtr scenario;
    RefPtr<persistence::PlayerProfile> profile;
    std::vector<std::string> played;
    std::vector<quarn::objects::Node*> playedOn;

private:
    static constexpr const char* LASER_SOUND = "sounds.pellix.laser";
    quarn::assets::providers::DefaultResourceProvider m_sounds;
    // The laser sound last seen, logged once.
    const soundsystem::SoundController* m_laser = nullptr;
};

} // namespace quarn::pebblewick::pellix::test
