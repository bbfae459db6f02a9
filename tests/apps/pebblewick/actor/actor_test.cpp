// The actor on the world's test stage: the state switch, the state table,
// the character set-up, turning and stones falling on the actor.
#include "apps/pebblewick/actor/actor.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/objects/mesh.h"
#include "tests/apps/pebblewick/actor/actortestsupport.h"

namespace quarn::pebblewick::test {
namespace {

constexpr float PI = 3.14159265f;

using Log = std::vector<std::string>;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own, apart
// from StoneHitTest, which has the same base.
class ActorTest : public ActorFixture
{
};

TEST_F(ActorTest, SwitchProtocol)
{
    RefPtr<TestActor> actor = new TestActor;
    actor->setName("a");
    Log log;
    RefPtr<LoggingState> one = new LoggingState(actor.get(), "one", log);
    RefPtr<LoggingState> two = new LoggingState(actor.get(), "two", log);
    // The false argument makes this state refuse to be entered, which the fourth case below
    // depends on.
    RefPtr<LoggingState> refusing = new LoggingState(actor.get(), "refusing", log, false);

    // One switch and what must follow from it: current is expected both as the return value of
    // switchState and from getCurrentState, and calls is the exact sequence of state callbacks.
    struct Case
    {
        const char* what;
        ActorState* target;
        ActorState* current;
        Log calls;
    };
    // The order matters, since all cases run on one actor and each starts in the state the
    // previous one left. After the third case the actor is in two; the refused switch keeps it
    // there without a callback, so the null case that follows has to log "leave two".
    const Case cases[] = {
        {"first state", one.get(), one.get(), {"enter one", "entered one of a"}},
        {"same state: nothing", one.get(), one.get(), {}},
        {"other state", two.get(), two.get(), {"leave one", "enter two", "entered two of a"}},
        {"refused: old state stays, not left", refusing.get(), two.get(), {}},
        {"null: leaves, no state", nullptr, nullptr, {"leave two"}},
        {"null again: nothing", nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the log holds the callbacks of one switch only.
        log.clear();
        EXPECT_EQ(actor->switchState(c.target), c.current) << c.what;
        EXPECT_EQ(actor->getCurrentState(), c.current) << c.what;
        EXPECT_EQ(log, c.calls) << c.what;
    }
}

TEST_F(ActorTest, StateTableIndices)
{
    RefPtr<TestActor> actor = new TestActor;
    Log log;
    RefPtr<LoggingState> five = new LoggingState(actor.get(), "five", log);

    // Storing at index 5 of an empty table makes it grow to 6 entries, with 0 to 4 left null.
    actor->createState(5, five.get());
    ASSERT_EQ(actor->getStateCount(), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(actor->getState(i), nullptr) << i;
    EXPECT_EQ(actor->getState(5), five.get());

    // An empty entry and indices outside the table change nothing.
    for (int index : {3, -1, 6, 1 << 30}) {
        EXPECT_EQ(actor->switchStateByFlag(index), nullptr) << index;
        EXPECT_EQ(actor->getState(index), nullptr) << index;
        // Entry 3 and the current state are both null at this point, so what stateIs gives for
        // that pair is not pinned down here. An empty entry is checked below, once a state is
        // current.
        if (index != 3) {
            EXPECT_FALSE(actor->stateIs(index)) << index;
        }
    }
    // None of the failed switches above may have entered or left the state.
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(actor->switchStateByFlag(5), five.get());
    EXPECT_TRUE(actor->stateIs(5));
    EXPECT_FALSE(actor->stateIs(4)) << "an empty entry is not the current state";

    // Indices a script could pass to exhaust memory are refused.
    for (int index : {-1, 64, 1 << 30, static_cast<int>(0x80000000u)}) {
        actor->createState(index, five.get());
        EXPECT_EQ(actor->getStateCount(), 6u) << index;
    }
    // 63 is accepted where 64 was refused above, so the table holds at most 64 entries. The state
    // now sits at both 5 and 63.
    actor->createState(63, five.get());
    EXPECT_EQ(actor->getStateCount(), 64u);

    // Removal closes the gap instead of leaving a null: entry 5 goes, the later ones move down by
    // one, and the state stored at 63 is found at 62. Indices kept by a caller are therefore stale
    // after a removal.
    actor->removeState(five.get());
    EXPECT_EQ(actor->getStateCount(), 63u);
    EXPECT_EQ(actor->getState(62), five.get()) << "only the first entry holding the state goes";

    // The state is still current although one of its entries is gone, so clearStates has to leave
    // it, and exactly once. Clearing the log first drops the earlier entry calls.
    log.clear();
    actor->clearStates();
    EXPECT_EQ(log, Log{"leave five"});
    EXPECT_EQ(actor->getCurrentState(), nullptr);
    EXPECT_EQ(actor->getStateCount(), 0u);
}

// A state that removes its actor while being entered (a creature dying)
// drops the last references to the actor and to both states mid-switch.
TEST_F(ActorTest, SwitchSurvivesStateDroppingItsActor)
{
    // Declared before the actor, so that it outlives the states that write to it.
    Log log;
    RefPtr<TestActor> actor = new TestActor;
    actor->setName("dying");
    actor->createState(0, new LoggingState(actor.get(), "alive", log));
    auto* death = new LoggingState(actor.get(), "death", log);
    actor->createState(1, death);
    actor->switchStateByFlag(0);

    // The callback below sets the smart pointer to null in the middle of the switch, so the call
    // has to go through a plain pointer taken beforehand. It may not be used once
    // switchStateByFlag has returned.
    TestActor* raw = actor.get();
    death->onEnter = [&] {
        raw->clearStates();
        actor = nullptr;
    };
    raw->switchStateByFlag(1);
    EXPECT_EQ(actor, nullptr);
    EXPECT_EQ(log.back(), "entered death of dying") << "the actor lives until the switch returns";
}

TEST_F(ActorTest, SetupScalesAndCentresTheModel)
{
    addFloor();
    // The model is 4 high and the character 2, which gives the scale 2 / 4 = 0.5 checked below.
    RefPtr<TestActor> actor = addActor("models.tall", 4.0f, 1.0f, Vector(3.0f, 1.0f, 7.0f), 2.0f, 0.5f);
    quarn::objects::Node* scene = actor->getScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene, quarn::assets::ResourceManager::instance().getResourceAs<quarn::objects::Node>("models.tall"))
        << "each actor has its own copy";
    EXPECT_FLOAT_EQ(scene->getScale().y, 0.5f);
    Vector minimum, maximum;
    scene->getBoundingBox(minimum, maximum);
    // The box is measured from the actor's node: whatever offset the model came with, the scaled
    // copy must reach from 1 below the node to 1 above it, half the character's height each way.
    const Vector& at = actor->getNode()->getTranslation();
    EXPECT_NEAR(minimum.y - at.y, -1.0f, 1e-4f);
    EXPECT_NEAR(maximum.y - at.y, 1.0f, 1e-4f);

    ActorCharacterController* character = actor->getCharacterController();
    ASSERT_NE(character, nullptr);
    EXPECT_FLOAT_EQ(character->getCharacterHeight(), 2.0f);
    EXPECT_FLOAT_EQ(character->getCharacterWidth(), 0.5f);
    EXPECT_NEAR(character->getPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(character->getPosition().z, 7.0f, 1e-5f);
    ASSERT_NE(actor->getBody(), nullptr);
    EXPECT_EQ(actor->getBody(), character->getBody());
    EXPECT_FLOAT_EQ(actor->getBody()->getMass(), 50.0f);
    // The damping is not read through the engine's body interface but from Bullet's rigid body,
    // hence the cast to the Bullet implementation.
    auto* bullet = dynamic_cast<quarn::bullet::BulletBody*>(actor->getBody());
    ASSERT_TRUE(bullet && bullet->rigidBody());
    // Bullet scales a velocity by (1 - damping) to the power of the time step, so a damping of 1
    // takes away all the speed a body has left over.
    EXPECT_FLOAT_EQ(bullet->rigidBody()->getLinearDamping(), 1.0f);
    EXPECT_FLOAT_EQ(bullet->rigidBody()->getAngularDamping(), 1.0f);
    EXPECT_EQ(actor->getNode()->getControllers().size(), 1u);
}

TEST_F(ActorTest, SetupOnAModelWithoutHeightKeepsScaleOne)
{
    // With a model height of 0 the usual ratio would be 2 / 0, an infinite scale that would spoil
    // every transform below the node. The scale has to stay 1 instead.
    RefPtr<TestActor> actor = addActor("models.flat", 0.0f, 0.0f, Vector(0.0f, 1.0f, 0.0f), 2.0f, 0.5f);
    ASSERT_NE(actor->getScene(), nullptr);
    const Vector& scale = actor->getScene()->getScale();
    EXPECT_TRUE(std::isfinite(scale.y));
    EXPECT_FLOAT_EQ(scale.y, 1.0f);
}

TEST_F(ActorTest, CopyTakesItsResetPoseFromTheSource)
{
    addFloor();
    RefPtr<TestActor> actor = addActor("models.copied", 2.0f, 0.0f, Vector(3.0f, 0.0f, 7.0f));
    // The source's present pose and its reset pose are made to differ, so that the checks can tell
    // them apart: the copy must take (3, 0, 7) and 1.2 from where the source is now, not (-5, -5,
    // -5) and -2 from its reset values.
    actor->getCharacterController()->setCurrentRotation(1.2f);
    actor->setResetPosition(Vector(-5.0f, -5.0f, -5.0f));
    actor->setResetRotation(-2.0f);
    RefPtr<Actor> copy = static_cast<Actor*>(actor->clone());
    EXPECT_NEAR(copy->getResetPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(copy->getResetPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(copy->getResetPosition().z, 7.0f, 1e-5f);
    EXPECT_FLOAT_EQ(copy->getResetPosition().w, 1.0f);
    EXPECT_FLOAT_EQ(copy->getResetRotation(), 1.2f);
    // The clone gets neither a character controller nor any states from its source.
    EXPECT_EQ(copy->getCharacterController(), nullptr);
    EXPECT_EQ(copy->getStateCount(), 0u);
}

TEST_F(ActorTest, TurnTowardsHasADeadBand)
{
    RefPtr<TestActor> actor = addActor("models.turning", 2.0f, 0.0f, Vector(0.0f, 1.0f, 0.0f));
    ActorCharacterController* character = actor->getCharacterController();
    character->setCurrentRotation(0.0f);

    // Headings are angles from +Z, positive towards -X.
    auto towards = [](float degrees) {
        // For example 0 degrees gives (0, 0, 1) and 90 degrees gives (-1, 0, 0).
        const float a = degrees * PI / 180.0f;
        return Vector(-std::sin(a), 0.0f, std::cos(a));
    };
    struct Case
    {
        const char* what;
        Vector direction;
        float rotation;
    };
    // The cases build on each other. From heading 0, 10 degrees falls inside the dead band and 30
    // outside it; -30 is then 60 degrees away from the heading reached. The last two directions
    // have no usable angle, so the heading stays at the -30 degrees left by the case before.
    const Case cases[] = {
        {"10 degrees: stays", towards(10.0f), 0.0f},
        {"30 degrees: turns", towards(30.0f), 30.0f * PI / 180.0f},
        {"-30 degrees: turns the other way", towards(-30.0f), -30.0f * PI / 180.0f},
        {"too short a direction: ignored", Vector(1e-6f, 0.0f, 0.0f), -30.0f * PI / 180.0f},
        {"zero direction: ignored", Vector(0.0f, 0.0f, 0.0f), -30.0f * PI / 180.0f},
    };
    for (const Case& c : cases) {
        // Wipes the node's rotation but not the character's heading, so the ignored directions
        // also show that the node is written again from the unchanged heading.
        actor->getNode()->setRotationXYZW(0.0f, 0.0f, 0.0f, 1.0f);
        actor->turnTowards(c.direction);
        EXPECT_NEAR(character->getCurrentRotation(), c.rotation, 1e-4f) << c.what;
        const quarn::math::Quaternion expected(character->getRotationAxis(), c.rotation);
        const quarn::math::Quaternion& r = actor->getNode()->getRotation();
        EXPECT_TRUE(std::isfinite(r.w)) << c.what;
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1 rather than the components one by one.
        EXPECT_NEAR(std::fabs(r.x * expected.x + r.y * expected.y + r.z * expected.z + r.w * expected.w), 1.0f, 1e-4f)
            << c.what << ": the node's rotation is rewritten in every case";
    }
}

} // namespace
} // namespace quarn::pebblewick::test

namespace quarn::pebblewick::test {
namespace {

// A crystal touching the actor, driven at a fixed velocity: the physics
// step first, then the velocity is set again before the world takes its
// snapshots, so that the snapshot a step earlier holds exactly that velocity.
class StoneHitTest : public ActorFixture
{
protected:
    // Puts a stone at the offset from the actor's centre, gives it the velocity and returns what
    // checkCrystalContacts makes of the contact. It adds a floor, an actor and a stone on every
    // call, so it needs a fresh stage each time.
    int hitBy(const Vector& offset, const Vector& velocity, float mass)
    {
        addFloor();
        RefPtr<TestActor> actor = addActor("models.hit", 1.3f, 0.0f, Vector(0.0f, 0.66f, 0.0f));
        RefPtr<Crystal> crystal = addCrystal(Vector(0.0f, 0.66f, 0.0f) + offset, mass, Entity::BO_DYNAMIC, 0.25f);
        crystal->getBody()->setMass(mass);
        // Must come before the check below, which depends on the snapshots this leaves behind.
        driveStone(*crystal, velocity);
        return actor->checkCrystalContacts(0.5f);
    }
};

TEST_F(StoneHitTest, Cases)
{
    // The capsule's top is 0.65 above its centre; the stone's half size 0.25.
    const Vector top(0.0f, 0.65f + 0.25f - 0.02f, 0.0f);
    // Like the offset above, which comes to 0.88, this one is 0.02 short of just touching: 0.48 to
    // the side. The small overlap makes sure that there is a contact to judge.
    const Vector side(0.25f + 0.25f - 0.02f, 0.0f, 0.0f);
    struct Case
    {
        const char* what;
        Vector offset;
        Vector velocity;
        float mass;
        int expected;
    };
    // The first two differ in mass alone, 200 against 100, and give 2 and 1. The third falls at
    // only 0.5 m/s, slower than the fourth, yet counts: its whole speed is about 1.12 m/s, so the
    // downward part alone does not decide. The last has the speed and mass of the first and fails
    // on its position only.
    const Case cases[] = {
        {"heavy stone falling at 2 m/s", top, Vector(0.0f, -2.0f, 0.0f), 200.0f, 2},
        {"light stone falling at 2 m/s", top, Vector(0.0f, -2.0f, 0.0f), 100.0f, 1},
        {"stone moving at (1, -0.5, 0)", top, Vector(1.0f, -0.5f, 0.0f), 200.0f, 1},
        {"stone falling at 0.6 m/s: too slow", top, Vector(0.0f, -0.6f, 0.0f), 200.0f, 0},
        {"stone at the side", side, Vector(0.0f, -2.0f, 0.0f), 200.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already called SetUp once and will call TearDown at the end, so
        // tearing down first keeps the pairs balanced. Without the new stage the bodies of earlier
        // cases would still be there to touch.
        TearDown();
        SetUp();
        EXPECT_EQ(hitBy(c.offset, c.velocity, c.mass), c.expected);
    }
}

} // namespace
} // namespace quarn::pebblewick::test

namespace quarn::pebblewick::test {
namespace {

// Two actors of one model skin their own vertices: every node and visual
// is copied and a mesh gets a vertex buffer of its own.
TEST_F(ActorTest, EachActorCopiesTheModelsGeometry)
{
    RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
    // The model's mesh gets a real vertex buffer, so that there is one for the actors to copy and
    // for the checks to compare with.
    mesh->setVertexBuffer(quarn::bullet::test::boxMesh(0.5f, 0.5f, 0.5f)->getVertexBuffer());
    ASSERT_NE(mesh->getVertexBuffer(), nullptr);
    quarn::objects::NodeRefPtr model = new quarn::objects::Node;
    quarn::objects::NodeRefPtr part = new quarn::objects::Node(mesh.get());
    part->setName("part");
    model->addChild(part.get());
    RefPtr<NodeResource> resource = new NodeResource(model.get());
    quarn::assets::ResourceManager::instance().registerResource("models.shared", resource.get());

    // No character is set up here: loadScene alone has to do the copying.
    RefPtr<TestActor> first = new TestActor;
    RefPtr<TestActor> second = new TestActor;
    first->loadScene("models.shared");
    second->loadScene("models.shared");
    for (TestActor* actor : {first.get(), second.get()}) {
        ASSERT_NE(actor->getScene(), nullptr);
        EXPECT_EQ(actor->getNode()->getName(), "models.shared");
        EXPECT_EQ(actor->getScene()->getParent(), actor->getNode());
        EXPECT_EQ(actor->getScene()->getShadowMode(), quarn::objects::Node::SHADOW_CASTER);
        EXPECT_EQ(actor->getNode()->getShadowMode(), quarn::objects::Node::SHADOW_CASTER);
        ASSERT_EQ(actor->getScene()->getChildren().size(), 1u);
    }
    quarn::objects::Visual* a = first->getScene()->getChildren()[0]->getVisual();
    quarn::objects::Visual* b = second->getScene()->getChildren()[0]->getVisual();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, mesh.get());
    EXPECT_NE(a, b);
    // Checked before the comparisons below, because a missing buffer would also differ from the
    // model's and let them pass.
    ASSERT_TRUE(a->getVertexBuffer() && b->getVertexBuffer());
    EXPECT_NE(a->getVertexBuffer(), mesh->getVertexBuffer());
    EXPECT_NE(a->getVertexBuffer(), b->getVertexBuffer());
    EXPECT_EQ(model->getChildren().size(), 1u) << "the model keeps its own tree";

    // An unknown resource name leaves the actor without a scene.
    RefPtr<TestActor> missing = new TestActor;
    missing->loadScene("models.none");
    EXPECT_EQ(missing->getScene(), nullptr);
}

} // namespace
} // namespace quarn::pebblewick::test

namespace quarn::pebblewick::test {
namespace {

// Counts its runs in the caller's variable, held by reference, which must stay valid for as long
// as the task can run.
class CountingTask : public BaseTask
{
public:
    explicit CountingTask(int& runs) : m_runs(runs) {}
    void run() override { ++m_runs; }

private:
    int& m_runs;
};

// In the world the actor runs its own tasks on the level's clock; leaving
// it leaves the state and gives back the character's body.
TEST_F(ActorTest, WorldLifecycle)
{
    addFloor();
    // Taken after the floor and before the actor, so the character's body is the one extra, and
    // the same number must come back once the actor is removed.
    const std::size_t bodies = stage.space().getBodies().size();
    RefPtr<TestActor> actor = addActor("models.lifecycle", 1.3f, 0.0f, Vector(0.0f, 0.66f, 0.0f));
    actor->findCal3DAnimationController();
    ASSERT_NE(actor->getScheduler(), nullptr);
    EXPECT_EQ(actor->getNode()->getParent(), &stage.root());
    EXPECT_EQ(stage.space().getBodies().size(), bodies + 1);

    int runs = 0;
    // Two world steps stay short of the 0.05 s delay and four reach it, so the task is seen first
    // waiting and then run, once.
    actor->getScheduler()->addTask(new CountingTask(runs), 0.05);
    step(2);
    EXPECT_EQ(runs, 0);
    step(2);
    EXPECT_EQ(runs, 1);
    EXPECT_GT(actor->getCurrentBodyState().time, 0.0) << "the snapshots follow the world's steps";

    Log log;
    actor->createState(2, new LoggingState(actor.get(), "walk", log));
    actor->switchStateByFlag(2);
    log.clear();
    // The test's own reference keeps the actor alive past its removal, so that what it has let go
    // of can still be inspected.
    world->removeEntity(actor.get());
    EXPECT_EQ(log, Log{"leave walk"});
    EXPECT_EQ(actor->getCurrentState(), nullptr);
    EXPECT_EQ(actor->getStateCount(), 0u);
    EXPECT_EQ(actor->getCharacterController(), nullptr);
    EXPECT_EQ(actor->getEffectController(), nullptr);
    EXPECT_EQ(actor->getNode()->getParent(), nullptr);
    EXPECT_EQ(stage.space().getBodies().size(), bodies);
    EXPECT_NE(actor->getScheduler(), nullptr) << "the scheduler stays until the actor goes";
}

} // namespace
} // namespace quarn::pebblewick::test

namespace quarn::pebblewick::test {
namespace {

// Skinning is switched off while the actor is out of the camera's view.
TEST_F(ActorTest, MeshUpdatesOnlyInView)
{
    RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
    mesh->setVertexBuffer(quarn::bullet::test::boxMesh(0.5f, 0.65f, 0.5f)->getVertexBuffer());
    // The mesh sits on the model's top node, so the scene's own visual is the one that takes the
    // controller below.
    quarn::objects::NodeRefPtr model = new quarn::objects::Node(mesh.get());
    RefPtr<NodeResource> resource = new NodeResource(model.get());
    quarn::assets::ResourceManager::instance().registerResource("models.seen", resource.get());

    stage.camera().setTranslationXYZ(0.0f, 0.0f, 0.0f);
    // The camera stands at the origin and looks along -Z, which is what makes the positions below
    // lie in front, behind or to the side.
    stage.camera().lookAt(Vector(0.0f, 0.0f, -10.0f), Vector(0.0f, 1.0f, 0.0f));
    RefPtr<TestActor> actor = new TestActor;
    actor->loadScene("models.seen");
    stage.root().addChild(actor->getNode());
    // There is no Cal3D model behind this controller; only its mesh update flag is of interest
    // here.
    RefPtr<quarn::cal3d::Cal3DAnimationController> cal3d = new quarn::cal3d::Cal3DAnimationController(nullptr);
    actor->getScene()->getVisual()->addController(cal3d.get());
    // Has to follow addController, since it looks for the controller attached to the actor's
    // model.
    actor->findCal3DAnimationController();
    ASSERT_EQ(actor->getCal3DAnimationController(), cal3d.get());

    struct Case
    {
        const char* what;
        Vector at;
        bool update;
    };
    // The last position is as deep as the first but 500 to the side, about 89 degrees off the view
    // axis. Starting in view and then leaving it shows the flag being switched off again.
    const Case cases[] = {
        {"in front", Vector(0.0f, 0.0f, -10.0f), true},
        {"behind", Vector(0.0f, 0.0f, 10.0f), false},
        {"far to the side", Vector(500.0f, 0.0f, -10.0f), false},
    };
    for (const Case& c : cases) {
        actor->getNode()->setTranslation(c.at);
        actor->updateMeshVisibility();
        EXPECT_EQ(cal3d->getMeshUpdate(), c.update) << c.what;
    }
    // The node was hung on the stage's root by hand, not through the world, so it is taken off by
    // hand too.
    stage.root().removeChild(actor->getNode());
}

} // namespace
} // namespace quarn::pebblewick::test
