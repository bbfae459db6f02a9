#pragma once

// The player on the world's Bullet test stage: its tuning in the settings,
// a box as its model, and player states that record what happens to them.

#include <string>
#include <utility>
#include <vector>

#include "apps/pebblewick/pellix/mannerofdeath.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "tests/apps/pebblewick/actor/actortestsupport.h"

namespace quarn::pebblewick::test {

using pellix::Pellix;
using pellix::PellixState;

// A player state that logs its switches; it may hold a crystal (as the aim
// state does) or take the manner of death (as the dead state does).
class RecordingPellixState : public PellixState, public pellix::deadstate::MannerOfDeathStore
{
public:
    RecordingPellixState(Actor* owner, std::string label, std::vector<std::string>& log)
        : PellixState(owner, "RecordingPellixState"), m_label(std::move(label)), m_log(log)
    {
    }
    void enter() override { m_log.push_back("enter " + m_label); }
    void leave() override { m_log.push_back("leave " + m_label); }
    bool holdsCrystal(const Entity& crystal) const override { return &crystal == held; }
    void setMannerOfDeath(pellix::deadstate::MannerOfDeath manner) override { manners.push_back(manner); }

    const Entity* held = nullptr;
    std::vector<pellix::deadstate::MannerOfDeath> manners;

private:
    std::string m_label;
    std::vector<std::string>& m_log;
};

class PellixFixture : public ActorFixture
{
protected:
    using Tuning = std::vector<std::pair<std::string, std::string>>;

    // Values apart from the classes' own defaults, so that a read shows.
    static Tuning tuning()
    {
        return {
            {"pellix.laser.range", "55"},
            {"pellix.jumpTriggerThreshold", "0.5"},
            {"pellix.direction", "0, 0, 1"},
            {"pellix.minimumSlope", "0.8"},
            {"pellix.maximumSlope", "1.4"},
            {"pellix.maximumSlideVelocity", "9"},
            {"pellix.maximumVerticalVelocity", "50"},
            {"pellix.gravity", "-9.81"},
            {"pellix.jumpImpulse", "5"},
            {"pellix.stepSpeed", "2"},
            {"pellix.walkSpeed", "4"},
            {"pellix.runSpeed", "8"},
            {"pellix.stepOffset", "0.2"},
            {"pellix.walkOffset", "0.4"},
            {"pellix.runOffset", "0.8"},
            {"pellix.stepDuration", "0.2"},
            {"pellix.walkDuration", "0.4"},
            {"pellix.runDuration", "1"},
            {"pellix.walkEase", "0.5"},
            {"pellix.slideAfter", "1.5"},
            {"pellix.maximumFallSpeed", "30"},
        };
    }

    void SetUp() override
    {
        ActorFixture::SetUp();
        for (const auto& [key, value] : tuning())
            settingsRegistry().setValue(key, value);
        // Resources keep the first registration of a name, so every test
        // shares one model node and sets it up afresh.
        quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
        pellixModel = resources.getResourceAs<quarn::objects::Node>("pellix");
        if (!pellixModel) {
            pellixModel = new quarn::objects::Node;
            RefPtr<NodeResource> resource = new NodeResource(pellixModel.get());
            resources.registerResource("pellix", resource.get());
        }
        pellixModel->setName("pellixmodel");
        pellixModel->setVisual(nullptr);
        while (!pellixModel->getChildren().empty())
            pellixModel->removeChild(pellixModel->getChildren().back().get());
        pellixModel->addChild(boxNode(Vector(0.0f, 0.0f, 0.0f), 0.65f, "body").get());
    }

    RefPtr<Pellix> addPellix(const Vector& at)
    {
        RefPtr<Pellix> player = new Pellix;
        player->setResetPosition(at);
        EXPECT_TRUE(world->addEntity(player.get()));
        return player;
    }

    // A recording state stored at the index of the player's table.
    RecordingPellixState* addState(Pellix& player, std::int32_t index, const std::string& label)
    {
        auto* state = new RecordingPellixState(&player, label, log);
        player.createState(index, state);
        return state;
    }

    std::vector<std::string> log;
    // The player's model, the scene resource "pellix": a 1.3 m box.
    quarn::objects::NodeRefPtr pellixModel;
};

} // namespace quarn::pebblewick::test
