// The actor's character on a Bullet floor (air time, the entity stood on,
// the body placed without losing its motion) and the ground colour blend.
#include "apps/pebblewick/actor/actorcharactercontroller.h"

#include "apps/pebblewick/actor/actoreffectcontroller.h"
#include "tests/apps/pebblewick/actor/actortestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::physics::CharacterController;

class ActorCharacterTest : public ActorFixture
{
protected:
    RefPtr<TestActor> standing()
    {
        floor = addFloor();
        RefPtr<TestActor> actor = addActor("models.walker", 1.3f, 0.0f, Vector(0.0f, 0.66f, 0.0f));
        actor->findCal3DAnimationController();
        actor->getCharacterController()->setDriving(true);
        step(10);
        return actor;
    }
    RefPtr<TestEntity> floor;
};

TEST_F(ActorCharacterTest, AirTimeAndTheEntityStoodOn)
{
    RefPtr<TestActor> actor = standing();
    ActorCharacterController* character = actor->getCharacterController();
    ASSERT_EQ(character->getMovementState(), CharacterController::MS_GROUNDED);
    EXPECT_EQ(character->getAirTime(), 0.0);
    EXPECT_EQ(character->getGroundEntity(), floor.get());
    ASSERT_NE(actor->getEffectController(), nullptr);
    EXPECT_TRUE(actor->getEffectController()->isActive()) << "driving on the ground";

    // Off the ground the floor is kept for a quarter of a second.
    character->warp(Vector(0.0f, 20.0f, 0.0f));
    step(1);
    ASSERT_EQ(character->getMovementState(), CharacterController::MS_FALLING);
    EXPECT_EQ(character->getGroundEntity(), floor.get());
    EXPECT_FALSE(actor->getEffectController()->isActive());
    EXPECT_NEAR(actor->getNode()->getTranslation().y, character->getPosition().y, 0.5f)
        << "warping moves the actor's node along";
    step(12);
    EXPECT_NEAR(character->getAirTime(), 13.0 / 60.0, 1e-9);
    EXPECT_EQ(character->getGroundEntity(), floor.get());
    step(3);
    EXPECT_GE(character->getAirTime(), 0.25);
    EXPECT_EQ(character->getGroundEntity(), nullptr);

    character->jump(3.0f, 0.5);
    step(1);
    if (character->getMovementState() == CharacterController::MS_RISING)
        EXPECT_EQ(character->getAirTime(), 1.0) << "a jump counts as a second in the air";
}

TEST_F(ActorCharacterTest, PlacingTheBodyKeepsItsMotion)
{
    RefPtr<TestActor> actor = standing();
    ActorCharacterController* character = actor->getCharacterController();
    quarn::physics::Body* body = character->getBody();
    ASSERT_NE(body, nullptr);
    body->setLinearVelocity(Vector(1.0f, 2.0f, 3.0f));
    character->setCurrentRotation(0.5f);
    character->syncBody();
    EXPECT_NEAR(body->linearVelocity().y, 2.0f, 1e-4f);
    EXPECT_NEAR(body->position().x, character->getPosition().x, 1e-4f);
    const quarn::math::Quaternion expected(character->getRotationAxis(), 0.5f);
    const quarn::math::Quaternion r = body->orientation();
    EXPECT_NEAR(std::fabs(r.x * expected.x + r.y * expected.y + r.z * expected.z + r.w * expected.w), 1.0f, 1e-4f);
}

TEST(ActorEffectTest, GroundColourBlend)
{
    struct Case
    {
        const char* what;
        float sample[3];
        float blended[3];
    };
    // From black, one sample is mixed in at 0.1.
    const Case cases[] = {
        {"bright sample as it is", {0.5f, 0.25f, 0.25f}, {0.05f, 0.025f, 0.025f}},
        {"dark sample brightened to a sum of 0.5", {0.2f, 0.1f, 0.0f}, {0.0333333f, 0.0166667f, 0.0f}},
        {"nearly black sample turns grey", {0.05f, 0.05f, 0.0f}, {0.05f, 0.05f, 0.05f}},
    };
    for (const Case& c : cases) {
        RefPtr<ActorEffectController> effect = new ActorEffectController(nullptr);
        effect->setGroundIntensity(0.0f);
        effect->blendGroundSample(c.sample[0], c.sample[1], c.sample[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(effect->getGroundColour()[i], c.blended[i], 1e-5f) << c.what << " " << i;
        EXPECT_EQ(effect->getGroundIntensity(), 1.0f);
        EXPECT_TRUE(effect->isActive());
    }
    // Repeated samples converge on the sample.
    RefPtr<ActorEffectController> effect = new ActorEffectController(nullptr);
    for (int i = 0; i < 200; ++i)
        effect->blendGroundSample(0.9f, 0.3f, 0.3f);
    EXPECT_NEAR(effect->getGroundColour()[0], 0.9f, 1e-4f);
}

} // namespace
} // namespace quarn::pebblewick::test
