// The character controller walking, sliding, falling and jumping in a
// Bullet world.
#include "quarn/physics/charactercontroller.h"

#include <cmath>
#include <sstream>

#include "quarn/core/logger.h"
#include "quarn/objects/node.h"
#include "tests/quarn/modules/bullet/bulletfixtures.h"

namespace quarn::bullet::test {
namespace {

using quarn::math::Quaternion;
using quarn::objects::Node;
using quarn::physics::Body;
using quarn::physics::CharacterController;

constexpr float PI = 3.1415927f;

// The capsule's centre stands 0.9 above the feet.
constexpr float STANDING = 0.9f;

class CharacterTest : public BulletFixture
{
protected:
    RefPtr<Node> node = new Node;
    RefPtr<CharacterController> character = new CharacterController;

    // The order matters. Attaching to the node creates the body, so the space has to be known by
    // then, and the node is moved first because the character starts from the node's translation.
    void place(const Vector& at)
    {
        character->setSpace(space.get());
        node->setTranslationXYZ(at.x, at.y, at.z);
        node->addController(character.get());
    }

    // A static mesh plane through the origin, turned about z by angle; its
    // face normal is its up axis turned the same way.
    RefPtr<BulletBody> addSlope(float angle)
    {
        RefPtr<BulletBody> body = static_cast<BulletBody*>(space->createBody());
        RefPtr<MeshVisual> plane = floorMesh(40.0f, 2);
        body->createMeshShape(plane.get());
        body->build();
        space->addBody(body.get());
        // The mesh itself is flat and only the body is turned, so the controller has to turn face
        // normals by the body's orientation to see a slope.
        body->setOrientation(slopeTurn(angle));
        return body;
    }

    static Quaternion slopeTurn(float angle) { return Quaternion(Vector(0.0f, 0.0f, 1.0f), angle); }

    // A centre whose lower cap sinks 5 mm into the plane of the slope.
    Vector onSlope(float angle) const
    {
        // The lower cap is a sphere whose centre lies half the cylinder length below the capsule's
        // centre. The cap's centre goes 0.295 along the normal and the capsule's centre 0.6 above
        // that. On flat ground this gives 0.895, which is STANDING less 5 mm, so the first step
        // already finds contact.
        const Vector n = slopeTurn(angle).rotate(Vector(0.0f, 1.0f, 0.0f));
        return n * (character->capsuleRadius() - 0.005f) + Vector(0.0f, character->cylinderLength() * 0.5f, 0.0f);
    }
};

TEST(CharacterControllerTest, NewCharacterTuningAndHeading)
{
    RefPtr<CharacterController> c = new CharacterController;
    EXPECT_FLOAT_EQ(c->getGravity(), -9.81f);
    EXPECT_FLOAT_EQ(c->getSpeedLimit(), 50.0f);
    EXPECT_FLOAT_EQ(c->getSlideSpeedLimit(), 10.0f);
    EXPECT_FLOAT_EQ(c->getCharacterHeight(), 1.8f);
    EXPECT_FLOAT_EQ(c->getCharacterWidth(), 0.6f);
    EXPECT_FLOAT_EQ(c->getMaximumSlope(), PI / 3.0f);
    EXPECT_FLOAT_EQ(c->getMaximumGroundAngle(), PI / 4.0f);
    EXPECT_EQ(c->getDirection().x, 1.0f);
    EXPECT_EQ(c->getMovementState(), CharacterController::MS_GROUNDED);
    EXPECT_EQ(c->getJumpTimer(), -1.0);
    // The radius is half the width, 0.6 / 2, and the straight part is what the two caps leave of
    // the height: 1.8 - 0.6 = 1.2.
    EXPECT_FLOAT_EQ(c->capsuleRadius(), 0.3f);
    EXPECT_FLOAT_EQ(c->cylinderLength(), 1.2f);

    // A quarter turn about the up axis takes the forward direction to -z.
    c->setCurrentRotation(PI / 2.0f);
    c->setRun(2.0f);
    const Vector look = c->lookDirection();
    const Vector walk = c->planarMovement();
    EXPECT_NEAR(walk.length(), 2.0f, 1e-5f);
    EXPECT_NEAR(walk.x, look.x * 2.0f, 1e-5f);
    EXPECT_NEAR(walk.z, look.z * 2.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(look.z), 1.0f, 1e-5f);
    EXPECT_EQ(walk.y, 0.0f);
    EXPECT_EQ(walk.w, 1.0f);
    c->setRun(0.0f);
    c->setStrafe(1.0f);
    EXPECT_NEAR(c->planarMovement().dot(look), 0.0f, 1e-5f) << "strafing is sideways";

    c->jump(5.0f, 0.3);
    EXPECT_EQ(c->getMovementState(), CharacterController::MS_RISING);
    EXPECT_FLOAT_EQ(c->getVelocity().y, 5.0f);
    EXPECT_EQ(c->getJumpTimer(), 0.3);
    c->jump(0.0f, 0.1);
    EXPECT_FLOAT_EQ(c->getVelocity().y, 5.0f) << "a jump without speed keeps the velocity";

    // A character wider than tall is a sphere.
    c->setCharacterWidth(2.0f);
    // 1.8 - 2.0 would be negative, so the length stops at 0 and only the caps remain.
    EXPECT_EQ(c->cylinderLength(), 0.0f);
}

TEST(CharacterControllerTest, CloneCopiesTuningButNotAxesStateOrBody)
{
    RefPtr<BulletSpace> space = new BulletSpace;
    RefPtr<Node> node = new Node;
    RefPtr<CharacterController> source = new CharacterController;
    source->setSpace(space.get());
    node->addController(source.get());
    ASSERT_NE(source->getBody(), nullptr);
    source->setRotationAxis(Vector(0.0f, 0.0f, 1.0f));
    source->setDirection(Vector(0.0f, 1.0f, 0.0f));
    source->setRun(3.0f);
    source->setCharacterHeight(2.5f);
    source->setGravity(-3.0f);
    source->jump(4.0f, 1.0);
    source->warp(Vector(1.0f, 2.0f, 3.0f));

    {
        RefPtr<quarn::core::Controller> copy = source->clone();
        auto* clone = dynamic_cast<CharacterController*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->getRotationAxis().y, 1.0f);
        EXPECT_EQ(clone->getRotationAxis().z, 0.0f);
        EXPECT_EQ(clone->getDirection().x, 1.0f);
        EXPECT_EQ(clone->getRun(), 3.0f);
        EXPECT_EQ(clone->getCharacterHeight(), 2.5f);
        EXPECT_EQ(clone->getGravity(), -3.0f);
        // State and velocity come across but the running jump time does not: the source has 1.0 on
        // its timer, the clone -1. The velocity lies on z, the axis the source jumped along,
        // although the clone's own axis is y again.
        EXPECT_EQ(clone->getMovementState(), CharacterController::MS_RISING);
        EXPECT_EQ(clone->getVelocity().z, 4.0f) << "the velocity is copied";
        EXPECT_EQ(clone->getJumpTimer(), -1.0);
        EXPECT_EQ(clone->getPosition().x, 0.0f);
        // The clone knows the space but has no body or listener in it, because those are made when
        // it is attached to a node.
        EXPECT_EQ(clone->getSpace(), space.get());
        EXPECT_EQ(clone->getBody(), nullptr);
        EXPECT_EQ(clone->getListener(), nullptr);
    }
    // Destroying the copy leaves the source's capsule and listener in place.
    EXPECT_TRUE(space->containsBody(source->getBody()));
    EXPECT_EQ(space->getListeners().size(), 1u);
}

TEST_F(CharacterTest, ANodeGivesTheCharacterABodyAndTakingItAwayRemovesIt)
{
    place(Vector(1.0f, 5.0f, 2.0f));
    Body* body = character->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(space->containsBody(body));
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_CAPSULE);
    EXPECT_EQ(body->getNode(), node.get());
    EXPECT_EQ(space->getListeners().size(), 1u);
    EXPECT_EQ(character->getPosition().y, 5.0f);
    EXPECT_EQ(body->position().x, 1.0f);

    // Moving to another node keeps one capsule and one listener.
    RefPtr<Node> other = new Node;
    other->setTranslationXYZ(-3.0f, 1.0f, 0.0f);
    // The character has not been removed from the first node. Attaching it elsewhere has to
    // replace the old capsule and listener, or the space would hold two of each.
    other->addController(character.get());
    ASSERT_NE(character->getBody(), nullptr);
    EXPECT_EQ(character->getBody()->getNode(), other.get());
    EXPECT_EQ(character->getPosition().x, -3.0f);
    EXPECT_EQ(space->getBodies().size(), 1u);
    EXPECT_EQ(space->getListeners().size(), 1u);

    other->removeController(character.get());
    EXPECT_EQ(character->getBody(), nullptr);
    // Removal forgets the space too, so setSpace() has to come again before the character gets
    // another node.
    EXPECT_EQ(character->getSpace(), nullptr);
    EXPECT_TRUE(space->getBodies().empty());
    EXPECT_TRUE(space->getListeners().empty());
}

TEST(CharacterControllerTest, ASpaceDroppedWithItsCharacterTakesEverythingDown)
{
    RefPtr<BulletSpace> space = new BulletSpace;
    RefPtr<Node> node = new Node;
    RefPtr<CharacterController> character = new CharacterController;
    character->setSpace(space.get());
    node->addController(character.get());
    space->simulate(0.01, 0.01);
    // The space holds the capsule, the capsule its node, the node the
    // controller: dropping every other reference must unwind cleanly.
    character = nullptr;
    node = nullptr;
    // There is nothing to compare: the test passes when releasing this last reference ends without
    // a crash. The controller is destroyed while the space itself is going down.
    space = nullptr;
}

TEST_F(CharacterTest, ANodeBeforeASpaceIsLoggedAndMakesNoBody)
{
    std::ostringstream log;
    quarn::core::Logger::instance().addSink(quarn::core::Logger::LOG_WARNING, log.rdbuf());
    node->addController(character.get());
    // The sink writes into a local stream, so it has to be taken out before that stream goes out
    // of scope.
    quarn::core::Logger::instance().removeSink(log.rdbuf(), quarn::core::Logger::LOG_WARNING);
    EXPECT_EQ(character->getBody(), nullptr);
    EXPECT_NE(log.str().find("without a space"), std::string::npos);
    node->removeController(character.get());
}

TEST_F(CharacterTest, AWideCharacterGetsASphereBody)
{
    // The width is set before place(), which makes the body from it. A width of 2 gives a radius
    // of 1 and no cylinder, so the centre settles at y = 1; it starts 5 mm lower to touch the
    // floor at once.
    character->setCharacterWidth(2.0f);
    addFloor();
    place(Vector(0.0f, 0.995f, 0.0f));
    run(0.5);
    EXPECT_EQ(character->getMovementState(), CharacterController::MS_GROUNDED);
    EXPECT_NEAR(character->getPosition().y, 1.0f, 0.02f);
}

TEST_F(CharacterTest, WalksOnFlatGroundAndStaysOnIt)
{
    RefPtr<BulletBody> floor = addFloor();
    place(Vector(0.0f, STANDING - 0.005f, 0.0f));
    character->setRun(2.0f);
    run(1.0);
    EXPECT_EQ(character->getMovementState(), CharacterController::MS_GROUNDED);
    EXPECT_EQ(character->getGroundBody(), floor.get());
    EXPECT_NEAR(character->getPosition().x, 2.0f, 0.1f);
    EXPECT_NEAR(character->getPosition().y, STANDING, 0.02f);
    EXPECT_NEAR(character->getStepVelocity().x, 2.0f, 0.2f);

    // Each evaluation puts the capsule and the node where the character is.
    node->update(1.0, 0.0);
    EXPECT_FLOAT_EQ(node->getTranslation().x, character->getPosition().x);
    EXPECT_FLOAT_EQ(character->getBody()->position().x, character->getPosition().x);
    // The step velocity is about 2 while the Bullet body reports 0: the character is moved by
    // position, and a velocity left on the body would let Bullet move it a second time.
    EXPECT_EQ(character->getBody()->linearVelocity().lengthsq(), 0.0f);
}

TEST_F(CharacterTest, FallsLandsAndStands)
{
    addFloor();
    place(Vector(0.0f, 3.0f, 0.0f));
    run(0.2);
    // The feet start 2.1 above the floor. After 0.2 s the fall speed is about 9.81 * 0.2 = 1.96,
    // and the whole fall takes about 0.65 s, so the next 1.5 s leave time to land.
    EXPECT_EQ(character->getMovementState(), CharacterController::MS_FALLING);
    EXPECT_LT(character->getVelocity().y, -1.0f);
    run(1.5);
    EXPECT_EQ(character->getMovementState(), CharacterController::MS_GROUNDED);
    EXPECT_NEAR(character->getPosition().y, STANDING, 0.05f);
    EXPECT_EQ(character->getVelocity().lengthsq(), 0.0f);
}

TEST_F(CharacterTest, JumpsWithoutGravityForItsDurationThenComesDown)
{
    addFloor();
    place(Vector(0.0f, STANDING - 0.005f, 0.0f));
    run(0.1);
    ASSERT_EQ(character->getMovementState(), CharacterController::MS_GROUNDED);
    character->jump(5.0f, 0.3);
    // A single step of 0.25 s, shorter than the jump time of 0.3 s, rises 5 * 0.25 = 1.25 at
    // unchanged speed.
    space->simulate(m_time += 0.25, 0.25);
    EXPECT_EQ(character->getMovementState(), CharacterController::MS_RISING);
    EXPECT_FLOAT_EQ(character->getVelocity().y, 5.0f) << "no gravity during the jump's time";
    EXPECT_NEAR(character->getPosition().y, STANDING + 1.25f, 0.06f);
    run(0.4);
    EXPECT_LT(character->getVelocity().y, 5.0f);
    const float top = character->getPosition().y;
    run(2.0);
    EXPECT_EQ(character->getMovementState(), CharacterController::MS_GROUNDED);
    // The jump time alone lifts the character 5 * 0.3 = 1.5; what lies above that is coasting
    // after gravity has set in.
    EXPECT_GT(top, STANDING + 1.5f);
    EXPECT_NEAR(character->getPosition().y, STANDING, 0.05f);
}

TEST_F(CharacterTest, VelocityIsCutToTheSpeedLimit)
{
    place(Vector(0.0f, 100.0f, 0.0f));
    // No floor is added, so the limit is the only thing that can cut the speed from 80 to 50, and
    // the state goes from grounded to falling within one step.
    character->setVelocity(Vector(0.0f, -80.0f, 0.0f));
    space->simulate(m_time += 0.01, 0.01);
    EXPECT_NEAR(character->getVelocity().length(), 50.0f, 1e-3f);
    EXPECT_EQ(character->getMovementState(), CharacterController::MS_FALLING);
}

TEST_F(CharacterTest, SlopesDecideBetweenWalkingSlidingAndFalling)
{
    struct Case
    {
        float slope;
        CharacterController::MovementState state;
    };
    // The angles lie around the two limits of a new character: below pi/4 (0.785) it walks,
    // between that and pi/3 (1.047) it slides, and on anything steeper it falls. So 0.3 walks, 0.9
    // slides and 1.1 falls.
    for (const Case& c : {Case{0.3f, CharacterController::MS_GROUNDED}, Case{0.9f, CharacterController::MS_SLIDING},
                          Case{1.1f, CharacterController::MS_FALLING}}) {
        SCOPED_TRACE(c.slope);
        space = new BulletSpace;
        node = new Node;
        character = new CharacterController;
        addSlope(c.slope);
        place(onSlope(c.slope));
        const Vector start = character->getPosition();
        // Walk up the slope: against the horizontal part of its normal.
        const float uphill = slopeTurn(c.slope).rotate(Vector(0.0f, 1.0f, 0.0f)).x < 0.0f ? 1.0f : -1.0f;
        // The sign comes from the turned normal, so the test does not depend on which way a
        // positive angle turns.
        character->setRun(2.0f * uphill);
        float fastest = 0.0f;
        // 30 steps of 0.02 s make 0.6 s, which at a speed of 2 gives the 1.2 expected for the
        // walk.
        for (int i = 0; i < 30; ++i) {
            space->simulate(m_time += 0.02, 0.02);
            fastest = std::max(fastest, character->getStepVelocity().length());
        }
        EXPECT_EQ(character->getMovementState(), c.state);
        const Vector moved = character->getPosition() - start;
        if (c.state == CharacterController::MS_GROUNDED) {
            EXPECT_NEAR(character->getGroundSlope(), c.slope, 1e-3f) << "the face's normal, turned with the body";
            EXPECT_NEAR(moved.length(), 1.2f, 0.1f) << "the walk follows the ground";
            // Rise over run is the tangent of the slope, about 0.31 for an angle of 0.3.
            EXPECT_NEAR(moved.y / (moved.x * uphill), std::tan(c.slope), 0.05f);
        } else {
            EXPECT_LT(moved.x * uphill, 0.0f) << "the walking input does not carry it up";
            EXPECT_LT(moved.y, 0.0f);
        }
        if (c.state == CharacterController::MS_SLIDING) {
            EXPECT_NEAR(character->getGroundSlope(), c.slope, 1e-3f);
            EXPECT_LE(fastest, 10.0f + 1e-3f);
        }
    }
}

TEST_F(CharacterTest, IsPushedOutOfAWall)
{
    addFloor();
    // A wall whose face stands at x = 0.2, 0.1 inside the capsule.
    addBox(Vector(1.2f, 1.0f, 0.0f), 1.0f, false);
    place(Vector(0.0f, STANDING - 0.005f, 0.0f));
    run(0.2);
    // The wall's face at 0.2 reaches 0.1 into the radius of 0.3, so the centre ends at -0.1. The
    // push is horizontal and must neither lift the character nor cost it its ground.
    EXPECT_NEAR(character->getPosition().x, -0.1f, 0.02f);
    EXPECT_NEAR(character->getPosition().y, STANDING, 0.02f);
    EXPECT_EQ(character->getMovementState(), CharacterController::MS_GROUNDED);
}

TEST_F(CharacterTest, StandingInACornerEachOfTheStepsFourTestsPushesAgain)
{
    // Two walls 0.1 inside the capsule: the average of their pushes takes
    // the capsule half-way out of each, so every test of the step pushes
    // again and one step leaves a sixteenth of the overlap.
    addBox(Vector(1.2f, 1.0f, 0.0f), 1.0f, false);
    addBox(Vector(0.0f, 1.0f, 1.2f), 1.0f, false);
    place(Vector(0.0f, 1.0f, 0.0f));
    space->simulate(m_time += 0.01, 0.01);
    // Each test halves the overlap: 0.1, 0.05, 0.025, 0.0125, 0.00625. The distance moved is 0.1 -
    // 0.00625 = 0.09375.
    EXPECT_NEAR(character->getPosition().x, -0.1f * 15.0f / 16.0f, 2e-3f);
    EXPECT_NEAR(character->getPosition().z, -0.1f * 15.0f / 16.0f, 2e-3f);
}

TEST_F(CharacterTest, WarpKeepsTheVelocityButDropsStepVelocityAndGround)
{
    addFloor();
    place(Vector(0.0f, STANDING - 0.005f, 0.0f));
    character->setRun(2.0f);
    run(0.2);
    ASSERT_NE(character->getGroundBody(), nullptr);
    ASSERT_GT(character->getStepVelocity().length(), 1.0f);
    character->setVelocity(Vector(0.0f, 0.0f, 3.0f));
    character->warp(Vector(5.0f, 10.0f, 5.0f));
    EXPECT_EQ(character->getGroundBody(), nullptr);
    EXPECT_EQ(character->getStepVelocity().lengthsq(), 0.0f);
    EXPECT_EQ(character->getVelocity().z, 3.0f);
    // No step has run since the warp, so warp() itself has to move the body.
    EXPECT_EQ(character->getBody()->position().y, 10.0f);
}

TEST_F(CharacterTest, WhenNotDrivingItFollowsItsBody)
{
    place(Vector(0.0f, 10.0f, 0.0f));
    // With driving off, Bullet moves the capsule, and the character reads the position back and
    // takes its step velocity from that movement. Free fall at 9.81 covers about 0.44 in 0.3 s,
    // enough to get below 9.8.
    character->setDriving(false);
    run(0.3);
    const Vector body = character->getBody()->position();
    EXPECT_LT(body.y, 9.8f) << "Bullet lets the capsule fall";
    EXPECT_FLOAT_EQ(character->getPosition().y, body.y);
    EXPECT_LT(character->getStepVelocity().y, -1.0f);
    // This is still the state a new character starts with. It is left alone while driving is off,
    // so it does not tell whether there is ground below.
    EXPECT_EQ(character->getMovementState(), CharacterController::MS_GROUNDED) << "no step of its own";
}

} // namespace
} // namespace quarn::bullet::test
