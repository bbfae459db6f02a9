/*
 * Runs the stone controller's queued states one update at a time and checks the force, velocity or
 * offset each leaves on a crystal. Most tests build a state, hand it to run(), which puts it on a
 * new stone, and then call evaluate() with an absolute time and a step, so no physics step comes
 * between unless a test asks for one. The throw tests read the launch velocity, and the last ones
 * call a contact handler directly to see when it breaks the stone. Raw state pointers stay usable
 * only while the controller's queue, or a RefPtr in the test, holds the state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apps/pebblewick/actor/actorstonecontroller.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/fragmentizestonecontacthandler.h"
#include "apps/pebblewick/model/stone/circlestate.h"
#include "apps/pebblewick/model/stone/delaystate.h"
#include "apps/pebblewick/model/stone/liftstate.h"
#include "apps/pebblewick/model/stone/returntooriginstate.h"
#include "apps/pebblewick/model/stone/throwstate.h"
#include "apps/pebblewick/model/stone/zerogravitystate.h"
#include "apps/pebblewick/pellix/confusepellixcontacthandler.h"
#include "quarn/core/exception.h"
#include "tests/apps/pebblewick/model/stone/stonetestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using namespace quarn::pebblewick::stone;

// The expected forces below contain m * G upwards, the share that cancels gravity: 78.48 for the
// usual mass of 8. It has to agree with the gravity the states read.
constexpr float G = 9.81f;

// A state that records its hooks and steps a given number of times.
class CountingState : public StoneState
{
public:
    // The log is borrowed and shared with clones, so it must outlive the state and every copy of
    // it.
    CountingState(std::vector<std::string>& log, std::string name, int steps)
        : m_log(&log), m_name(std::move(name)), m_steps(steps)
    {
    }
    StoneState* clone() const override { return new CountingState(*this); }
    bool step(double, double) override
    {
        m_log->push_back("step " + m_name);
        // Counted down before the test, so the last step itself reports the end: with 2 steps the
        // first call returns true and the second false, with 1 step the first already returns
        // false.
        return --m_steps > 0;
    }

protected:
    void onStart() override { m_log->push_back("start " + m_name); }
    void onStop() override { m_log->push_back("stop " + m_name); }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    int m_steps;
};

// Adds to the stone fixture a quick way to put one state on a fresh stone.
class StoneStatesTest : public quarn::pebblewick::test::StoneFixture
{
protected:
    // A controller with the one state, attached to a new stone.
    RefPtr<StoneController> run(StoneState* state, const Vector& at = Vector(0, 5, 0), float mass = 8.0f)
    {
        // The member names only the newest stone. An earlier one is not taken out of the world
        // here, so tests that call this in a loop remove theirs at the end of each round.
        stone = addStone(at, mass);
        RefPtr<StoneController> controller = new StoneController;
        // The controller takes over the raw state. A caller that reads the state after it has
        // ended must hold its own RefPtr.
        controller->addStoneState(state);
        controller->setControllable(stone.get());
        return controller;
    }

    RefPtr<Crystal> stone;
};

TEST_F(StoneStatesTest, TheQueueRunsEachStateFromItsFirstUpdateToItsLastThenLeavesTheStone)
{
    // Declared before the controller, so that it is destroyed after the states that write to it.
    std::vector<std::string> log;
    RefPtr<StoneController> controller = run(new CountingState(log, "a", 2));
    controller->addStoneState(new CountingState(log, "b", 1));
    ASSERT_EQ(controller->getStoneStates().size(), 2u);
    EXPECT_EQ(controller->getStoneStates()[1]->getStoneController(), controller.get());
    // Three updates for three steps, two of a and one of b. The stop of a state is logged in the
    // same update as its last step, so b's stop is there without a fourth update.
    for (int i = 0; i < 3; ++i)
        controller->evaluate(i * 0.1, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "step a", "step a", "stop a", "start b", "step b",
                                             "stop b"}));
    EXPECT_TRUE(controller->getStoneStates().empty());
    EXPECT_EQ(controller->getControllable(), stone.get()) << "still on the stone until the next update";
    // Only this update finds the queue empty at its start, and then the controller takes itself
    // off the stone.
    controller->evaluate(0.3, 0.1);
    EXPECT_EQ(controller->getControllable(), nullptr);
    EXPECT_FALSE(stone->hasController(controller.get()));
}

TEST_F(StoneStatesTest, OnlyCrystalsTakeAStoneController)
{
    RefPtr<TestEntity> box = addBox(Vector(0, 1, 0));
    box->setName("box");
    RefPtr<StoneController> controller = new StoneController;
    // Caught by hand instead of with EXPECT_THROW, because the message and what() are compared as
    // well.
    try {
        controller->setControllable(box.get());
        FAIL() << "attached to a plain entity";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Entity 'box' should be of type 'quarn::pebblewick::Crystal'");
        EXPECT_NE(std::string(e.what()).find("validateEntityType"), std::string::npos) << e.what();
    }
    EXPECT_EQ(controller->getControllable(), nullptr);
    // The refusal has to hold from the entity's side too, and the entity must not keep the
    // controller it tried to add.
    EXPECT_THROW(box->addController(controller.get()), quarn::core::Exception);
    EXPECT_FALSE(box->hasController(controller.get())) << "the entity's list keeps no refused controller";
    // A behaviour's controller leaves the check out: behaviours pick crystals.
    RefPtr<quarn::pebblewick::actor::ActorStoneController> behaviours =
        new quarn::pebblewick::actor::ActorStoneController;
    EXPECT_NO_THROW(behaviours->setControllable(box.get()));
    EXPECT_TRUE(box->hasController(behaviours.get()));
    behaviours->setControllable(nullptr);
}

TEST_F(StoneStatesTest, ClonesCopyEveryStateWithItsFieldsForTheNewController)
{
    // Zero gravity does not end by itself, so it is still at the front after the update below and
    // all three states are there to be copied.
    RefPtr<StoneController> controller = run(new ZeroGravityState);
    auto* lift = new LiftState;
    lift->setHeight(7.0f);
    lift->setShowCorona(true);
    controller->addStoneState(new ReturnToOriginState);
    controller->addStoneState(lift);
    // One update makes the first state active, which lets the copy show that a running state is
    // cloned as running.
    controller->evaluate(0.0, 0.1);
    RefPtr<StoneController> copy = static_cast<StoneController*>(controller->clone());
    ASSERT_EQ(copy->getStoneStates().size(), 3u);
    EXPECT_NE(dynamic_cast<ZeroGravityState*>(copy->getStoneStates()[0].get()), nullptr);
    EXPECT_TRUE(copy->getStoneStates()[0]->isActive()) << "fields copied as they are";
    EXPECT_NE(dynamic_cast<ReturnToOriginState*>(copy->getStoneStates()[1].get()), nullptr);
    auto* liftCopy = dynamic_cast<LiftState*>(copy->getStoneStates()[2].get());
    ASSERT_NE(liftCopy, nullptr);
    EXPECT_NE(liftCopy, lift);
    EXPECT_EQ(liftCopy->getHeight(), 7.0f);
    EXPECT_TRUE(liftCopy->getShowCorona());
    // Each copied state must point to the new controller; one still pointing to the old controller
    // would act on the wrong stone.
    for (const auto& state : copy->getStoneStates())
        EXPECT_EQ(state->getStoneController(), copy.get());
    EXPECT_EQ(copy->getControllable(), nullptr);
}

TEST_F(StoneStatesTest, ForcesOfTheHoldingStates)
{
    const float m = 8.0f;
    // Zero gravity: only gravity cancelled, for ever.
    RefPtr<StoneController> controller = run(new ZeroGravityState);
    for (int i = 0; i < 3; ++i)
        expectNear(forceOfUpdate(*controller, i * 0.1, 0.1), Vector(0, m * G, 0), 1e-3f, "zero gravity");
    // The state is still queued after three updates.
    EXPECT_EQ(controller->getStoneStates().size(), 1u);

    // Follow point: within a unit of the target no pull, only gravity
    // cancelled and the velocity damped.
    auto* follow = new FollowPointState;
    // Half a unit from the stone at (0, 5, 0), so inside the radius where the pull is left out.
    follow->setPoint(Vector(0.5f, 5, 0));
    controller = run(follow);
    stone->getBody()->setLinearVelocity(Vector(2, 0, 0, 0));
    // The damping is 1.5 times mass times velocity, against the motion: -1.5 * 8 * 2 = -24 along
    // x.
    expectNear(forceOfUpdate(*controller, 0.0, 0.1), Vector(-1.5f * m * 2, m * G, 0), 1e-3f,
               "near the point");
    // Farther: pulled by twice the mass times the distance.
    follow->setPoint(Vector(0, 5, 4));
    // With the velocity set to zero the damping drops out, and along z only the pull is left: 2 *
    // 8 * 4 = 64.
    stone->getBody()->setLinearVelocity(Vector(0, 0, 0, 0));
    expectNear(forceOfUpdate(*controller, 0.1, 0.1), Vector(0, m * G, 2 * m * 4), 1e-3f, "pulled");
    // Each update takes its step off what is left, so two of 0.1 bring 5 down to 4.8.
    EXPECT_NEAR(follow->getDuration(), 4.8, 1e-9);

    // Return to origin: back to where it started and as it was turned.
    auto* back = new ReturnToOriginState;
    controller = run(back, Vector(1, 5, 0));
    // The first update must come before the body is moved, since it is then that the state notes
    // position and orientation as the origin.
    controller->evaluate(0.0, 0.1);
    const quarn::math::Quaternion turned(Vector(0, 1, 0), 1.0f);
    stone->getBody()->setPosition(Vector(1, 5, 2));
    stone->getBody()->setOrientation(turned);
    // The body was put 2 beyond its origin along z, so the pull is -2 * 8 * 2 = -32.
    expectNear(forceOfUpdate(*controller, 0.1, 0.1), Vector(0, m * G, -2 * m * 2), 1e-3f, "return");
    // A turn of 1 radian has w = cos(0.5), about 0.878. Getting 1 back after a single update shows
    // that the orientation is set outright and not turned back by a torque over time.
    EXPECT_NEAR(stone->getBody()->orientation().w, 1.0f, 1e-5f);
}

TEST_F(StoneStatesTest, LiftPushesHarderAsItsTimeRunsOutButNeverBeyondOneStep)
{
    const float m = 8.0f;
    auto* lift = new LiftState;
    RefPtr<StoneController> controller = run(lift);
    // The push is height over time left times mass. For a height of 2 and a mass of 8 that is 16
    // with 1 s left and 21.33 with 0.75 s left, each on top of the share that cancels gravity.
    expectNear(forceOfUpdate(*controller, 0.0, 0.25), Vector(0, 2.0f * m + m * G, 0), 1e-3f, "1 s left");
    expectNear(forceOfUpdate(*controller, 0.25, 0.25), Vector(0, 2.0f / 0.75f * m + m * G, 0), 1e-3f,
               "0.75 s left");
    // A sliver of time left: pushed as if a whole step were left.
    lift->setDuration(1e-9);
    const Vector sliver = forceOfUpdate(*controller, 0.5, 0.25);
    expectNear(sliver, Vector(0, 2.0f / 0.25f * m + m * G, 0), 1e-2f, "sliver");
    // The time is used up, so the queue has let go of the state and lift must not be used any
    // more.
    EXPECT_TRUE(controller->getStoneStates().empty());

    // No time at all, also with no step: finite.
    auto* instant = new LiftState;
    // With a step of zero the lower bound on the time is zero as well, so the state needs another
    // guard against dividing by it. The test asks for a finite force, not a certain one.
    instant->setDuration(0.0);
    controller = run(instant);
    EXPECT_TRUE(isFinite(forceOfUpdate(*controller, 0.0, 0.0)));
}

TEST_F(StoneStatesTest, ACircleSlotTurnsTheStoneByItsShareOfTheCircle)
{
    struct Director : CircleState::CircleDirector
    {
        // The test changes these between updates; the state asks for its slot anew in each update.
        // The director is held by plain pointer and so has to outlive the controller declared
        // after it.
        int index = 0, count = 1;
        void getSlot(const CircleState*, int& i, int& c) override
        {
            i = index;
            c = count;
        }
    } director;
    RefPtr<TestEntity> centre = addBox(Vector(0, 5, 0), Entity::BO_NONE);
    auto* circle = new CircleState;
    circle->setFollowEntity(centre.get());
    circle->setDirector(&director);
    circle->setRadius(3.0f);
    // The stone starts on the centre itself, so an offset of length 3 can only come from the
    // radius and not from where the stone was.
    RefPtr<StoneController> controller = run(circle, Vector(0, 5, 0));
    director.count = 4;
    controller->evaluate(0.0, 0.1);
    const Vector first = circle->getOffset();
    director.index = 2;
    // The same absolute time as before, so the slot alone moves the offset: 2 / 4 of a full turn
    // is π, which negates it.
    controller->evaluate(0.0, 0.1);
    expectNear(circle->getOffset(), first * -1.0f, 1e-4f, "index 2 of 4 is half a turn on");
    EXPECT_NEAR(first.length(), 3.0f, 1e-4f);
    EXPECT_NEAR(first.y, 0.0f, 1e-5f) << "in the plane across the axis";
    // The angle grows with the absolute time at the speed (π per second).
    controller->evaluate(1.0, 0.1);
    expectNear(circle->getOffset(), first, 1e-3f, "a second later, half a turn further");
    EXPECT_NEAR(circle->getPoint().y, 5.0f, 1e-5f) << "follows the entity";
    // The circled entity gone: the state ends.
    world->removeEntity(centre.get());
    // The state finds out at its next update that the entity has left the world, although the test
    // still holds a reference to it.
    controller->evaluate(1.1, 0.1);
    EXPECT_TRUE(controller->getStoneStates().empty());
}

class ThrowStateTest : public quarn::pebblewick::test::StoneStatesTest
{
};

TEST_F(ThrowStateTest, TheThrowReachesItsTargetAfterTheDistanceOverTheSpeed)
{
    // Held by the test as well, because the queue drops the state at the end of its first step and
    // the flight time is read after that.
    RefPtr<ThrowState> toss = new ThrowState;
    toss->setTargetPosition(Vector(33, 5, 0));
    RefPtr<StoneController> controller = run(toss.get(), Vector(0, 5, 0));
    controller->evaluate(0.0, 1.0 / 60.0);
    EXPECT_NEAR(toss->getFlightTime(), 1.0, 1e-6);
    // The flight takes 33 / 33 = 1 s. To land at the height it left, the stone needs half of that
    // times G upwards, 4.905.
    expectNear(stone->getBody()->linearVelocity(), Vector(33, G / 2, 0), 1e-3f, "level target 33 away");
    EXPECT_TRUE(controller->getStoneStates().empty()) << "without homing it ends at its first step";
    int confuse = 0, fragment = 0;
    for (const auto& handler : stone->getContactHandlers()) {
        // A bool added to an int counts the handlers of each kind, so one attached twice would
        // fail too.
        confuse += dynamic_cast<ConfusePellixContactHandler*>(handler.get()) != nullptr;
        fragment += dynamic_cast<FragmentizeStoneContactHandler*>(handler.get()) != nullptr;
    }
    EXPECT_EQ(confuse, 1);
    EXPECT_EQ(fragment, 1) << "the stone is performatable";

    // Under gravity it arrives where it was aimed.
    for (int i = 0; i < 60; ++i)
        step();
    // The stone covers 0.55 in a sixtieth of a second, so the tolerance leaves room for about one
    // step and for the error of stepwise integration.
    expectNear(stone->getBody()->position(), Vector(33, 5, 0), 0.6f, "after the flight");
}

TEST_F(ThrowStateTest, NoSpeedOrNoDistanceGivesAFlightOfOneStep)
{
    const double dt = 1.0 / 30.0;
    // Each case would divide by zero or give a negative time if the distance were simply divided
    // by the speed.
    const struct
    {
        float velocity;
        Vector target;
    } cases[] = {{0.0f, Vector(10, 5, 0)},
                 {-5.0f, Vector(10, 5, 0)},
                 {33.0f, Vector(0, 5, 0.0f)},
                 {0.0f, Vector(0, 5, 0)}};
    for (const auto& c : cases) {
        RefPtr<ThrowState> toss = new ThrowState;
        toss->setVelocity(c.velocity);
        RefPtr<TestEntity> target = addBox(c.target, Entity::BO_NONE);
        toss->setTargetEntity(target.get());
        RefPtr<StoneController> controller = run(toss.get(), Vector(0, 5, 0));
        controller->evaluate(0.0, dt);
        EXPECT_NEAR(toss->getFlightTime(), dt, 1e-9) << "velocity " << c.velocity << " to x " << c.target.x;
        const Vector v = stone->getBody()->linearVelocity();
        ASSERT_TRUE(isFinite(v)) << "velocity " << c.velocity;
        // The whole way is covered in one step: 10 / (1 / 30) = 300 for the distant targets and 0
        // for the one at the stone's own place.
        EXPECT_NEAR(v.x, c.target.x / float(dt), 1e-2f);
        // The next round puts a new stone at the same place, and two there would overlap.
        world->removeEntity(stone.get());
    }
}

// Stands for the antagonist: the first entity of its type.
class ThrowerEntity : public Entity
{
public:
    // The test does not hand the thrower to the state; it is found in the world by this
    // identifier.
    static constexpr quarn::core::Identifier IDENTIFIER = entitytypes::GHORM;
    ThrowerEntity() : Entity(AB_NEVER, RB_KEEP, BO_STATIC) {}
    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new ThrowerEntity(*this); }
};

TEST_F(ThrowStateTest, AVolleyIsAimedAcrossFromTheThrowerSoItsStonesFlyParallel)
{
    RefPtr<ThrowerEntity> thrower = new ThrowerEntity;
    thrower->setNode(boxNode(Vector(0, 5, 0), 0.5f, "thrower").get());
    world->addEntity(thrower.get());
    const struct
    {
        // The thrower stands at x 0, the stone at x 2 and the target at x 10. Aimed from the stone
        // the way across is 8, aimed from the thrower it is 10, and the stone flies that far from
        // its own place.
        bool shutgun;
        float across;
    } cases[] = {{false, 8.0f}, {true, 10.0f}};
    for (const auto& c : cases) {
        RefPtr<ThrowState> toss = new ThrowState;
        toss->setShutgun(c.shutgun);
        toss->setVelocity(10.0f);
        toss->setTargetPosition(Vector(10, 3, 0));
        RefPtr<StoneController> controller = run(toss.get(), Vector(2, 5, 0));
        controller->evaluate(0.0, 1.0 / 60.0);
        // The 4 is the drop from 5 to 3, squared. At speed 10 the flight takes sqrt(68) / 10 =
        // 0.825 s without shutgun and sqrt(104) / 10 = 1.020 s with it.
        const double flight = std::sqrt(double(c.across) * c.across + 4.0) / 10.0;
        EXPECT_NEAR(toss->getFlightTime(), flight, 1e-5) << "shutgun " << c.shutgun;
        const Vector v = stone->getBody()->linearVelocity();
        EXPECT_NEAR(v.x, c.across / float(flight), 1e-3f) << "shutgun " << c.shutgun;
        // The drop of 2 is measured from the stone in both cases, and gravity's fall during the
        // flight is added back: for 0.825 s that is (-2 + 3.335) / 0.825, about 1.62 upwards.
        EXPECT_NEAR(v.y, (-2.0f + 0.5f * G * float(flight * flight)) / float(flight), 1e-3f)
            << "height from the stone";
        world->removeEntity(stone.get());
    }
}

TEST_F(ThrowStateTest, AGoneTargetEntityMeansThePlayerAndIsForgotten)
{
    RefPtr<TestPlayer> player = addPlayer(Vector(20, 5, 0));
    RefPtr<TestEntity> target = addBox(Vector(-5, 5, 0), Entity::BO_NONE);
    RefPtr<ThrowState> toss = new ThrowState;
    toss->setTargetEntity(target.get());
    EXPECT_EQ(toss->getTargetEntity(), target.get());
    // The test keeps its reference, so it is leaving the world that counts as gone, not being
    // deleted.
    world->removeEntity(target.get());
    RefPtr<StoneController> controller = run(toss.get(), Vector(0, 5, 0));
    controller->evaluate(0.0, 1.0 / 60.0);
    EXPECT_EQ(toss->getTargetEntityId(), -1);
    // The box stood at x -5 and the player stands at x 20, so the sign of the velocity tells which
    // of them was aimed at.
    EXPECT_GT(stone->getBody()->linearVelocity().x, 0.0f) << "thrown towards the player";
    // A target position replaces the entity, and an entity the position.
    toss->setTargetEntity(player.get());
    toss->setTargetPosition(Vector(1, 2, 3));
    EXPECT_EQ(toss->getTargetEntityId(), -1);
    toss->setTargetEntity(player.get());
    EXPECT_TRUE(toss->getTargetPosition().isZero());
}

TEST_F(StoneStatesTest, TheCoronaShowsWhileItsStateRunsOnTheSideFacingTheCamera)
{
    // 0.15 outlasts the first update of 0.1 and ends in the second.
    auto* delay = new DelayState(0.15);
    delay->setShowCorona(true);
    RefPtr<StoneController> controller = run(delay, Vector(0, 5, 0));
    // A second state without a corona keeps the queue filled, so the corona is hidden because its
    // own state ended and not because the controller left the stone.
    controller->addStoneState(new DelayState(0.1));
    // Straight in front of the stone along z, so the point nearest the camera is the centre moved
    // by the radius along z alone.
    stage.camera().setTranslation(Vector(0, 5, 10));
    controller->evaluate(0.0, 0.1);
    quarn::objects::NodeRefPtr corona = controller->getCorona();
    ASSERT_NE(corona, nullptr);
    EXPECT_FALSE(corona->isHidden());
    EXPECT_EQ(corona->getParent(), stage.getParticleScene());
    Vector centre;
    const float r = stone->getNode()->getBoundingSphere(centre);
    expectNear(corona->getTranslation(), centre + Vector(0, 0, r), 1e-3f, "nearest the camera");
    controller->evaluate(0.1, 0.1);
    EXPECT_TRUE(corona->isHidden()) << "its state ended";
    // The stone holds the controller too, so both references must go before the controller does.
    // The test's own corona pointer keeps the node readable afterwards.
    controller = nullptr;
    world->removeEntity(stone.get());
    stone = nullptr;
    EXPECT_EQ(corona->getParent(), nullptr) << "gone with the controller";
}

class FragmentizeStoneContactHandlerTest : public quarn::pebblewick::test::StoneFixture
{
};

TEST_F(FragmentizeStoneContactHandlerTest, ADelayOfZeroBreaksTheStoneOnTheContactAfterTheFirst)
{
    RefPtr<Crystal> stone = addStone(Vector(0, 5, 0));
    RefPtr<TestEntity> floor = addBox(Vector(0, 0, 0), Entity::BO_STATIC);
    // The test's reference keeps the handler usable after the stone has dropped its handlers, as
    // happens at the end.
    RefPtr<FragmentizeStoneContactHandler> handler = new FragmentizeStoneContactHandler(stone.get(), 0.0f);
    stone->addContactHandler(handler.get());
    handler->handleContact(nullptr, {});
    // A negative time stands for no contact yet, so a contact with nobody must leave it so.
    EXPECT_LT(handler->getFirstContactTime(), 0.0) << "nobody to touch";
    step();
    handler->handleContact(floor.get(), {});
    EXPECT_EQ(handler->getFirstContactTime(), world->getFrameTime());
    EXPECT_EQ(stone->getWorldModel(), world) << "the first contact starts the clock";
    // Still the same frame, so 0 has passed since the first contact. The elapsed time must exceed
    // the delay, not just equal it; otherwise a delay of zero would break the stone here.
    handler->handleContact(floor.get(), {});
    EXPECT_EQ(stone->getWorldModel(), world) << "no time has passed";
    step();
    handler->handleContact(floor.get(), {});
    EXPECT_EQ(stone->getWorldModel(), nullptr);
    EXPECT_TRUE(stone->getContactHandlers().empty());
}

TEST_F(FragmentizeStoneContactHandlerTest, TheDelayComesFromTheSettings)
{
    settingsRegistry().setValue("game.performator.stoneContactFragmentionDelay", "0.5");
    RefPtr<Crystal> stone = addStone(Vector(0, 5, 0));
    // Without a second argument the delay is read from the settings during construction, so a
    // changed setting shows in the next handler built and not in one that exists.
    EXPECT_EQ(FragmentizeStoneContactHandler(stone.get()).getDelay(), 0.5f);
    settingsRegistry().setValue("game.performator.stoneContactFragmentionDelay", "");
    EXPECT_EQ(FragmentizeStoneContactHandler(stone.get()).getDelay(), 0.0f);
}

} // namespace
} // namespace quarn::pebblewick::test
