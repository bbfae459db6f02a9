// Walk dust of the actor's effect controller on the level's particle scene.
#include <gtest/gtest.h>

#include <cmath>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actoreffectcontroller.h"
#include "quarn/math/quaternion.h"
#include "tests/apps/pebblewick/fx/effectstestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::math::Quaternion;
using quarn::math::Vector;

// The smallest concrete actor: it adds just the identifier and the clone that an entity has to
// provide.
class DustActor : public Actor
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"dustactor"};
    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new DustActor(*this); }
};

// Places an actor away from the origin and turned, with an active effect controller, so that
// mistakes between local and world coordinates show in the dust's position.
class ActorDustTest : public EffectsTest
{
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        // The script and the texture are registered before the controller is built, because its
        // dust system depends on them.
        addScript("scripts.particles.walkparticles", "dust.lua");
        m_resources.addResource("textures.particles.walkdust", gradientTexture(2, 2).get());
        actor = new DustActor;
        actor->setNode(new quarn::objects::Node);
        actor->getNode()->setTranslationXYZ(1.0f, 2.0f, 3.0f);
        // A quarter turn about y, which swaps the local x and z directions in the world.
        actor->getNode()->setRotation(Quaternion(Vector(0.0f, 1.0f, 0.0f), 0.5f * 3.14159265f));
        effect = new ActorEffectController(actor.get());
        effect->setActive(true);
        effect->setGroundColour(0.2f, 0.4f, 0.6f);
    }
    void TearDown() override
    {
        // The controller was built on a plain pointer to the actor, so it goes first, and both go
        // before the base fixture takes the stage down.
        effect = nullptr;
        actor = nullptr;
        EffectsTest::TearDown();
    }

    RefPtr<DustActor> actor;
    RefPtr<ActorEffectController> effect;
};

TEST_F(ActorDustTest, DustNodeHangsInTheParticleSceneUntilRemoved)
{
    quarn::objects::Node* node = effect->getDustNode();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(effect->getDustSystem(), nullptr);
    EXPECT_EQ(node->getParent(), stage.particles.get());
    EXPECT_FLOAT_EQ(effect->getDustSystem()->getLifetime(), 2.0f) << "the walk script's init ran";
    EXPECT_FLOAT_EQ(effect->getBaseRate(), effect->getDustSystem()->getOutput());

    // Holds the node past its removal, so that its parent can still be checked afterwards.
    quarn::objects::NodeRefPtr kept = node;
    effect->removeEffects();
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(effect->getDustNode(), nullptr);
    EXPECT_EQ(effect->getDustSystem(), nullptr);
    // With the dust gone, an update must cope with the missing node and system.
    effect->update(0.125, 0.01);

    // A controller that goes takes its dust out of the scene.
    RefPtr<ActorEffectController> other = new ActorEffectController(actor.get());
    kept = other->getDustNode();
    ASSERT_TRUE(kept);
    // This drops the last reference, so the destructor runs here.
    other = nullptr;
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_TRUE(stage.particles->getChildren().empty());
}

// Dust needs more than 1 m/s on the ground; at 2 m/s the rate swings
// between 5 and 15 particles a second twice a second.
TEST_F(ActorDustTest, RateFollowsSpeedAndSwingsTwiceASecond)
{
    // The expected rates fit 5 * speed * (1 + 0.5 * sin(4 * pi * time)). At 2 m/s and 0.125 s the
    // sine is 1, giving 10 * 1.5 = 15; at 0.375 s it is -1, giving 5. A speed of exactly 1 still
    // makes no dust.
    struct Case
    {
        const char* what;
        float speed;
        bool active;
        double time;
        float rate;
    };
    const Case cases[] = {
        {"walking slowly", 1.0f, true, 0.125, 0.0f},
        {"in the air", 2.0f, false, 0.125, 0.0f},
        {"crest", 2.0f, true, 0.125, 15.0f},
        {"trough", 2.0f, true, 0.375, 5.0f},
        {"middle", 2.0f, true, 0.5, 10.0f},
        {"next crest", 2.0f, true, 0.625, 15.0f},
        {"running", 4.0f, true, 0.125, 30.0f},
    };
    for (const Case& c : cases) {
        // A rate no case expects, so that the zero rows prove the update writes the zero itself.
        effect->getDustSystem()->setOutput(99.0f);
        effect->setSpeed(c.speed);
        effect->setActive(c.active);
        effect->update(c.time, 0.01);
        EXPECT_NEAR(effect->getDustSystem()->getOutput(), c.rate, 1e-4f) << c.what;
    }
}

TEST_F(ActorDustTest, DustSwaysUnderTheActorInTheGroundsColour)
{
    effect->setSpeed(2.0f);
    const Quaternion rotation = actor->getNode()->getRotation();
    // The sideways sway takes a full second, twice as long as the swing of the rate. These times
    // give 0, 0.125 and -0.125.
    for (double time : {0.0, 0.25, 0.75}) {
        effect->update(time, 0.01);
        const float sway = 0.125f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * time));
        // The offset is local to the actor: sway to the side, 0.65 down and 0.15 forward, turned
        // by the actor's rotation before it is added.
        const Vector expected = Vector(1.0f, 2.0f, 3.0f) + rotation.rotate(Vector(sway, -0.65f, 0.15f));
        const Vector& at = effect->getDustNode()->getTranslation();
        EXPECT_NEAR(at.x, expected.x, 1e-4f) << time;
        EXPECT_NEAR(at.y, expected.y, 1e-4f) << time;
        EXPECT_NEAR(at.z, expected.z, 1e-4f) << time;
    }
    // Turned a quarter about y, the local forward offset lies along world x.
    effect->update(0.0, 0.01);
    // At time 0 the sway is zero, so the forward offset alone remains. The absolute value leaves
    // open which way along x it points.
    EXPECT_NEAR(std::fabs(effect->getDustNode()->getTranslation().x - 1.0f), 0.15f, 1e-4f);
    const quarn::graphics::Color& colour = effect->getDustSystem()->getColor();
    // The dust is a tenth brighter than the ground colour, so 0.2 becomes 0.22, while alpha stays
    // 1.
    EXPECT_NEAR(colour.r, 0.22f, 1e-5f);
    EXPECT_NEAR(colour.g, 0.44f, 1e-5f);
    EXPECT_NEAR(colour.b, 0.66f, 1e-5f);
    EXPECT_NEAR(colour.a, 1.0f, 1e-5f);
}

} // namespace
} // namespace quarn::pebblewick::test
