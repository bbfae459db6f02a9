/*
 * Runs a CameraController against a simulated stage and checks where the camera ends up. The
 * fixture builds a world, a player with states and a controller hung on the stage's camera; tests
 * then edit the boom held by the player's walk state and step time with frames(). Each step
 * simulates physics, updates the world and then the camera, so the controller sees entities as
 * they stand after that step. Results are read back from the camera, the controller's offset and
 * spring velocity, the fade pass and the console read-out. Position checks mostly run 600 frames
 * first, because the camera follows the boom through a spring.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/pellix/controllers/cameracontroller.h"
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/framework/console.h"
#include "quarn/render/renderpass.h"
#include "quarn/visuals/text.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/apps/pebblewick/pellix/controllers/playerinputsupport.h"

namespace quarn::pebblewick::pellix::test {
namespace {

using controllers::CameraController;
using controllers::CameraControllerRefPtr;
using quarn::pebblewick::test::TestEntity;

// The world's test stage with a fade pass and an on-screen console.
class CameraStage : public quarn::pebblewick::test::TestStage
{
public:
    // The constructor body runs after the member initialisers, so fade already holds its pass here
    // although it is declared after passes.
    CameraStage() { passes.registerRenderPass(renderer::RenderPassManager::RP_FADE, fade.get()); }
    renderer::RenderPassManager* getRenderPasses() override { return &passes; }
    quarn::framework::Console* getConsole() override { return console.get(); }
    unsigned getConsoleFlags() override { return consoleFlags; }

    renderer::RenderPassManager passes;
    quarn::render::RenderPassRefPtr fade{new quarn::render::RenderPass};
    // Stays null except in the read-out test, so the other tests also run the controller on a
    // stage without a console.
    quarn::framework::ConsoleRefPtr console;
    unsigned consoleFlags = 0;
};

// A controller that counts its evaluations.
class CountingController : public quarn::core::Controller
{
public:
    void evaluate(double, double) override { ++evaluations; }
    // The copy starts again at zero evaluations; the count is not carried over.
    quarn::core::Controller* clone() const override { return new CountingController; }
    int evaluations = 0;
};

// Looks at x, y and z only; w is not examined.
bool isFinite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The player stands at the origin; the boom runs from a pivot 1 up to an
// eye 5 behind, looking ahead of the player.
class CameraControllerTest : public ::testing::Test
{
protected:
    // A step is a sixtieth of a second, so 600 frames make 10 seconds and 180 frames make 3.
    static constexpr double STEP = 1.0 / 60.0;

    // The order matters: the world is built on the stage's space, the controller takes the player,
    // and boom() reaches into a state that exists only after createTestStates(). The last line
    // sets full zoom and a target at eye height, so the view starts level along z.
    void SetUp() override
    {
        world = new WorldModel(&stage.space());
        stage.setWorld(world);
        player = new TestPellix;
        player->setNode(new quarn::objects::Node);
        player->createTestStates();
        controller = new CameraController(player.get());
        stage.camera().addController(controller.get());
        boom().set(PIVOT, EYE, 1.0f, Vector(0.0f, 1.0f, 5.0f, 1.0f));
    }
    // Undoes SetUp from the controller backwards. The camera lets go of the controller before the
    // fixture drops its reference, and the world, a plain pointer owned by the fixture, is deleted
    // while the stage and its space still exist.
    void TearDown() override
    {
        stage.camera().removeController(controller.get());
        controller = nullptr;
        player->clearStates();
        player = nullptr;
        delete world;
        stage.setWorld(nullptr);
    }

    // The reference points into the walk state, so it holds only between createTestStates() and
    // clearStates().
    FixedCameraStrategy& boom() { return *player->testState(TestPellix::WALK)->camera; }

    // Time carries on across calls, so a test may mix frames(1) and frames(600) without the clock
    // jumping back. The stage's clock is set before anything is stepped, and the camera comes
    // last.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            time += STEP;
            stage.time() = time;
            stage.space().simulate(time, STEP);
            world->update(time, STEP);
            stage.camera().update(time, STEP);
        }
    }

    Vector cameraAt() { return stage.camera().translationAbsolute(); }

    // Puts a static box with half extent 0.5 on the boom's own line, at x 0 and height 1. For z =
    // -3 it fills -3.5 to -2.5. The caller keeps the reference in order to take the wall out
    // again.
    RefPtr<TestEntity> addWall(float z)
    {
        RefPtr<TestEntity> wall = new TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_STATIC);
        wall->setNode(quarn::pebblewick::test::boxNode(Vector(0.0f, 1.0f, z), 0.5f, "wall").get());
        world->addEntity(wall.get());
        return wall;
    }

    const Vector PIVOT{0.0f, 1.0f, 0.0f, 1.0f};
    const Vector EYE{0.0f, 1.0f, -5.0f, 1.0f};
    CameraStage stage;
    // Takes the address of stage, so it has to be declared after it.
    quarn::pebblewick::test::TestStageControl control{&stage};
    WorldModel* world = nullptr;
    RefPtr<TestPellix> player;
    CameraControllerRefPtr controller;
    double time = 0.0;
};

TEST_F(CameraControllerTest, TheCameraSettlesOnTheBoomAtTheClampedZoom)
{
    struct Case
    {
        float zoom;
        float z;
    };
    for (const Case& c : {Case{1.0f, -5.0f}, Case{0.5f, -2.5f}, Case{0.0f, 0.0f}, Case{1.5f, -5.0f}, Case{-1.0f, 0.0f}}) {
        boom().set(PIVOT, EYE, c.zoom, Vector(0.0f, 1.0f, 5.0f, 1.0f));
        frames(600);
        EXPECT_NEAR(cameraAt().z, c.z, 0.01f) << "zoom " << c.zoom;
        EXPECT_NEAR(cameraAt().y, 1.0f, 1e-4f);
        // The offset can be compared with the same number as the camera's position because the
        // player stands at the origin.
        EXPECT_NEAR(controller->getCameraOffset().z, c.z, 0.01f);
    }
}

TEST_F(CameraControllerTest, TheSpringGlidesWithoutOvershooting)
{
    // Puts the offset at full boom length without gliding, so the run starts at exactly -5 before
    // the zoom target drops to 0.
    controller->applyZoom();
    boom().setZoom(0.0f);
    float previous = -5.0f;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        EXPECT_GE(cameraAt().z, previous - 1e-5f) << "frame " << i;
        EXPECT_LE(cameraAt().z, 1e-4f) << "critically damped: it never passes the pivot";
        previous = cameraAt().z;
    }
    // After 3 seconds at least 99 percent of the 5 units are covered.
    EXPECT_GT(previous, -0.05f);
    // The distance covered stays under 5, which means the camera is still short of the pivot.
    EXPECT_LT(cameraAt().z - (-5.0f), 5.0f);
}

// Shortening and lengthening behave differently: a blocked boom is cut within one frame so the
// wall does not hide the player, while a freed boom grows back through the spring.
TEST_F(CameraControllerTest, AWallShortensTheBoomAtOnceAndTheCameraGlidesBack)
{
    frames(600);
    ASSERT_NEAR(cameraAt().z, -5.0f, 0.01f);
    RefPtr<TestEntity> wall = addWall(-3.0f);
    frames(1);
    // The wall's near face is at -2.5, the sight sphere's radius 0.1.
    EXPECT_NEAR(cameraAt().z, -2.4f, 0.05f) << "in front of the wall in one frame";
    frames(30);
    EXPECT_NEAR(cameraAt().z, -2.4f, 0.05f);

    world->removeEntity(wall.get());
    frames(1);
    // From about -2.4 the first free frame may move the camera out by some 0.2 at most; a jump to
    // the full boom would give -5.
    EXPECT_GT(cameraAt().z, -2.6f) << "no jump back out";
    frames(600);
    EXPECT_NEAR(cameraAt().z, -5.0f, 0.01f);
}

TEST_F(CameraControllerTest, WhatComesCloserThanTheNearPlaneGetsThePlaneInsideTheSightSphereUntilItGoes)
{
    quarn::objects::Camera& lens = stage.camera();
    // The 16 to 9 shape returns in the corner formula below, so the two must be changed together.
    lens.setWidth(16.0f);
    lens.setHeight(9.0f);
    frames(600);
    ASSERT_NEAR(cameraAt().z, -5.0f, 0.01f);
    EXPECT_FLOAT_EQ(lens.getNearPlane(), 1.0f) << "nothing near: the camera keeps its own plane";

    // A rock half a metre before the camera and beside the boom: the line
    // of sight passes it, the near plane at 1 would cut it away.
    RefPtr<TestEntity> rock = new TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_STATIC);
    // The box spans x 0.35 to 0.85 and z -4.75 to -4.25. A sphere of radius 0.1 moving along x 0
    // misses it, yet seen from the eye at -5 it lies 0.25 to 0.75 deep, wholly in front of a near
    // plane at 1.
    rock->setNode(quarn::pebblewick::test::boxNode(Vector(0.6f, 1.0f, -4.5f), 0.25f, "rock").get());
    world->addEntity(rock.get());
    frames(1);
    EXPECT_NEAR(cameraAt().z, -5.0f, 0.01f) << "the boom stays clear";
    // The near rectangle's corners lie farthest from the eye.
    const float slope = std::tan(lens.getFov() * 0.5f);
    // For a plane at distance n the corner is n ahead, n * slope up and n * slope * 16/9 sideways,
    // and the square root adds up the three. The field of view is taken as the vertical angle.
    const float corner = lens.getNearPlane() * std::sqrt(1.0f + slope * slope * (1.0f + 16.0f * 16.0f / 81.0f));
    EXPECT_NEAR(corner, CameraController::SIGHT_RADIUS, 1e-4f) << "within the sight sphere, as far out as it goes";

    world->removeEntity(rock.get());
    frames(1);
    EXPECT_FLOAT_EQ(lens.getNearPlane(), 1.0f) << "the camera's own plane again, and its depth precision";
    // A plane someone else gives the camera becomes its own.
    lens.setNearPlane(0.5f);
    // The plane is not being overridden at this moment, so the controller has to adopt 0.5 rather
    // than put its remembered 1 back.
    frames(1);
    EXPECT_FLOAT_EQ(lens.getNearPlane(), 0.5f);
}

TEST_F(CameraControllerTest, ThePlayersOwnBodyNeverBlocksTheView)
{
    // Without gravity the capsule does not fall during the 600 frames.
    stage.space().setGravity(Vector(0.0f, 0.0f, 0.0f, 0.0f));
    player->createCharacterController(&stage.space(), 1.0f, 3.0f);
    player->getCharacterController()->attach(&stage.space(), Vector(0.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(player->getCharacterController()->getBody(), nullptr);
    // A boom from in front of the player through its capsule to behind it.
    boom().set(Vector(0.0f, 1.0f, 2.0f, 1.0f), EYE, 1.0f, Vector(0.0f, 1.0f, 5.0f, 1.0f));
    frames(600);
    // The position is read back instead of assumed, since the simulation moves the body; the eye
    // is expected 5 behind wherever it stands.
    const Vector p = player->getCharacterController()->getPosition();
    EXPECT_NEAR(cameraAt().z, p.z - 5.0f, 0.02f);
    // The body leaves the space here, while both the space and the player still exist.
    player->getCharacterController()->detach(&stage.space());
}

// applyZoom() skips both the clamp and the spring: zoom 2 on a boom of 5 gives -10 without a frame
// being run. It also brings the strategy up to date itself, once.
TEST_F(CameraControllerTest, ApplyZoomPlacesTheOffsetUnclampedAtOnce)
{
    boom().set(PIVOT, EYE, 2.0f, Vector(0.0f, 1.0f, 5.0f, 1.0f));
    controller->applyZoom();
    const Vector offset = controller->getCameraOffset();
    EXPECT_FLOAT_EQ(offset.z, -10.0f);
    EXPECT_FLOAT_EQ(offset.y, 1.0f);
    EXPECT_FLOAT_EQ(offset.w, 1.0f);
    EXPECT_EQ(boom().updates, 1);
}

// Each case leaves a direction that cannot be normalised or an orientation that is not defined.
// The controller must then keep position, rotation and offset, since one NaN in the spring would
// carry on into later frames.
TEST_F(CameraControllerTest, DegenerateBoomsAndViewsKeepTheLastCamera)
{
    frames(600);
    const Vector position = cameraAt();
    const quarn::math::Quaternion rotation = stage.camera().getRotation();
    const Vector offset = controller->getCameraOffset();

    struct Case
    {
        const char* what;
        Vector pivot, eye, lookAt, direction;
        int mode;
    };
    // The first case puts the eye on the pivot, the second has a direction of length 0, and the
    // third looks from (0, 1, -5) to (0, 50, -5), parallel to the up axis.
    const Case cases[] = {
        {"a boom of length 0", PIVOT, PIVOT, Vector(0.0f, 1.0f, 5.0f, 1.0f), Vector(0, 0, 0, 1), 2},
        {"a zero view direction", PIVOT, EYE, Vector(0, 0, 0, 1), Vector(0.0f, 0.0f, 0.0f, 1.0f), 0},
        {"a target straight above", PIVOT, EYE, Vector(0.0f, 50.0f, -5.0f, 1.0f), Vector(0, 0, 0, 1), 2},
    };
    // Nothing is reset between cases, so a bad value left behind by one would also show in the
    // next.
    for (const Case& c : cases) {
        boom().set(c.pivot, c.eye, 1.0f, c.lookAt, c.mode);
        boom().setDirection(c.direction);
        frames(3);
        EXPECT_TRUE(isFinite(cameraAt())) << c.what;
        EXPECT_NEAR((cameraAt() - position).length(), 0.0f, 1e-4f) << c.what;
        const quarn::math::Quaternion now = stage.camera().getRotation();
        EXPECT_NEAR(now.x, rotation.x, 1e-5f) << c.what;
        EXPECT_NEAR(now.w, rotation.w, 1e-5f) << c.what;
        EXPECT_TRUE(isFinite(controller->getCameraOffset())) << c.what;
        EXPECT_TRUE(std::isfinite(controller->getSpringVelocity())) << c.what;
        EXPECT_NEAR((controller->getCameraOffset() - offset).length(), 0.0f, 1e-4f) << c.what;
    }
    // A sound boom again: the camera goes on from where it was.
    boom().set(PIVOT, EYE, 1.0f, Vector(0.0f, 1.0f, 5.0f, 1.0f));
    // One frame is enough because the camera is still at -5; a spring restarted from elsewhere
    // would not have arrived yet.
    frames(1);
    EXPECT_NEAR(cameraAt().z, -5.0f, 0.01f);
}

// The fade pass follows two conditions together: a controller is attached, and that controller is
// bound to a target. Either one missing leaves the pass disabled.
TEST_F(CameraControllerTest, AnAttachedControllerRunsWithTheFadePass)
{
    frames(1);
    EXPECT_FALSE(stage.fade->isEnabled()) << "no attached controller: no fade";

    RefPtr<CountingController> attached = new CountingController;
    controller->setAttachedController(attached.get());
    frames(1);
    EXPECT_EQ(attached->evaluations, 0) << "not bound to a target yet";
    EXPECT_FALSE(stage.fade->isEnabled());

    quarn::objects::NodeRefPtr target = new quarn::objects::Node;
    target->addController(attached.get());
    // The target node is in no world and nobody updates it here, so the two evaluations come from
    // the camera controller, one per frame.
    frames(2);
    EXPECT_EQ(attached->evaluations, 2);
    EXPECT_TRUE(stage.fade->isEnabled());

    controller->setAttachedController(nullptr);
    frames(1);
    EXPECT_FALSE(stage.fade->isEnabled());
    target->removeController(attached.get());
}

TEST_F(CameraControllerTest, TheReadOutNamesWhatIsInFrontWhileTheConsoleShowsIt)
{
    stage.console = new quarn::framework::Console;
    // The statistic is shared by the whole process; the reference shows the current value whenever
    // it is read.
    quarn::core::Stat& distance = quarn::core::Statistics::instance().getStat("camera", "distance");
    RefPtr<TestEntity> rock = new TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_STATIC);
    rock->setNode(quarn::pebblewick::test::boxNode(Vector(0.0f, 1.0f, 10.0f), 0.5f, "rock").get());
    world->addEntity(rock.get());
    frames(600);

    quarn::framework::Console::TextLine* line = controller->getReadout();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x, 0);
    EXPECT_EQ(line->y, 200);
    auto* text = dynamic_cast<quarn::visuals::Text*>(line->visual.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), u"rock");
    EXPECT_TRUE(line->node->isHidden()) << "the console does not show the read-out";
    EXPECT_NEAR(distance.getValue(), 14.5f, 0.05f) << "from the eye at -5 to the rock's face at 9.5";
    // The flags are read again on each frame, so changing them is enough to show the existing
    // line.
    stage.consoleFlags = quarn::pebblewick::LevelServices::CONSOLE_SHOW_READOUT;
    frames(1);
    EXPECT_FALSE(line->node->isHidden());
    EXPECT_EQ(controller->getReadout(), line) << "one line for good";

    world->removeEntity(rock.get());
    frames(1);
    EXPECT_FLOAT_EQ(distance.getValue(), 0.0f) << "nothing hit";
    EXPECT_EQ(text->getText(), u"");
}

} // namespace
} // namespace quarn::pebblewick::pellix::test
