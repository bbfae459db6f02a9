// The player's character on the Bullet test stage at fixed steps: speed
// from held keys and the stick, ease-out, the landing slowdown, sliding on
// steep ground and the pick-ups it walks through.
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/mesh.h"
#include "tests/apps/pebblewick/actor/actortestsupport.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"

namespace quarn::pebblewick::test {
namespace {

using pellix::PellixCharacterController;
using quarn::physics::CharacterController;

// Turns frame counts into seconds: 15 frames are 0.25 s, 60 frames are one second.
constexpr double DT = 1.0 / 60.0;

// The landing animation's weight as a test sets it.
class PosedController : public PellixCharacterController
{
public:
    using PellixCharacterController::PellixCharacterController;
    // 0 leaves the speed alone and 1 halves it. It may change between frames, because the override
    // reads it on each call.
    float poseWeight = 0.0f;

protected:
    // Replaces the weight that would otherwise come from the actor's animations, so a test can
    // pick a value without posing a model.
    float landingPoseWeight() const override { return poseWeight; }
};

// An entity of any class identifier, for the classes the filter knows.
class TypedEntity : public TestEntity
{
public:
    // The identifier is a constructor argument, so one class can stand in for several entity
    // classes. The entity is static, so it stays where a test puts it.
    explicit TypedEntity(quarn::core::Identifier type)
        : TestEntity(AB_NEVER, RB_KEEP, BO_STATIC), m_type(type)
    {
    }
    quarn::core::Identifier identifier() const override { return m_type; }
    // The implicit copy constructor carries m_type over, so a clone reports the same class as its
    // source.
    Entity* clone() const override { return new TypedEntity(*this); }

private:
    quarn::core::Identifier m_type;
};

// Leaves y out, so settling on the floor or falling does not count as ground speed.
float horizontal(const Vector& v)
{
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Holds one actor with its controller per test. Floor, ramps and boxes have to be added before
// placed(), because placed() already steps the stage.
class PellixCharacterTest : public ActorFixture
{
protected:
    // A character standing on the floor at the origin, facing +z.
    PosedController& standing(const Vector& at = Vector(0.0f, 0.66f, 0.0f))
    {
        // The floor comes first: placed() runs ten frames, and without ground the character would
        // fall during them.
        addFloor();
        return placed(at);
    }

    PosedController& placed(const Vector& at)
    {
        // Both objects are kept in the fixture's members, so the reference returned below stays
        // valid until placed() is called again or the test ends.
        actor = addActor("models.pellix", 1.3f, 0.0f, at);
        character = new PosedController(actor.get(), &stage.space());
        actor->setCharacterController(character.get());
        actor->setupCharacter(1.3f, 0.5f);
        character->setDriving(true);
        // Ten frames without input let the character settle on the ground before a test measures
        // anything.
        step(10);
        return *character;
    }

    // Frames of held forward (and side) keys, as the input strategies feed them.
    void holdKeys(int frames, float forward, float side = 0.0f)
    {
        // Input lasts for one frame, so it is given again before every step. An axis with value 0
        // gets no call at all, which makes it an axis without input rather than one with input 0.
        for (int i = 0; i < frames; ++i) {
            if (forward != 0.0f)
                character->setForwardKeyInput(forward);
            if (side != 0.0f)
                character->setSideKeyInput(side);
            step(1);
        }
    }

    // Horizontal distance covered per second over the frames.
    float groundSpeedOver(int frames, float forward, float side = 0.0f)
    {
        // Measures the straight distance between start and end, so the result is an average.
        // Callers bring the character up to speed first: 30 frames at 8 cover 4 units in 0.5 s,
        // while a start from rest would give less.
        const Vector from = character->getPosition();
        holdKeys(frames, forward, side);
        return horizontal(character->getPosition() - from) / float(frames * DT);
    }

    RefPtr<TestActor> actor;
    RefPtr<PosedController> character;
};

TEST_F(PellixCharacterTest, AHeldKeyFollowsTheTimeCurveAndResumesAfterAShortRelease)
{
    PosedController& c = standing();
    struct Mark
    {
        // One more than the hold time in sixtieths of a second, because the first frame counts as
        // 0: frame 13 means 12/60 = 0.2 s and frame 61 means 1.0 s.
        int frame;
        float speed;
    };
    // 0.2, 0.4 and 1.0 s of holding: step, walk and run speed. The first
    // frame of a press counts from 0.
    const Mark marks[] = {{1, 0.0f}, {13, 2.0f}, {25, 4.0f}, {61, 8.0f}};
    int frame = 0;
    for (const Mark& mark : marks) {
        // Holds only the frames still missing since the last mark, because the hold carries on
        // through the loop. After the mark at frame 1 the count stands at 2, so 11 more frames
        // lead to 13.
        holdKeys(mark.frame - frame, 1.0f);
        frame = mark.frame;
        // Gives this frame's input and reads the speed before stepping. The step below then
        // finishes the same frame, hence the extra count.
        c.setForwardKeyInput(1.0f);
        EXPECT_NEAR(c.getCurrentSpeed(), mark.speed, 0.05f) << "after " << mark.frame << " frames";
        EXPECT_NEAR(c.getRun(), mark.speed, 0.05f);
        step(1);
        ++frame;
    }
    EXPECT_NEAR(groundSpeedOver(30, 1.0f), 8.0f, 0.2f) << "the character covers what the run speed says";
    EXPECT_EQ(c.getMovementState(), CharacterController::MS_GROUNDED);

    // A 0.3 s pause leaves 0.7 s of the hold: faster than walking at once.
    step(18);
    c.setForwardKeyInput(1.0f);
    EXPECT_GT(c.getCurrentSpeed(), 4.0f);
    // The key was down for about 1.5 s, so this also needs the hold to be capped near the run
    // duration: uncapped, 1.5 - 0.3 = 1.2 s would still lie past the run mark at 1.0 s.
    EXPECT_LT(c.getCurrentSpeed(), 8.0f);
    step(1);
    // A long pause starts from rest again.
    step(120);
    c.setForwardKeyInput(1.0f);
    EXPECT_NEAR(c.getCurrentSpeed(), 0.0f, 1e-4f);
}

// Each axis gets 8 / sqrt(2), about 5.66, so that the two together make 8 again. Without that
// scaling two keys would give about 11.3.
TEST_F(PellixCharacterTest, DiagonalKeysMoveAsFastAsStraightOnes)
{
    PosedController& c = standing();
    holdKeys(61, 1.0f, 1.0f);
    EXPECT_NEAR(c.getRun(), 8.0f / std::sqrt(2.0f), 0.05f);
    EXPECT_NEAR(c.getStrafe(), 8.0f / std::sqrt(2.0f), 0.05f);
    EXPECT_NEAR(groundSpeedOver(30, 1.0f, 1.0f), 8.0f, 0.2f);
    EXPECT_GT(c.getPosition().z, 1.0f);
    // The absolute value keeps the test free of which way along x a positive side input points.
    EXPECT_GT(std::fabs(c.getPosition().x), 1.0f) << "both keys move it";
}

TEST_F(PellixCharacterTest, MotionEasesToRestHalfASecondAfterInputStops)
{
    PosedController& c = standing();
    // The stick value is renewed each frame; a frame without it would already begin the ease-out.
    for (int i = 0; i < 20; ++i) {
        c.setForwardInput(0.8f);
        step(1);
    }
    ASSERT_EQ(c.getRun(), 8.0f) << "the stick at the run offset gives the run speed";
    // 15 frames are 0.25 s, half of the 0.5 s ease, so 8 has dropped to 4.
    step(15);
    EXPECT_NEAR(c.getRun(), 4.0f, 0.01f) << "half way after a quarter second";
    step(15);
    EXPECT_NEAR(c.getRun(), 0.0f, 1e-3f);
    // After exactly 0.5 s a rounding remainder may be left, hence the tolerance above. One more
    // frame has to end at an exact 0.
    step(1);
    EXPECT_EQ(c.getRun(), 0.0f);
    const Vector restedAt = c.getPosition();
    step(10);
    EXPECT_NEAR(horizontal(c.getPosition() - restedAt), 0.0f, 1e-3f);
}

// Zero walk ease or run speed (settings that are missing read 0) stop the
// motion at once instead of dividing by them.
TEST(PellixEaseTest, ZeroEaseOrRunSpeedStopsAtOnce)
{
    const struct
    {
        float walkEase;
        float runSpeed;
    } cases[] = {{0.0f, 8.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& row : cases) {
        // Null actor and null space are enough here, because input, curves and easing are
        // exercised without moving a body.
        RefPtr<PellixCharacterController> c = new PellixCharacterController(nullptr, nullptr);
        c->setWalkEase(row.walkEase);
        c->setRunSpeed(row.runSpeed);
        // Comes after the setters, since the curves are made from those settings.
        c->buildSpeedCurves();
        c->setForwardInput(0.4f);
        c->setSideInput(0.4f);
        // 0.4 on both axes is a deflection of about 0.57, between the walk offset 0.4 and the run
        // offset 0.8. That gives walk speed, so there is motion to stop even in the rows whose run
        // speed is 0.
        ASSERT_GT(c->getRun(), 0.0f);
        c->evaluate(0.0, 1.0 / 60.0);
        // The input was given before the first evaluate, so this is the first frame without any.
        // With an ease of 0 or a run speed of 0 it has to reach rest in this single frame.
        c->evaluate(1.0 / 60.0, 1.0 / 60.0);
        // The exact comparison also catches a division gone wrong, since NaN equals nothing.
        EXPECT_EQ(c->getRun(), 0.0f) << row.walkEase << " " << row.runSpeed;
        EXPECT_EQ(c->getStrafe(), 0.0f) << row.walkEase << " " << row.runSpeed;
    }
}

// Gaits with equal durations or offsets put two keys at one time; the
// curves must still give numbers everywhere, the later gait winning.
TEST(PellixSpeedCurveTest, EqualControlTimesGiveNoNaN)
{
    struct Row
    {
        const char* what;
        float durations[3];
        float offsets[3];
        // Expected key speed when held for exactly durations[1]. Where walk and run share 1.0 s
        // this is the run speed 8, not the walk speed 4.
        float speedAtWalkDuration;
        // Expected key speed at hold time 0. It is 0 unless a gait's key sits at time 0 as well: a
        // step duration of 0 gives 2 at once, and all durations 0 give the run speed 8.
        float speedAtOnce;
    };
    const Row rows[] = {
        {"defaults", {0.2f, 0.4f, 1.0f}, {0.2f, 0.4f, 0.8f}, 4.0f, 0.0f},
        {"walk lasts as long as run", {0.2f, 1.0f, 1.0f}, {0.2f, 0.8f, 0.8f}, 8.0f, 0.0f},
        {"all gaits at once", {0.4f, 0.4f, 0.4f}, {0.4f, 0.4f, 0.4f}, 8.0f, 0.0f},
        {"durations and offsets missing", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 8.0f, 8.0f},
        {"step duration 0", {0.0f, 0.4f, 1.0f}, {0.0f, 0.4f, 0.8f}, 4.0f, 2.0f},
    };
    for (const Row& row : rows) {
        RefPtr<PellixCharacterController> c = new PellixCharacterController(nullptr, nullptr);
        c->setStepDuration(row.durations[0]);
        c->setWalkDuration(row.durations[1]);
        c->setRunDuration(row.durations[2]);
        c->setStepOffset(row.offsets[0]);
        c->setWalkOffset(row.offsets[1]);
        c->setRunOffset(row.offsets[2]);
        c->buildSpeedCurves();
        // Runs well past the last key of either curve, so the ends are sampled too. The same t
        // serves as hold time in seconds and as stick deflection.
        for (float t = 0.0f; t <= 2.5f; t += 0.01f) {
            c->setHoldTime(t);
            ASSERT_TRUE(std::isfinite(c->keySpeed())) << row.what << " held " << t;
            ASSERT_TRUE(std::isfinite(c->deflectionSpeed(t))) << row.what << " deflected " << t;
        }
        // No key keeps a tangent that is no number either.
        for (const quarn::math::Spline* curve : {&c->getTimeCurve(), &c->getDeflectionCurve()})
            for (const quarn::math::ControlPoint& key : curve->getControlPoints())
                EXPECT_TRUE(std::isfinite(key.tangentIn[0]) && std::isfinite(key.tangentOut[0]))
                    << row.what << " key at " << key.time;
        // The loop adds up 0.01 in floats and may miss a key's time by a rounding error; this sets
        // the hold to the key's exact time.
        c->setHoldTime(row.durations[1]);
        EXPECT_NEAR(c->keySpeed(), row.speedAtWalkDuration, 1e-4f) << row.what;
        c->setHoldTime(0.0);
        EXPECT_NEAR(c->keySpeed(), row.speedAtOnce, 1e-4f) << row.what << " at once";
    }
    // Every setting missing: everything reads 0, and no input moves.
    RefPtr<PellixCharacterController> c = new PellixCharacterController(nullptr, nullptr);
    // The braced list works only while all these setters have the same signature, because auto
    // deduces one element type for it.
    for (auto setter :
         {&PellixCharacterController::setStepSpeed, &PellixCharacterController::setWalkSpeed,
          &PellixCharacterController::setRunSpeed, &PellixCharacterController::setStepOffset,
          &PellixCharacterController::setWalkOffset, &PellixCharacterController::setRunOffset,
          &PellixCharacterController::setStepDuration, &PellixCharacterController::setWalkDuration,
          &PellixCharacterController::setRunDuration, &PellixCharacterController::setWalkEase})
        (c.get()->*setter)(0.0f);
    c->buildSpeedCurves();
    // Forward comes from a key and side from the stick, so both curves are asked for a speed.
    c->setForwardKeyInput(1.0f);
    c->setSideInput(1.0f);
    EXPECT_EQ(c->getRun(), 0.0f);
    c->evaluate(0.0, 1.0 / 60.0);
    // Pressed again after a frame has passed, so the zero is not just the one a fresh press starts
    // with.
    c->setForwardKeyInput(1.0f);
    EXPECT_EQ(c->getRun(), 0.0f);
}

TEST(PellixSpeedCurveTest, StickDeflections)
{
    RefPtr<PellixCharacterController> c = new PellixCharacterController(nullptr, nullptr);
    const struct
    {
        float forward;
        float side;
        float speed;
    } cases[] = {
        {0.0f, 0.0f, 0.0f}, {0.2f, 0.0f, 2.0f}, {0.3f, 0.0f, 2.0f},   {0.0f, -0.4f, 4.0f},
        {0.6f, 0.0f, 4.0f}, {0.8f, 0.0f, 8.0f}, {0.48f, 0.64f, 8.0f},
    };
    for (const auto& row : cases) {
        // Clears what the previous row left behind. The evaluate calls pass a time of 0, so they
        // end a frame without letting any easing time go by.
        c->setForwardInput(0.0f);
        c->setSideInput(0.0f);
        c->evaluate(0.0, 0.0);
        c->setForwardInput(row.forward);
        c->setSideInput(row.side);
        EXPECT_NEAR(c->getCurrentSpeed(), row.speed, 1e-4f) << row.forward << ", " << row.side;
        EXPECT_NEAR(std::hypot(c->getRun(), c->getStrafe()), row.speed, 1e-4f)
            << row.forward << ", " << row.side;
        c->evaluate(0.0, 0.0);
    }
    // Past the run offset and a half the stick counts as pushed to 1.3.
    EXPECT_EQ(c->deflectionSpeed(2.0f), c->deflectionSpeed(1.3f));
    // 1.2 lies below the cap, where the curve still changes. This shows that the equality above
    // comes from the cap and not from a flat curve.
    EXPECT_NE(c->deflectionSpeed(1.2f), c->deflectionSpeed(1.3f));
}

// A clone (a copied player) keeps the tuning and sweeps through its own
// filter, which outlives the source.
TEST(PellixCloneTest, AClonesFilterIsItsOwn)
{
    RefPtr<PellixCharacterController> source = new PellixCharacterController(nullptr, nullptr);
    source->setRunSpeed(12.0f);
    source->setSlideAfter(2.0);
    source->buildSpeedCurves();
    RefPtr<quarn::core::Controller> copy = source->clone();
    // A borrowed pointer: copy owns the clone and has to outlive its use.
    auto* clone = dynamic_cast<PellixCharacterController*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // Drops the source before the checks, so a clone that still leaned on the source's filter or
    // curves would be caught.
    source = nullptr;
    EXPECT_EQ(clone->getQueryFilter(), clone->getItemFilter());
    EXPECT_EQ(clone->getRunSpeed(), 12.0f);
    EXPECT_EQ(clone->getSlideAfter(), 2.0);
    clone->setForwardInput(0.8f);
    // buildSpeedCurves was not called on the clone, so the 12 shows that usable curves came along
    // with the settings.
    EXPECT_EQ(clone->getRun(), 12.0f);
}

// The first argument scales the impulse, 10 unless set otherwise, and the second becomes the jump
// timer. The upward velocity is replaced and not added to: after 10, an impulse of 6 with factor
// 0.5 leaves 3.
TEST(PellixJumpTest, TheImpulseScalesWithTheFactor)
{
    RefPtr<PellixCharacterController> c = new PellixCharacterController(nullptr, nullptr);
    c->jump(1.0f, 0.3);
    EXPECT_EQ(c->getMovementState(), CharacterController::MS_RISING);
    EXPECT_EQ(c->getVelocity().y, 10.0f);
    EXPECT_EQ(c->getJumpTimer(), 0.3);
    // Factor 0 is a special case that leaves the velocity alone and just sets the timer. Scaling
    // by it would cut a running jump to 0.
    c->jump(0.0f, 0.0);
    EXPECT_EQ(c->getVelocity().y, 10.0f) << "a released button only ends the hold";
    EXPECT_EQ(c->getJumpTimer(), 0.0);
    c->setJumpImpulse(6.0f);
    c->jump(0.5f, 0.0);
    EXPECT_EQ(c->getVelocity().y, 3.0f);
}

// The speed is multiplied by 1 - weight / 2: at weight 0.5 a run of 8 becomes 6, at weight 1 it
// becomes 4.
TEST_F(PellixCharacterTest, TheLandingPoseSlowsEveryInputToHalfAtMost)
{
    PosedController& c = standing();
    // About a second of holding brings the keys to run speed, so that keys and stick share one
    // expected value per row.
    holdKeys(60, 1.0f);
    const struct
    {
        float weight;
        float run;
    } cases[] = {{0.0f, 8.0f}, {0.5f, 6.0f}, {1.0f, 4.0f}};
    for (const auto& row : cases) {
        c.poseWeight = row.weight;
        c.setForwardKeyInput(1.0f);
        EXPECT_NEAR(c.getRun(), row.run, 0.05f) << "keys, weight " << row.weight;
        // Given in the same frame as the key, the stick replaces the key's speed; added together
        // they would read 16 at weight 0.
        c.setForwardInput(0.8f);
        EXPECT_NEAR(c.getRun(), row.run, 1e-4f) << "stick, weight " << row.weight;
        step(1);
    }
    c.poseWeight = 1.0f;
    EXPECT_NEAR(groundSpeedOver(30, 1.0f), 4.0f, 0.2f);
}

// The weights come from the lower-body jump and landing animations of the
// actor's model; others do not slow it.
TEST_F(PellixCharacterTest, TheJumpAndLandingAnimationsSetTheSlowdown)
{
    CharacterDescription d;
    d.bones = {{"root", -1, Vector(0.0f, 0.0f, 0.0f)}};
    d.meshes = {"body"};
    d.animations = {"walk", "lpellixjumpstand", "lpellixlandstand"};
    quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d = Cal3DCharacterGenerator::controller(d);
    quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
    mesh->addController(cal3d.get());
    quarn::objects::NodeRefPtr model = new quarn::objects::Node(mesh.get());
    RefPtr<NodeResource> resource = new NodeResource(model.get());
    // The scene is looked up by name, so it has to be registered before loadScene asks for it.
    quarn::assets::ResourceManager::instance().registerResource("models.posed", resource.get());
    RefPtr<TestActor> posed = new TestActor;
    posed->loadScene("models.posed");
    // Needs the scene loaded above, since the cal3d controller hangs on the mesh inside it.
    posed->findCal3DAnimationController();
    auto* animation = dynamic_cast<ActorAnimationController*>(posed->getAnimationController());
    ASSERT_NE(animation, nullptr);
    // Uses the real class, because PosedController's override would hide the weight read from the
    // actor's animations.
    RefPtr<PellixCharacterController> c = new PellixCharacterController(posed.get(), nullptr);
    const struct
    {
        const char* name;
        float weight;
        float run;
    } cases[] = {
        {"walk", 1.0f, 8.0f},
        {"lpellixjumpstand", 0.5f, 6.0f},
        {"lpellixlandstand", 1.0f, 4.0f},
    };
    for (const auto& row : cases) {
        // Sets every slot back to 0, so a weight from the previous row cannot add to this one.
        for (AnimationSlot& slot : animation->getSlots())
            slot.animation->setWeight(0.0f);
        animation->findAnimation(row.name).animation->setWeight(row.weight);
        // A zero time step lets the cal3d controller take up the new weights without moving the
        // animations on.
        posed->getCal3DAnimationController()->evaluate(0.0, 0.0);
        c->setForwardInput(0.8f);
        EXPECT_NEAR(c->getRun(), row.run, 1e-3f) << row.name;
    }
}

TEST_F(PellixCharacterTest, SteepGroundSlidesAfterASecondAndAtOnceOnLanding)
{
    // A ramp of about 0.5 rad the character can stand on until the limit
    // drops below its slope.
    addFloor();
    RefPtr<TestEntity> ramp = new TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_STATIC);
    quarn::objects::NodeRefPtr node =
        new quarn::objects::Node(quarn::bullet::test::boxMesh(4.0f, 0.5f, 4.0f).get());
    node->setTranslation(Vector(0.0f, 1.0f, 0.0f));
    // Tilts the box by 0.5 rad about x, so the ramp falls off along z.
    node->setRotation(quarn::math::Quaternion(Vector(1.0f, 0.0f, 0.0f), 0.5f));
    ramp->setNode(node.get());
    world->addEntity(ramp.get());
    PosedController& c = placed(Vector(0.0f, 2.4f, 0.0f));
    // A limit of 1.0 is above the ramp's 0.5, so the character can land and rest without the slide
    // timer starting.
    c.setMinimumSlope(1.0f);
    step(60);
    ASSERT_EQ(c.getMovementState(), CharacterController::MS_GROUNDED);
    ASSERT_NEAR(c.getGroundSlope(), 0.5f, 0.05f);

    // With the limit below 0.5 the same ground is now too steep, and the one second wait begins
    // here.
    c.setMinimumSlope(0.3f);
    // 55 frames are 0.92 s, just short of the wait; the 10 after them bring it to 1.08 s.
    step(55);
    EXPECT_EQ(c.getMovementState(), CharacterController::MS_GROUNDED) << "still standing before a second";
    step(10);
    EXPECT_EQ(c.getMovementState(), CharacterController::MS_SLIDING);
    const Vector slideStart = c.getPosition();
    // A third of a second of sliding, well inside the first second in which low speed does not yet
    // count as a stall.
    step(20);
    EXPECT_EQ(c.getMovementState(), CharacterController::MS_SLIDING) << "a fresh slide does not stall";
    EXPECT_LT(c.getPosition().y, slideStart.y - 0.1f);

    // Standing on the ramp again while it counts as flat, then a jump on
    // it: the slide starts at the first touch down.
    c.setMinimumSlope(1.0f);
    // The limit is raised before the warp, so this landing counts as flat ground and clears the
    // slide from the first half.
    c.warp(Vector(0.0f, 2.4f, 0.0f));
    step(30);
    ASSERT_EQ(c.getMovementState(), CharacterController::MS_GROUNDED);
    // Lowered right before the jump, so the character has no time to wait out the second on the
    // ground.
    c.setMinimumSlope(0.3f);
    c.jump(0.5f, 0.0);
    step(1);
    ASSERT_EQ(c.getMovementState(), CharacterController::MS_RISING);
    CharacterController::MovementState touched = c.getMovementState();
    // Looks at the state after every frame, to catch the very first one on the ground. The limit
    // of 120 frames keeps the test from hanging; a character still in the air by then fails the
    // check below.
    for (int i = 0;
         i < 120 && (touched == CharacterController::MS_RISING || touched == CharacterController::MS_FALLING);
         ++i) {
        step(1);
        touched = c.getMovementState();
    }
    EXPECT_EQ(touched, CharacterController::MS_SLIDING);
}

// The rows are one continuous story on a single controller: each starts with the timer and stall
// state the row before it left. Moving, adding or removing a row changes what the later ones mean.
TEST(PellixSlideTest, SlideTimerAndStall)
{
    RefPtr<PellixCharacterController> c = new PellixCharacterController(nullptr, nullptr);
    c->setMinimumSlope(0.5f);
    const auto GROUND = CharacterController::MS_GROUNDED;
    const auto FALLING = CharacterController::MS_FALLING;
    struct Row
    {
        const char* what;
        CharacterController::MovementState state;
        // Compared with the minimum slope of 0.5 set above: 0.8 is steep, 0.2 is flat.
        float slope;
        float speed;
        // Seven calls make 0.875 s, so the single call of the next row completes the second. 0.125
        // is exact in binary, so the sum reaches 1 without rounding error.
        int calls;
        bool slides;
        bool stalled;
    };
    // Calls of 0.125 s each; the wait is 1 s.
    const Row rows[] = {
        {"standing on steep ground waits", GROUND, 0.8f, 0.0f, 7, false, false},
        {"a second on it slides", GROUND, 0.8f, 0.0f, 1, true, false},
        {"a slide starting from rest is no stall", GROUND, 0.8f, 0.1f, 8, true, false},
        {"a moving slide goes on", GROUND, 0.8f, 1.0f, 2, true, false},
        {"slower than 0.25 after a second of sliding stalls", GROUND, 0.8f, 0.1f, 1, false, true},
        {"a stall lasts on steep ground", GROUND, 0.8f, 3.0f, 3, false, true},
        {"flat ground clears it", GROUND, 0.2f, 0.0f, 1, false, false},
        {"the wait starts afresh", GROUND, 0.8f, 0.0f, 5, false, false},
        {"flat ground resets the wait", GROUND, 0.2f, 0.0f, 1, false, false},
        {"a fall over flat ground keeps it reset", FALLING, 0.2f, 0.0f, 3, false, false},
        {"landing on steep ground slides at once", FALLING, 0.8f, 0.0f, 1, true, false},
        {"and slides on slowly", GROUND, 0.8f, 0.1f, 7, true, false},
    };
    for (const Row& row : rows) {
        c->setMovementState(row.state);
        c->setVelocity(Vector(0.0f, -row.speed, 0.0f));
        // Only the answer of the row's last call is compared.
        bool slides = false;
        for (int i = 0; i < row.calls; ++i)
            slides = c->isTooSteep(0.0, 0.125, row.slope);
        EXPECT_EQ(slides, row.slides) << row.what;
        EXPECT_EQ(c->isStalled(), row.stalled) << row.what;
    }
    // In the air after a slide started, the timer runs on over flat ground.
    const double timer = c->getSlideTimer();
    c->setMovementState(FALLING);
    c->isTooSteep(0.0, 0.125, 0.2f);
    // Differs from the row where a fall over flat ground kept the timer at 0: a timer that is
    // already running goes on counting in the air.
    EXPECT_EQ(c->getSlideTimer(), timer + 0.125);
}

TEST_F(PellixCharacterTest, PickUpsNeverBlockOtherEntitiesDo)
{
    const struct
    {
        quarn::core::Identifier type;
        bool blocks;
    } lanes[] = {
        {entitytypes::ITEM, false},
        {entitytypes::TAPE, false},
        {entitytypes::BORINGSTONE, false},
        {TestEntity::IDENTIFIER, true},
    };
    addFloor();
    // Lanes lie at x = -6, -2, 2 and 6, far enough apart that walking along z meets one box.
    float x = -6.0f;
    for (const auto& lane : lanes) {
        RefPtr<TypedEntity> box = new TypedEntity(lane.type);
        box->setNode(boxNode(Vector(x, 0.5f, 2.0f), 0.5f).get());
        world->addEntity(box.get());
        x += 4.0f;
    }
    PosedController& c = placed(Vector(-6.0f, 0.66f, 0.0f));
    x = -6.0f;
    for (const auto& lane : lanes) {
        // Names the entity class in a failure message, since the checks are the same for each
        // lane.
        SCOPED_TRACE(lane.type.decode());
        c.warp(Vector(x, 0.66f, 0.0f));
        // 40 frames are 0.67 s, longer than the 0.5 s ease-out, so motion from the previous lane
        // has died away.
        step(40);
        // 1.5 s of holding: the last half second at run speed alone covers about 4 units, enough
        // to get past z = 4 when the box at z = 2 does not block.
        holdKeys(90, 1.0f);
        if (lane.blocks)
            EXPECT_LT(c.getPosition().z, 1.5f);
        else
            EXPECT_GT(c.getPosition().z, 4.0f);
        x += 4.0f;
    }
}

TEST(PellixItemFilterTest, BodiesWithoutAnEntityAreWalkedThrough)
{
    TestStage stage;
    TestStageControl control(&stage);
    WorldModel world(&stage.space());
    stage.setWorld(&world);
    // Created straight from the space, so no entity in the world stands behind this body.
    quarn::physics::BodyRefPtr body = stage.space().createBody();
    pellix::AvoidItemsAndCutboxes filter(&world);
    EXPECT_FALSE(filter.accept(body.get()));
    // Without any world, nothing can be told apart and all stays solid.
    stage.setWorld(nullptr);
    // Neither the stage nor the filter has a world now, and the same body gets the opposite
    // answer.
    pellix::AvoidItemsAndCutboxes lost(nullptr);
    EXPECT_TRUE(lost.accept(body.get()));
}

} // namespace
} // namespace quarn::pebblewick::test
