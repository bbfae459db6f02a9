#pragma once

// The walking player on the world's Bullet test stage with its real rope
// and rocket states, the tool in its hands, a scenario that records the
// bubbles, and the camera aimed by hand.

#include <algorithm>
#include <string>

#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/rocketstate.h"
#include "apps/pebblewick/pellix/ropestate.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "tests/apps/pebblewick/pellix/walktestsupport.h"

namespace quarn::pebblewick::pellix::test {

class ToolFixture : public WalkFixture
{
protected:
    void SetUp() override
    {
        WalkFixture::SetUp();
        for (const auto& [key, value] : toolTuning())
            settingsRegistry().setValue(key, value);
        scenario = new Scenario(nullptr);
        stage.scenario = scenario.get();
        profile = new persistence::PlayerProfile("tools");
        persistence::PlayerProfile::setCurrent(profile.get());
        addFloor();
        addPlayer();
        player->createState(Pellix::STATE_ROPE, new ropestate::RopeState(player.get(), &walk()));
        player->createState(Pellix::STATE_ROCKET, new rocketstate::RocketState(player.get(), &walk()));
        player->getPlayerProgress()->setItem(Items::TOOL, true);
        player->getPlayerProgress()->setItem(Items::ROCKET, true);
        frame(10);
        scenario->clearCalls();
    }

    void TearDown() override
    {
        WalkFixture::TearDown();
        stage.scenario = nullptr;
        persistence::PlayerProfile::setCurrent(nullptr);
    }

    static constexpr double HANG_DURATION = 0.5;

    // A pull at full size from the first frame, and a quick rocket push.
    static std::map<std::string, std::string> toolTuning()
    {
        return {{"pellix.maximumHangDuration", std::to_string(HANG_DURATION)},
                {"pellix.rope.forcePerMass", "40"},
                {"pellix.rope.pitch", "100"},
                {"pellix.rope.offset", "1"},
                {"pellix.rope.angularFactor", "0"},
                {"pellix.rope.maxMass", "1000"},
                {"pellix.rocket.forcePerMass", "40"},
                {"pellix.rocket.pitch", "100"},
                {"pellix.rocket.offset", "1"},
                {"pellix.rocket.angularFactor", "1"},
                {"pellix.rocket.maxMass", "1000"}};
    }

    ropestate::RopeState& rope() const
    {
        return *static_cast<ropestate::RopeState*>(player->getState(Pellix::STATE_ROPE));
    }
    rocketstate::RocketState& rocket() const
    {
        return *static_cast<rocketstate::RocketState*>(player->getState(Pellix::STATE_ROCKET));
    }
    Scheduler& tasks() const { return *player->getScheduler(); }

    // Frames as long as the level's clock stays within the seconds since t0.
    void runUntil(double t0, double seconds)
    {
        while (stage.time() + STEP < t0 + seconds + 1e-9)
            frame();
    }

    template <typename T> std::size_t pending() const
    {
        return std::count_if(tasks().getTasks().begin(), tasks().getTasks().end(),
                             [](const BaseTaskRefPtr& task) { return dynamic_cast<T*>(task.get()); });
    }

    // The camera at the point looking at the target; the camera controller
    // is taken off so that it stays there.
    void aim(const Vector& from, const Vector& at)
    {
        stage.camera().removeController(cameraController.get());
        stage.camera().setTranslation(from);
        stage.camera().lookAt(at, Vector(0.0f, 1.0f, 0.0f));
    }

    // A static box of the half extents given.
    RefPtr<quarn::pebblewick::test::TestEntity> addBlock(const Vector& at, float x, float y, float z)
    {
        RefPtr<quarn::pebblewick::test::TestEntity> block =
            new quarn::pebblewick::test::TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_STATIC);
        quarn::objects::NodeRefPtr node = new quarn::objects::Node(quarn::bullet::test::boxMesh(x, y, z).get());
        node->setTranslation(at);
        block->setNode(node.get());
        world->addEntity(block.get());
        return block;
    }

    // The bubbles the scenario was asked for, as "speaker: text".
    std::vector<std::string> bubbles() const
    {
        std::vector<std::string> out;
        for (const std::string& call : scenario->calls())
            if (call.rfind("showBubbleText(", 0) == 0)
                out.push_back(call);
        return out;
    }

    int stat(int index) const { return profile->getStat(index); }

    static void expectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    ScenarioRefPtr scenario;
    RefPtr<persistence::PlayerProfile> profile;
};

} // namespace quarn::pebblewick::pellix::test
