/*
 * Runs timed controllers on nodes and cameras in steps of 1/64 second and checks what they leave
 * behind. Each test adds a controller, updates the object by hand or through runControllersOut,
 * and compares its translation, rotation, field of view or direction with the end value. Leaving
 * is checked as well, since a controller whose time is up has to vanish from the node's list. End
 * values are compared exactly where the controller is given them, while directions and values on
 * the way get a tolerance or a range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "apps/pebblewick/scenario/fovcontroller.h"
#include "apps/pebblewick/scenario/lookatcontroller.h"
#include "apps/pebblewick/scenario/movecontroller.h"
#include "apps/pebblewick/scenario/rotatecontroller.h"
#include "apps/pebblewick/scenario/zoomcontroller.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/camera.h"

namespace {

using quarn::core::RefPtr;
using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::objects::Camera;
using quarn::objects::CameraRefPtr;
using quarn::pebblewick::FovController;
using quarn::pebblewick::LookAtController;
using quarn::pebblewick::MoveController;
using quarn::pebblewick::RotateController;
using quarn::pebblewick::Scenario;
using quarn::pebblewick::ZoomController;

// A step that adds up to whole seconds exactly.
constexpr double CONTROLLER_STEP = 1.0 / 64.0;

// EXPECT_EQ on floats allows no rounding error, so a controller has to set the end value itself
// instead of arriving near it by adding up steps.
void expectExactly(const Vector& actual, const Vector& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

// All four signs have to agree, although a quaternion and its negative stand for the same
// rotation.
void expectExactly(const Quaternion& actual, const Quaternion& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.w, expected.w);
}

// Updates the node at a fixed step until its controllers are gone (at most
// the frames given); answers the frames it took.
int runControllersOut(quarn::objects::Node& node, int frames)
{
    // The time starts over in every call, even for a node that was updated before. Expected counts
    // such as 48 frames after 16 done by hand hold only if controllers add up the step and do not
    // read the time.
    double time = 0.0;
    for (int i = 1; i <= frames; ++i) {
        time += CONTROLLER_STEP;
        node.update(time, CONTROLLER_STEP);
        if (node.getControllers().empty())
            return i;
    }
    // Frame counts start at 1, so -1 also fails the checks that merely ask for a result above 0.
    return -1;
}

// Half of pi about the y axis, which makes w = cos(pi / 4), about 0.707.
const Quaternion QUARTER_TURN(Vector(0.0f, 1.0f, 0.0f), 1.5707964f);

TEST(TimedControllersTest, ADurationOfZeroPutsTheEndValueInTheFirstUpdateAndLeaves)
{
    // make is given the camera because the zoom and look at controllers take it in their
    // constructors; the other cases ignore it.
    struct Case
    {
        std::string name;
        std::function<quarn::core::Controller*(Camera&)> make;
        std::function<void(Camera&)> check;
    };
    // The zoom case has no reference camera and divides the camera's own field of view: 60 / 4 =
    // 15.
    const Case cases[] = {
        {"move", [](Camera&) { return new MoveController(Vector(1, 2, 3), Vector(4, 5, 6), 0.0f, Scenario::LINEAR); },
         [](Camera& c) { expectExactly(c.getTranslation(), Vector(4, 5, 6)); }},
        {"rotate", [](Camera&) { return new RotateController(Quaternion(), QUARTER_TURN, 0.0f, Scenario::SMOOTH); },
         [](Camera& c) { expectExactly(c.getRotation(), QUARTER_TURN); }},
        {"fov", [](Camera&) { return new FovController(60.0f, 20.0f, 0.0f, Scenario::SMOOTH); },
         [](Camera& c) { EXPECT_EQ(c.getFov(), 20.0f); }},
        {"zoom", [](Camera& c) { return new ZoomController(&c, nullptr, 4.0f, 0.0f); },
         [](Camera& c) { EXPECT_EQ(c.getFov(), 15.0f); }},
        {"look at", [](Camera& c) { return new LookAtController(Vector(10, 0, 0), &c, 0.0f); },
         [](Camera& c) {
             const Vector& ahead = c.direction();
             EXPECT_NEAR(ahead.x, 1.0f, 1e-5f);
             EXPECT_NEAR(ahead.z, 0.0f, 1e-5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRefPtr camera(new Camera());
        camera->setFov(60.0f);
        camera->addController(c.make(*camera));
        // One frame is allowed and one is expected: the update that sets the end value also has to
        // remove the controller.
        EXPECT_EQ(runControllersOut(*camera, 1), 1);
        c.check(*camera);
    }
}

TEST(TimedControllersTest, MovesEaseAndEndExactlyOnTheEndWhenTheirTimeIsUp)
{
    // Values whose difference does not round back to the end.
    const Vector start(0.1f, -7.3f, 1e6f);
    // In z, floats near 1e6 are 0.0625 apart, so end - start rounds to -1000000.6875 and adding it
    // to start gives -0.6875, not -0.7.
    const Vector end(0.3f, 2.9f, -0.7f);
    for (Scenario::Interpolation interpolation : {Scenario::LINEAR, Scenario::SMOOTH}) {
        SCOPED_TRACE(interpolation == Scenario::LINEAR ? "linear" : "smooth");
        quarn::objects::NodeRefPtr node(new quarn::objects::Node());
        node->addController(new MoveController(start, end, 1.0f, interpolation));
        double time = 0.0;
        // 16 steps of 1/64 are 0.25 seconds, which leaves 48 of the 64 frames for the count below.
        for (int i = 0; i < 16; ++i, time += CONTROLLER_STEP)
            node->update(time + CONTROLLER_STEP, CONTROLLER_STEP);
        // A quarter of the way in time: linear is a quarter along, smooth
        // 0.5 - 0.5 cos(pi / 4) of it.
        const float f = interpolation == Scenario::LINEAR ? 0.25f : 0.5f - 0.5f * std::cos(3.14159265f / 4.0f);
        // Linear gives 0.1 + 0.2 * 0.25 = 0.15; smooth has an f of about 0.146 and gives about
        // 0.129.
        EXPECT_NEAR(node->getTranslation().x, 0.1f + 0.2f * f, 1e-4f);
        EXPECT_EQ(runControllersOut(*node, 64), 48);
        expectExactly(node->getTranslation(), end);
    }
}

TEST(TimedControllersTest, RotationsTakeTheShortWayAndEndOnTheRotationGiven)
{
    // The quarter turn with every sign flipped: the same rotation, which a
    // naive blend would reach by three quarters of a turn.
    const Quaternion flipped(-QUARTER_TURN.x, -QUARTER_TURN.y, -QUARTER_TURN.z, -QUARTER_TURN.w);
    for (Scenario::Interpolation interpolation : {Scenario::LINEAR, Scenario::SMOOTH}) {
        SCOPED_TRACE(interpolation == Scenario::LINEAR ? "linear" : "smooth");
        quarn::objects::NodeRefPtr node(new quarn::objects::Node());
        node->addController(new RotateController(Quaternion(), flipped, 1.0f, interpolation));
        double time = 0.0;
        // After 32 steps half the time is over. Linear and smooth agree there, as 0.5 - 0.5 cos(pi
        // / 2) is 0.5, so one expectation serves both.
        for (int i = 0; i < 32; ++i, time += CONTROLLER_STEP)
            node->update(time + CONTROLLER_STEP, CONTROLLER_STEP);
        const Quaternion halfway = node->getRotation();
        // Either sign is right on the way, hence fabs. The short way has w of about 0.924 here;
        // the long way would be at 135 degrees with about 0.383.
        EXPECT_NEAR(std::fabs(halfway.w), std::cos(3.14159265f / 8.0f), 1e-3f) << "an eighth of a turn";
        EXPECT_EQ(runControllersOut(*node, 64), 32);
        expectExactly(node->getRotation(), flipped);
    }
}

TEST(TimedControllersTest, FieldOfViewChangesNeedACameraYetLeaveWhenDue)
{
    CameraRefPtr camera(new Camera());
    camera->setFov(60.0f);
    camera->addController(new FovController(60.0f, 30.0f, 0.5f, Scenario::LINEAR));
    // One update covers half of the 0.5 seconds; the other 0.25 seconds are the 16 frames counted
    // below.
    camera->update(0.25, 0.25);
    EXPECT_GT(camera->getFov(), 30.0f);
    EXPECT_LT(camera->getFov(), 60.0f);
    EXPECT_EQ(runControllersOut(*camera, 64), 16);
    EXPECT_EQ(camera->getFov(), 30.0f);

    // A plain node has no field of view to change, yet the controller has to stay for its 0.5
    // seconds, 32 frames, and then go.
    quarn::objects::NodeRefPtr node(new quarn::objects::Node());
    node->addController(new FovController(60.0f, 30.0f, 0.5f, Scenario::LINEAR));
    EXPECT_EQ(runControllersOut(*node, 64), 32);
}

TEST(TimedControllersTest, ZoomsDivideTheReferenceFieldOfView)
{
    CameraRefPtr reference(new Camera());
    reference->setFov(60.0f);
    CameraRefPtr zoomed(new Camera());
    zoomed->setFov(50.0f);
    zoomed->addController(new ZoomController(zoomed.get(), reference.get(), 2.0f, 1.0f));
    // The zoom starts from the zoomed camera's own 50, not from the reference's 60, and heads for
    // 60 / 2 = 30.
    zoomed->update(CONTROLLER_STEP, CONTROLLER_STEP);
    EXPECT_LT(zoomed->getFov(), 50.0f);
    EXPECT_GT(zoomed->getFov(), 30.0f);
    EXPECT_GT(runControllersOut(*zoomed, 120), 0);
    EXPECT_EQ(zoomed->getFov(), 30.0f);
    // A factor of 1 leads back to the reference's full 60.
    zoomed->addController(new ZoomController(zoomed.get(), reference.get(), 1.0f, 1.0f));
    EXPECT_GT(runControllersOut(*zoomed, 120), 0);
    EXPECT_EQ(zoomed->getFov(), 60.0f);

    // Nothing assigns the director's reference camera: the zoomed camera is
    // then its own base rather than a null one.
    zoomed->addController(new ZoomController(zoomed.get(), nullptr, 2.0f, 0.5f));
    // The camera's own field of view is 60 by now, so a factor of 2 ends at 30 again.
    EXPECT_GT(runControllersOut(*zoomed, 120), 0);
    EXPECT_EQ(zoomed->getFov(), 30.0f);
}

TEST(TimedControllersTest, LookingAtStartsFromWhereTheReferenceLooksAndEndsOnTheTarget)
{
    CameraRefPtr camera(new Camera());
    camera->setTranslationXYZ(0.0f, 2.0f, 0.0f);
    const Vector before = camera->direction();
    const Vector target(50.0f, 2.0f, 0.0f);
    camera->addController(new LookAtController(target, camera.get(), 1.0f));
    // A step of about 0.000016 seconds shows the starting direction: a controller that jumped at
    // once would miss the tolerance.
    camera->update(CONTROLLER_STEP * 0.001, CONTROLLER_STEP * 0.001);
    const Vector first = camera->direction();
    EXPECT_NEAR(first.x, before.x, 1e-4f);
    EXPECT_NEAR(first.y, before.y, 1e-4f);
    EXPECT_NEAR(first.z, before.z, 1e-4f);
    EXPECT_GT(runControllersOut(*camera, 120), 0);
    // Camera and target are both at height 2, so the final direction is straight along x.
    const Vector last = camera->direction();
    EXPECT_NEAR(last.x, 1.0f, 1e-5f);
    EXPECT_NEAR(last.y, 0.0f, 1e-5f);
    EXPECT_NEAR(last.z, 0.0f, 1e-5f);
}

} // namespace
