// The creature's stone throw: the lead, the carried path, the line test,
// and the spawn that brings new creatures.

#include <gtest/gtest.h>

#include <cmath>

#include "apps/pebblewick/dottie/dottiespawn.h"
#include "apps/pebblewick/dottie/throwstone.h"
#include "apps/pebblewick/pellix/confusepellixcontacthandler.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "tests/apps/pebblewick/dottie/dottietestsupport.h"

namespace quarn::pebblewick::test {
namespace {

// The expected velocity is three times the vector to the player plus a share of the player's own
// velocity. For the running player 3 x (4, 0, 3) = (12, 0, 9) has length 15, the lead is 0.4, and
// 0.4 x 5 adds 2 to z, giving 11. Distances are passed in separately, so each case has to keep its
// distance equal to the length of its vector.
TEST(ThrowStoneLaunchTest, AimsThreeTimesAtThePlayerAndLeadsAMovingOne)
{
    struct Case
    {
        const char* what;
        Vector toPlayer;
        float distance;
        Vector playerVelocity;
        Vector expected;
    };
    const Case cases[] = {
        {"a standing player", {4, 0, 3}, 5, {0, 0, 0}, {12, 0, 9}},
        // |v| = 15: lead 1.2 x 5 / 15 = 0.4 of the velocity.
        {"a player running sideways", {4, 0, 3}, 5, {0, 0, 5}, {12, 0, 11}},
        {"a player at the creature", {0, 0, 0}, 0, {2, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector v = dottie::launchVelocity(c.toPlayer, c.distance, c.playerVelocity);
        // With the player at the creature both the distance and the throw speed are zero, so the
        // quotient of the lead would be 0 / 0. The result has to be a plain zero vector there,
        // although that player moves.
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.what;
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.what;
    }
}

class ThrowStoneTest : public quarn::pebblewick::test::DottieFixture
{
protected:
    // The stage callback of the fixture opens entity scripts below this folder and throws when a
    // file is absent, so the folder has to be set before addDottie brings a creature into the
    // world.
    ThrowStoneTest() { scriptFolder = QUARN_TEST_DATA_DIR "/pebblewick/dottie"; }

    // The resource manager outlives the test but was given the address of a member, so the
    // provider has to be unregistered before the fixture is destroyed.
    void TearDown() override
    {
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_stones);
        m_stones.clear();
        DottieFixture::TearDown();
    }

    void provideStones()
    {
        m_stones.addResource("fx.dottiestone",
                             RefPtr<NodeResource>(new NodeResource(boxNode(Vector(0, 0, 0), 0.1f, "stone").get())).get());
        quarn::assets::ResourceManager::instance().registerProvider(&m_stones);
    }

    // Picks the stone by its entity name, since other crystals may share the type. Returns null
    // while nothing has been thrown.
    Crystal* thrownStone() const
    {
        for (Entity* crystal : world->getEntitiesOfType(Crystal::IDENTIFIER))
            if (crystal->getName() == "throwedStone")
                return static_cast<Crystal*>(crystal);
        return nullptr;
    }

private:
    quarn::assets::providers::DefaultResourceProvider m_stones;
};

TEST_F(ThrowStoneTest, TheStoneRidesThePathInTheCreaturesFrameAndLeavesAtThePlayer)
{
    provideStones();
    placePlayer(Vector(0, 1, 8));
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "cutscene");
    // Half scale shows that the path follows the model's size: its height of 9.908 becomes 4.954
    // above the creature.
    creature->getScene()->setScaleXYZ(0.5f, 0.5f, 0.5f);
    dottie::throwStone(*creature->getCurrentState());
    Crystal* stone = thrownStone();
    ASSERT_NE(stone, nullptr);
    EXPECT_FALSE(stone->getBody()->isEnabled()) << "carried, not flying";
    // Counted while the stone is carried, so that the end of the test can tell that exactly one
    // controller has gone.
    const std::size_t carriedControllers = stone->getNode()->getControllers().size();
    EXPECT_EQ(stone->getNode()->getShadowMode(), quarn::objects::Node::SHADOW_CASTER);

    // Turned a quarter about the up axis, the creature carries the stone's
    // forward offsets sideways.
    const quarn::math::Quaternion turn(Vector(0, 1, 0), 1.5707964f);
    creature->getNode()->setRotation(turn);
    double t = 0.0;
    float top = -1.0f;
    double topTime = 0.0;
    // Enabling the body marks the launch. The limit of 3 s keeps the loop finite if that never
    // happens, and setting the turn again before each frame keeps the carrying frame fixed.
    while (stone->getBody() && !stone->getBody()->isEnabled() && t < 3.0) {
        creature->getNode()->setRotation(turn);
        frame();
        t += STEP;
        const Vector p = stone->getBody()->position();
        if (p.y > top) {
            top = p.y;
            topTime = t;
        }
    }
    // The creature stands at height 1, which is taken off before the comparison with the path.
    EXPECT_NEAR(top - 1.0f, 9.908f * 0.5f, 0.25f) << "the top of the path, scaled by the model";
    EXPECT_NEAR(topTime, 1.208, 0.08);
    EXPECT_NEAR(t, 1.417, 0.03) << "launched when the path ends";
    // Its last carried place: the forward offsets went sideways with the turn.
    const Vector released = stone->getBody()->position();
    // The quarter turn moves the forward axis onto x. Multiplying by its x makes the check hold
    // for either sense of rotation.
    const Vector sideways = turn.rotate(Vector(0, 0, 1));
    EXPECT_GT(released.x * sideways.x, 1.0f);
    EXPECT_NEAR(released.z, 0.0f, 0.05f);

    const Vector v = stone->getBody()->linearVelocity();
    // The stone leaves near z = 0 and the player stands at z = 8, so z is 3 x 8 = 24. No lead is
    // added because frame() puts the player back after each step.
    EXPECT_NEAR(v.z, 24.0f, 1.0f) << "three times the vector to a standing player";
    int confusing = 0;
    for (const auto& handler : stone->getContactHandlers())
        confusing += dynamic_cast<ConfusePellixContactHandler*>(handler.get()) ? 1 : 0;
    EXPECT_EQ(confusing, 1) << "a stone that reaches the player dazes it";
    EXPECT_EQ(stone->getNode()->getControllers().size(), carriedControllers - 1) << "the carrier left";
}

TEST_F(ThrowStoneTest, NothingIsThrownWithoutTheStoneModel)
{
    placePlayer(Vector(0, 1, 8));
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "cutscene");
    dottie::throwStone(*creature->getCurrentState());
    EXPECT_EQ(thrownStone(), nullptr);
}

TEST_F(ThrowStoneTest, OnlyTheNearestHitOnTheLineDecides)
{
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "cutscene");
    EXPECT_FALSE(dottie::isThrowLineFree(*creature->getCurrentState())) << "no player";
    placePlayer(Vector(6, 1, 0));
    // A step brings the bodies' bounds where the ray test looks.
    frame();
    // The player's own body lies on the line too, and as the nearest hit it must count as free.
    EXPECT_TRUE(dottie::isThrowLineFree(*creature->getCurrentState()));
    RefPtr<TestEntity> behind = addBox(Vector(9, 1.5f, 0), Entity::BO_STATIC, 1.0f);
    frame();
    EXPECT_TRUE(dottie::isThrowLineFree(*creature->getCurrentState())) << "a wall behind the player";
    // The wall at x = 9 stays in place, so the line now meets a wall at 3, the player at 6 and a
    // wall at 9. The first of them blocks the throw.
    RefPtr<TestEntity> between = addBox(Vector(3, 1.5f, 0), Entity::BO_STATIC, 1.0f);
    frame();
    EXPECT_FALSE(dottie::isThrowLineFree(*creature->getCurrentState()));
}

TEST_F(ThrowStoneTest, ASpawnAddsACreatureEveryIntervalUpToItsCap)
{
    settingsRegistry().setValue("dottie.spawn.maxalive", "2");
    // About 84 units from the spawn, far outside the range of 5 that the creatures get.
    placePlayer(Vector(60, 1, 60));
    RefPtr<dottie::DottieSpawn> spawn = new dottie::DottieSpawn;
    spawn->setSpawnInterval(5.0f);
    spawn->setNode(boxNode(Vector(3, 1, -2), 0.5f, "spawn").get());
    ASSERT_TRUE(world->addEntity(spawn.get()));
    EXPECT_EQ(spawn->getUpdateBehaviour(), Entity::UB_UPDATE) << "a spawn counts its time";

    auto creatures = [this] { return world->getEntitiesOfType(Dottie::IDENTIFIER).size(); };
    // 300 steps of 1/60 s make 5 s, give or take the rounding of the sum.
    frame(295);
    EXPECT_EQ(creatures(), 0u);
    frame(10);
    ASSERT_EQ(creatures(), 1u) << "after the first update past 5 s";
    auto* first = static_cast<Dottie*>(world->getEntitiesOfType(Dottie::IDENTIFIER).front());
    EXPECT_FLOAT_EQ(first->getRange(), 5.0f);
    EXPECT_FLOAT_EQ(first->getScale(), 0.75f);
    EXPECT_EQ(first->getEntityScript(), "dottiewaypoints.lua");
    EXPECT_EQ(first->getCantCutText(), "Can't cut this cute creature! It's too brutal!");
    EXPECT_NEAR(first->getResetPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(first->getResetPosition().z, -2.0f, 1e-4f);
    EXPECT_EQ(first->getStateCount(), 12u) << "its script gave it its states";

    frame(305);
    EXPECT_EQ(creatures(), 2u);
    // 915 frames are 15.25 s, three whole intervals in which a missing cap would show as further
    // creatures.
    frame(915);
    EXPECT_EQ(creatures(), 2u) << "the cap holds";
    // The 305 frames that follow hold a full interval, so a replacement is due wherever the timer
    // stood at the removal. The raw pointer is not used again after this.
    world->removeEntity(first);
    frame(305);
    EXPECT_EQ(creatures(), 2u) << "one dead, one new";

    // A copy takes over the interval but begins its own count at zero, so it does not inherit time
    // the original has already waited.
    RefPtr<dottie::DottieSpawn> copy = static_cast<dottie::DottieSpawn*>(spawn->clone());
    EXPECT_FLOAT_EQ(copy->getSpawnInterval(), 5.0f);
    EXPECT_EQ(copy->getSpawnTimer(), 0.0);
    EXPECT_EQ(copy->getUpdateBehaviour(), Entity::UB_UPDATE);
}

} // namespace
} // namespace quarn::pebblewick::test
