/*
 * Checks the strategy objects of the player's states on their own: where the cameras put eye,
 * look-at point and pivot, which device the input strategy reports, and how the animation strategy
 * weighs the aim poses. StrategyTest supplies an actor and a recording state, on which the camera
 * and animation strategies are built. The cameras are given their angles first and are read after
 * update(). The pose tests load a generated Cal3D model into the actor before they create the
 * strategy, then read weights and marks from the actor's animation controller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/pellix/animationstrategy.h"
#include "apps/pebblewick/pellix/inputstrategy.h"
#include "apps/pebblewick/pellix/lookcamerastrategy.h"
#include "apps/pebblewick/pellix/rotationcamerastrategy.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/mesh.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using pellix::strategies::AnimationStrategy;
using pellix::strategies::CameraStrategy;
using pellix::strategies::InputStrategy;
using pellix::strategies::LookCameraStrategy;
using pellix::strategies::RotationCameraStrategy;
using quarn::math::Quaternion;

constexpr float PI = 3.14159265f;

// The expected vector's w is not looked at; the actual one must be 1. That holds for directions
// passed in here too, although they are differences of points.
void expectNear(const Vector& actual, const Vector& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
    EXPECT_FLOAT_EQ(actual.w, 1.0f) << what << " is a point";
}

class StrategyTest : public PellixFixture
{
protected:
    void SetUp() override
    {
        PellixFixture::SetUp();
        actor = new TestActor;
        // This value turns up as the look camera's first yaw, so it is set before a strategy is
        // built; not being 0, it can be told from a plain default.
        actor->setResetRotation(0.75f);
        state = new RecordingPellixState(actor.get(), "walk", log);
    }
    void TearDown() override
    {
        // The state was given the actor as a raw pointer, so it goes first, and both go before the
        // base fixture is taken down.
        state = nullptr;
        actor = nullptr;
        PellixFixture::TearDown();
    }

    RefPtr<TestActor> actor;
    RefPtr<RecordingPellixState> state;
};

TEST_F(StrategyTest, LookCameraClampsPitchAndStartsAtTheResetHeading)
{
    RefPtr<LookCameraStrategy> look = new LookCameraStrategy(state.get());
    EXPECT_FLOAT_EQ(look->getYaw(), 0.75f);
    EXPECT_EQ(look->getMode(), 4);
    // The limit 1.2566371 is 0.4 pi, or 72 degrees either way. The pitch is cut off, not wrapped:
    // -7 plus a full turn would be about -0.72, inside the limit, yet -1.2566371 is kept.
    const struct
    {
        float asked;
        float kept;
    } pitches[] = {{0.5f, 0.5f}, {-1.0f, -1.0f}, {2.0f, 1.2566371f}, {-7.0f, -1.2566371f}};
    for (const auto& p : pitches) {
        look->setPitch(p.asked);
        EXPECT_FLOAT_EQ(look->getPitch(), p.kept) << p.asked;
    }
    look->setYaw(12.0f);
    EXPECT_FLOAT_EQ(look->getYaw(), 12.0f) << "yaw is not limited";

    // The clamped pitch turns the camera as far as the limit does.
    look->setPitch(5.0f);
    look->update(0.0, 0.0);
    // Kept as a copy, so that the second update() cannot change the value it is compared with.
    const Vector clamped = look->getEye();
    look->setPitch(1.2566371f);
    look->update(0.0, 0.0);
    expectNear(look->getEye(), clamped, "eye at the limit");
}

TEST_F(StrategyTest, CameraStrategiesPlaceTheBoom)
{
    struct Case
    {
        const char* what;
        float yaw;
        Vector lookAt;
        Vector eye;
    };
    // Yaw half a turn puts the camera in front; a quarter turn to one side.
    const Case lookCases[] = {
        {"behind", 0.0f, Vector(0.0f, 0.9f, 0.0f), Vector(0.0f, 1.4f, -5.0f)},
        {"half a turn", PI, Vector(0.0f, 0.9f, 0.0f), Vector(0.0f, 1.4f, 5.0f)},
    };
    for (const Case& c : lookCases) {
        SCOPED_TRACE(c.what);
        // A new strategy starts at the actor's reset heading of 0.75, so the yaw has to be set
        // even for the unturned case.
        RefPtr<LookCameraStrategy> look = new LookCameraStrategy(state.get());
        look->setYaw(c.yaw);
        look->setPitch(0.0f);
        look->update(0.0, 0.0);
        expectNear(look->getLookAt(), c.lookAt, "look-at");
        // Unturned, the eye is the look-at point (0, 0.9, 0) plus a boom of (0, 0.5, -5), which
        // gives (0, 1.4, -5).
        expectNear(look->getEye(), c.eye, "eye");
        expectNear(look->getPivot(), Vector(0.0f, 0.5f, 0.0f), "pivot");
        expectNear(look->getDirection(), c.lookAt - c.eye, "direction");
    }

    // A quarter turn swings the eye to the side; a pitch turns it about the
    // look-at point's own turn, so its distance from the player stays that
    // of the unturned target plus boom.
    RefPtr<LookCameraStrategy> look = new LookCameraStrategy(state.get());
    look->setYaw(PI / 2.0f);
    look->setPitch(0.0f);
    look->update(0.0, 0.0);
    EXPECT_NEAR(std::fabs(look->getEye().x), 5.0f, 1e-4f);
    EXPECT_NEAR(look->getEye().z, 0.0f, 1e-4f);
    look->setPitch(0.6f);
    look->update(0.0, 0.0);
    EXPECT_NEAR(look->getLookAt().length(), 0.9f, 1e-4f);
    // The look-at point in this sum is already turned while the boom is not. Turning the sum as a
    // whole gives the eye and keeps the length.
    EXPECT_NEAR(look->getEye().length(), (look->getLookAt() + Vector(0.0f, 0.5f, -5.0f)).length(), 1e-4f);
    // At a pitch of 0.6 the target moves 0.9 * sin 0.6, about 0.51, off the vertical; a target
    // left upright would give 0.
    EXPECT_GT(std::hypot(look->getLookAt().x, look->getLookAt().z), 0.4f) << "the pitch tips the target";

    const struct
    {
        const char* what;
        float yaw;
        Vector eye;
        Vector pivot;
        Vector direction;
    } rotationCases[] = {
        {"unturned", 0.0f, Vector(0.0f, 1.0f, -6.0f), Vector(0.0f, 0.5f, 0.0f), Vector(0.0f, -0.5f, 6.0f)},
        {"half a turn", PI, Vector(0.0f, 1.0f, 6.0f), Vector(0.0f, 0.5f, 0.0f), Vector(0.0f, -0.5f, -6.0f)},
    };
    for (const auto& c : rotationCases) {
        SCOPED_TRACE(c.what);
        RefPtr<RotationCameraStrategy> rotation = new RotationCameraStrategy(state.get());
        EXPECT_EQ(rotation->getMode(), 4);
        rotation->setYaw(c.yaw);
        rotation->update(0.0, 0.0);
        expectNear(rotation->getEye(), c.eye, "eye");
        expectNear(rotation->getPivot(), c.pivot, "pivot");
        // Here the direction ends at the pivot, not at a look-at point above it: (0, 0.5, 0) minus
        // (0, 1, -6) is (0, -0.5, 6).
        expectNear(rotation->getDirection(), c.direction, "direction");
    }
}

TEST_F(StrategyTest, InputStrategyFollowsTheDeviceLastUsed)
{
    RefPtr<InputStrategy> input = new InputStrategy;
    EXPECT_EQ(input->getDevice(), 0);
    // One strategy runs through the steps, so their order counts: from the second to the sixth
    // each has to switch away from the device before it, and the last has to keep what the forward
    // key set.
    const struct
    {
        const char* what;
        std::function<void(InputStrategy&)> call;
        int device;
    } steps[] = {
        {"stick forward", [](InputStrategy& s) { s.forwardAxis(0.5f); }, InputStrategy::DEVICE_PAD},
        {"mouse look", [](InputStrategy& s) { s.look(1.0f, 2.0f, 1.0f, false, false, false, 2); },
         InputStrategy::DEVICE_KEYBOARD},
        {"stick sideways", [](InputStrategy& s) { s.sideAxis(-0.3f); }, InputStrategy::DEVICE_PAD},
        {"side key", [](InputStrategy& s) { s.sideKey(1.0f); }, InputStrategy::DEVICE_KEYBOARD},
        {"right stick look", [](InputStrategy& s) { s.look(0.1f, 0.0f, 1.0f, true, false, false, 1); },
         InputStrategy::DEVICE_PAD},
        {"forward key", [](InputStrategy& s) { s.forwardKey(-1.0f); }, InputStrategy::DEVICE_KEYBOARD},
        {"tools and jumps leave it",
         [](InputStrategy& s) {
             s.pressTool(true, false, false);
             s.releaseTool(true, false, false);
             s.jumpPressed();
             s.jumpHeld();
             s.jumpReleased();
         },
         InputStrategy::DEVICE_KEYBOARD},
    };
    for (const auto& s : steps) {
        s.call(*input);
        EXPECT_EQ(input->getDevice(), s.device) << s.what;
    }
}

// A player-like actor whose model has the five aim poses.
class AimPoseTest : public StrategyTest
{
protected:
    // The base SetUp makes the actor, so it comes first. The model has to be registered before
    // loadScene() asks for it by name, and the controller found before the strategy is created.
    void SetUp() override
    {
        StrategyTest::SetUp();
        CharacterDescription d;
        d.bones = {{"root", -1, Vector(0.0f, 0.0f, 0.0f)}, {"arm", 0, Vector(0.0f, 1.0f, 0.0f)}};
        d.meshes = {"body"};
        d.animations = {"upellixaimup", "upellixaimleft", "upellixaimcenter", "upellixaimright",
                        "upellixaimdown"};
        quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d = Cal3DCharacterGenerator::controller(d);
        quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        mesh->addController(cal3d.get());
        quarn::objects::NodeRefPtr model = new quarn::objects::Node(mesh.get());
        RefPtr<NodeResource> resource = new NodeResource(model.get());
        quarn::assets::ResourceManager::instance().registerResource("aimer", resource.get());
        actor->loadScene("aimer");
        actor->findCal3DAnimationController();
        animation = dynamic_cast<ActorAnimationController*>(actor->getAnimationController());
        // The cast gives null for another kind of controller; a fatal failure in SetUp also keeps
        // the test body from running on it.
        ASSERT_NE(animation, nullptr);
        strategy = new AnimationStrategy(state.get());
    }
    void TearDown() override
    {
        strategy = nullptr;
        StrategyTest::TearDown();
    }

    // The weight asked for: Cal3D's mixer takes it on at its next update.
    float weight(const char* name)
    {
        // The qualified name calls the base class's getWeight() even where the animation's own
        // class overrides it.
        return animation->findAnimation(name).animation->quarn::animate::Animation::getWeight();
    }

    // The world direction that the blend sees as d in the player's frame.
    Vector worldDirectionFor(const Vector& d)
    {
        // The node's rotation is applied first, then AIM_POSE_TURN backwards, so the blend's own
        // turns cancel and a test can state its aim in the player's axes.
        const Quaternion node = actor->getNode()->rotationAbsolute();
        return Quaternion(Vector(0.0f, 1.0f, 0.0f), -AnimationStrategy::AIM_POSE_TURN).rotate(node.rotate(d));
    }

    ActorAnimationController* animation = nullptr;
    RefPtr<AnimationStrategy> strategy;
};

TEST_F(AimPoseTest, EachPoseWeighsByItsAngleToTheAim)
{
    struct Case
    {
        const char* what;
        float heading;
        Vector local;
        float up, left, centre, right, down;
    };
    const float r = std::sqrt(0.5f);
    // For the player +z is ahead, +y up, +x left and -x right. A pose weighs 1 at 0 degrees, 0.5
    // at 45 and 0 from 90 on: (-r, -r, 0) lies 45 degrees from right and from down but 90 from
    // ahead, so those two share the blend and the centre gets nothing. In the last case the
    // heading of 1.3 must not change the weights.
    const Case cases[] = {
        {"straight ahead", 0.0f, Vector(0.0f, 0.0f, 1.0f), 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        {"straight up", 0.0f, Vector(0.0f, 1.0f, 0.0f), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"half way up", 0.0f, Vector(0.0f, r, r), 0.5f, 0.0f, 0.5f, 0.0f, 0.0f},
        {"half way right and down", 0.0f, Vector(-r, -r, 0.0f), 0.0f, 0.0f, 0.0f, 0.5f, 0.5f},
        {"left of a turned player", 1.3f, Vector(1.0f, 0.0f, 0.0f), 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        actor->getNode()->setRotation(Quaternion(Vector(0.0f, 1.0f, 0.0f), c.heading));
        // Marks left from the case before would hide a blend that sets none.
        for (auto& slot : animation->getSlots())
            slot.marked = false;
        // The blend normalises: a long direction gives the same weights.
        strategy->blendAimPoses(worldDirectionFor(c.local) * 3.0f);
        EXPECT_NEAR(weight("upellixaimup"), c.up, 1e-3f);
        EXPECT_NEAR(weight("upellixaimleft"), c.left, 1e-3f);
        EXPECT_NEAR(weight("upellixaimcenter"), c.centre, 1e-3f);
        EXPECT_NEAR(weight("upellixaimright"), c.right, 1e-3f);
        EXPECT_NEAR(weight("upellixaimdown"), c.down, 1e-3f);
        // The mark is expected even where the weight is 0, since it is what keeps a pose from
        // fading.
        EXPECT_TRUE(animation->findAnimation("upellixaimdown").marked);
    }
}

// A zero aim has no angle to any pose: the weights stay as they were (and
// are kept from fading this frame) instead of becoming NaN.
TEST_F(AimPoseTest, AZeroAimLeavesTheWeightsAsTheyWere)
{
    // Half way up gives the up and centre poses 0.5 each, so a blend that cleared the weights
    // would be noticed too.
    strategy->blendAimPoses(worldDirectionFor(Vector(0.0f, std::sqrt(0.5f), std::sqrt(0.5f))));
    const char* const poses[] = {"upellixaimup", "upellixaimleft", "upellixaimcenter", "upellixaimright",
                                 "upellixaimdown"};
    std::vector<float> before;
    for (const char* pose : poses)
        before.push_back(weight(pose));
    for (auto& slot : animation->getSlots())
        slot.marked = false;
    strategy->blendAimPoses(Vector(0.0f, 0.0f, 0.0f));
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_FALSE(std::isnan(weight(poses[i]))) << poses[i];
        EXPECT_FLOAT_EQ(weight(poses[i]), before[i]) << poses[i];
        EXPECT_TRUE(animation->findAnimation(poses[i]).marked) << poses[i];
    }
}

// A model without one of the poses (reported when it is attached) still
// gets the others; the frame goes on.
TEST_F(StrategyTest, AModelLackingAnAimPoseBlendsTheOthers)
{
    // Built on StrategyTest, because the SetUp of AimPoseTest would load a model that has the down
    // pose.
    CharacterDescription d;
    d.bones = {{"root", -1, Vector(0.0f, 0.0f, 0.0f)}};
    d.meshes = {"body"};
    d.animations = {"upellixaimup", "upellixaimleft", "upellixaimcenter", "upellixaimright"};
    quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d = Cal3DCharacterGenerator::controller(d);
    quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
    mesh->addController(cal3d.get());
    quarn::objects::NodeRefPtr model = new quarn::objects::Node(mesh.get());
    RefPtr<NodeResource> resource = new NodeResource(model.get());
    // A name of its own keeps this model apart from the one registered as "aimer".
    quarn::assets::ResourceManager::instance().registerResource("aimerwithoutdown", resource.get());
    actor->loadScene("aimerwithoutdown");
    actor->findCal3DAnimationController();
    auto* animation = dynamic_cast<ActorAnimationController*>(actor->getAnimationController());
    ASSERT_NE(animation, nullptr);
    RefPtr<AnimationStrategy> strategy = new AnimationStrategy(state.get());
    const Quaternion node = actor->getNode()->rotationAbsolute();
    const Vector up = Quaternion(Vector(0.0f, 1.0f, 0.0f), -AnimationStrategy::AIM_POSE_TURN)
                          .rotate(node.rotate(Vector(0.0f, 1.0f, 0.0f)));
    // The missing pose must not stop the blend: up still gets its full weight, and the centre
    // pose, 90 degrees away, is still marked.
    EXPECT_NO_THROW(strategy->blendAimPoses(up));
    EXPECT_NEAR(animation->findAnimation("upellixaimup").animation->quarn::animate::Animation::getWeight(), 1.0f,
                1e-3f);
    EXPECT_TRUE(animation->findAnimation("upellixaimcenter").marked);
}

} // namespace
} // namespace quarn::pebblewick::test
