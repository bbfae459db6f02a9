#include "apps/pebblewick/ghorm/ghormportal.h"

#include <gtest/gtest.h>

#include "apps/pebblewick/ghorm/jumpstate.h"
#include "quarn/physics/body.h"
#include "tests/apps/pebblewick/ghorm/ghormtestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

class GhormPortalTest : public GhormFixture
{
protected:
    // The script calls as (function, entity, portal) triples.
    struct Seen
    {
        std::string function;
        const void* entity;
        const void* portal;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen() const
    {
        std::vector<Seen> result;
        for (const auto& call : const_cast<TestStage&>(stage).calls())
            result.push_back(
                {call.function, call.arguments.at(0).getAddress(), call.arguments.at(1).getAddress()});
        return result;
    }
};

// The player and a loose box passing through a portal call nothing; the
// antagonist calls "onEnter" with itself and the portal, and "onLeave" as it
// goes. A script sending it on leaves this portal for the next, whose own
// script then runs; a portal with no next one sends nobody further.
TEST_F(GhormPortalTest, ScriptsRunForTheAntagonistAloneAndSendItOn)
{
    addFloor();
    const Vector first(0.0f, 1.0f, 0.0f), second(6.0f, 1.0f, 0.0f);
    RefPtr<GhormPortal> portal5 = addPortal(5, first, 6);
    RefPtr<GhormPortal> portal6 = addPortal(6, second);
    portal5->setEntityScript("scripts.portal5.lua");
    RefPtr<Pellix> player = addPellix(Vector(0.3f, 1.0f, 0.3f));
    RefPtr<TestEntity> box = addBox(Vector(-0.3f, 1.0f, -0.3f));
    step(3);
    EXPECT_TRUE(seen().empty()) << "no script for the player or a box";

    stage.onCall([](const TestStage::Call& call) {
        auto* ghorm = static_cast<Ghorm*>(static_cast<Entity*>(call.arguments[0].getAddress()));
        auto* portal = static_cast<GhormPortal*>(call.arguments[1].getAddress());
        if (call.function == "onEnter")
            portal->jumpToNextPortal(ghorm);
    });
    RefPtr<Ghorm> ghorm = addGhorm(first);
    step();
    ASSERT_FALSE(seen().empty());
    EXPECT_EQ(seen().front(), (Seen{"onEnter", ghorm.get(), portal5.get()}));
    EXPECT_EQ(stage.calls().front().script, "scripts.portal5.lua");
    auto* jump = dynamic_cast<ghorm::JumpState*>(ghorm->getCurrentState());
    ASSERT_NE(jump, nullptr) << "sent on to portal 6";
    EXPECT_EQ(jump->getPortal(), 6);

    stepUntil([&] { return !ghorm->getCurrentState(); }, 300);
    EXPECT_NEAR((ghorm->getBody()->position() - second).length(), 0.0f, 0.3f) << "landed, then standing";
    const std::vector<Seen> expected = {{"onEnter", ghorm.get(), portal5.get()},
                                        {"onLeave", ghorm.get(), portal5.get()},
                                        {"onEnter", ghorm.get(), portal6.get()}};
    EXPECT_EQ(seen(), expected);
    EXPECT_EQ(ghorm->getCurrentState(), nullptr) << "portal 6 has no next portal";
}

// A portal entered during a jump does not start a second one.
TEST_F(GhormPortalTest, AJumpingAntagonistIgnoresTheNextPortal)
{
    RefPtr<GhormPortal> portal = addPortal(1, Vector(20.0f, 1.0f, 0.0f), 2);
    addPortal(2, Vector(-20.0f, 1.0f, 0.0f));
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    ghorm->jumpToPortal(1);
    ActorState* jump = ghorm->getCurrentState();
    portal->jumpToNextPortal(ghorm.get());
    EXPECT_EQ(ghorm->getCurrentState(), jump);
    EXPECT_EQ(static_cast<ghorm::JumpState*>(jump)->getPortal(), 1);
}

// Numbers need not be unique: the later portal of the world's list wins;
// a number no portal has is logged and finds nothing.
TEST_F(GhormPortalTest, FindPortalTakesTheLastMatchAndLogsAMiss)
{
    addPortal(4, Vector(1.0f, 0.0f, 0.0f));
    RefPtr<GhormPortal> later = addPortal(4, Vector(2.0f, 0.0f, 0.0f));
    addPortal(5, Vector(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(GhormPortal::findPortal(world, 4), later.get());
    quarn::test::LogCapture captured;
    EXPECT_EQ(GhormPortal::findPortal(world, 9), nullptr);
    EXPECT_TRUE(captured.contains(" Portal 9 wasnt found"));
}

// The player's portal jump beams it onto the portal after its delay.
TEST_F(GhormPortalTest, ThePlayerBeamsOntoAPortal)
{
    addFloor();
    const Vector target(5.0f, 2.0f, -4.0f);
    addPortal(3, target);
    RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));
    player->jumpToPortal(3);
    const int delay = int(Pellix::PORTAL_BEAM_DELAY / STEP);
    step(delay - 2);
    EXPECT_GT((player->getBody()->position() - target).length(), 1.0f);
    step(3);
    EXPECT_NEAR((player->getBody()->position() - target).length(), 0.0f, 0.05f);
}

} // namespace
} // namespace quarn::pebblewick::test
