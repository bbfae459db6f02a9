/*
 * Checks the bindings that turn mouse, keyboard and joystick input into movement of a node or
 * camera, or into script calls. Input takes one of two ways: a simulated device changes, a frame
 * is run and update picks the result up, or a handler such as onMouseMove is called directly.
 * Mouse steps are differences between positions, so the first position only sets the starting
 * point and moves nothing. The binding does not keep its node alive and goes quiet once the node
 * is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/framework/nodeinputbinding.h"
#include "tests/quarn/input/inputfixture.h"

namespace quarn::framework {
namespace {

using quarn::math::Quaternion;
using quarn::math::Vector;

// Notes every call with its first argument as a number.
class NotingScript : public quarn::logic::Script
{
public:
    bool isDefined(const std::string&) override { return true; }
    std::vector<std::string> calls;

protected:
    void loadCodeImpl(const char*, std::size_t, const std::string&) override {}
    void runImpl() override {}
    // The last parameter is left out of the note. Joystick values are multiplied by 10 and cut to
    // an int, so 0.5 and -1.0 are noted as 5 and -10.
    void callImpl(const std::string& name, const ParameterList* list, quarn::reflect::Value*) override
    {
        std::string line = name;
        for (std::size_t i = 0; i + 1 < list->size(); ++i) {
            const quarn::reflect::Value& v = (*list)[i];
            line += " " + std::to_string(name == "onJoystickMove" ? int(v.getValue<double>() * 10) : v.getValue<int>());
        }
        calls.push_back(line);
    }
};

class NodeInputBindingTest : public quarn::input::test::InputFixture
{
protected:
    // Moves the mouse, runs a frame and updates the binding.
    void mouseTo(NodeInputBinding& binding, int x, int y)
    {
        mouse->move(x, y);
        frame();
        binding.update(0.0, 0.1);
    }
    static void expectNear(const Vector& v, float x, float y, float z)
    {
        EXPECT_NEAR(v.x, x, 1e-4f);
        EXPECT_NEAR(v.y, y, 1e-4f);
        EXPECT_NEAR(v.z, z, 1e-4f);
    }
    // Holds the node for the test; resetting it destroys the node, which the last test relies on.
    quarn::objects::NodeRefPtr node = new quarn::objects::Node;
};

TEST_F(NodeInputBindingTest, TheMouseIsBoundOnTheFirstUpdateAndItsFirstEventOnlyRecorded)
{
    quarn::core::RefPtr<MoveNodeInputBinding> binding = new MoveNodeInputBinding;
    binding->setNode(node.get());
    mouseTo(*binding, 100, 50);
    EXPECT_EQ(binding->getDevice(), manager->getDevice(quarn::input::Mouse::IDENTIFIER));
    expectNear(node->getTranslation(), 0, 0, 0);
    // Steps of 10 and 4 pixels move the node by half as much, 5 and 2.
    mouseTo(*binding, 110, 54);
    EXPECT_EQ(binding->getMouseStepX(), 10);
    EXPECT_EQ(binding->getMouseStepY(), 4);
    expectNear(node->getTranslation(), 5, 2, 0);
    mouseTo(*binding, 110, 54);
    EXPECT_EQ(binding->getMouseStepX(), 0) << "the same position is no step";
    expectNear(node->getTranslation(), 5, 2, 0);
}

TEST_F(NodeInputBindingTest, WithoutAMouseTheUpdateThrows)
{
    quarn::input::InputManager::destroyInputManager();
    // The new manager has no mouse. The fixture's pointer is set as well, so it does not keep
    // pointing at the destroyed one.
    manager = new quarn::input::GenericInputManager;
    quarn::input::InputManager::setInstance(manager);
    quarn::core::RefPtr<MoveNodeInputBinding> binding = new MoveNodeInputBinding;
    try {
        binding->update(0.0, 0.1);
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& e) {
        // Searches for the message because what() may hold more than this text.
        EXPECT_NE(std::string(e.what()).find("Could not get mouse device!"), std::string::npos);
    }
}

TEST_F(NodeInputBindingTest, RotationsAboutTheUpAxis)
{
    quarn::core::RefPtr<RotateNodeInputBinding> binding = new RotateNodeInputBinding;
    binding->setNode(node.get());
    binding->onMouseMove(0, 0);
    binding->onMouseMove(10, 0);
    // Ten pixels turn the node by -5 degrees, half a degree for each, converted to radians here.
    Quaternion expected(Vector(0, 1, 0), -5.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(node->getRotation().y, expected.y, 1e-5f);
    EXPECT_NEAR(node->getRotation().w, expected.w, 1e-5f);
    // The result is exactly -90 degrees, not -95: the joystick sets the angle instead of adding to
    // the mouse's turn. The second axis plays no part.
    binding->onJoystickMove(90.0, 7.0);
    Quaternion quarter(Vector(0, 1, 0), -3.14159265f / 2.0f);
    EXPECT_NEAR(node->getRotation().y, quarter.y, 1e-5f);
    EXPECT_NEAR(node->getRotation().w, quarter.w, 1e-5f);
}

TEST_F(NodeInputBindingTest, CameraTurnsHalfARadianPerPixelAndTheFreeCameraFlies)
{
    quarn::objects::CameraRefPtr camera = new quarn::objects::Camera;
    quarn::core::RefPtr<FirstPersonInputBinding> firstPerson = new FirstPersonInputBinding;
    firstPerson->setCamera(camera.get());
    firstPerson->onMouseMove(0, 0);
    firstPerson->onMouseMove(1, 0);
    quarn::objects::CameraRefPtr reference = new quarn::objects::Camera;
    // Turning a second camera by 0.5 through its own rotate gives the expected value without
    // assuming how the camera composes its rotation.
    reference->rotate(Vector(0.5f, 0.0f, 0.0f));
    EXPECT_NEAR(camera->getRotation().y, reference->getRotation().y, 1e-5f);
    EXPECT_NEAR(camera->getRotation().w, reference->getRotation().w, 1e-5f);

    quarn::objects::CameraRefPtr flying = new quarn::objects::Camera;
    quarn::core::RefPtr<FreeCameraInputBinding> free = new FreeCameraInputBinding;
    free->setCamera(flying.get());
    free->setDevice(keyboard);
    // Copied before the flight as the reference for the distances below.
    Vector direction = flying->direction();
    keyboard->keyDown('w');
    // While the key is held, each update moves the camera 0.1 along its direction, one unit per
    // second, so three updates give 0.3.
    for (int i = 0; i < 3; ++i) {
        frame();
        free->update(0.0, 0.1);
    }
    expectNear(flying->getTranslation(), direction.x * 0.3f, direction.y * 0.3f, direction.z * 0.3f);
    keyboard->keyUp('w');
    frame();
    free->update(0.0, 0.1);
    // The frame of the release still moves.
    expectNear(flying->getTranslation(), direction.x * 0.4f, direction.y * 0.4f, direction.z * 0.4f);
    frame();
    free->update(0.0, 0.1);
    expectNear(flying->getTranslation(), direction.x * 0.4f, direction.y * 0.4f, direction.z * 0.4f);
}

TEST_F(NodeInputBindingTest, ScriptCallbacksAndDeadNodes)
{
    quarn::core::RefPtr<NotingScript> script = new NotingScript;
    quarn::core::RefPtr<ScriptNodeInputBinding> binding = new ScriptNodeInputBinding;
    binding->setScript(script.get());
    binding->setNode(node.get());
    binding->setDevice(keyboard);
    // The key stays down over two frames, and each update reports it again, as code 97 for 'a',
    // through onMouseButtonDown.
    keyboard->keyDown('a');
    frame();
    binding->update(0.0, 0.1);
    frame();
    binding->update(0.0, 0.1);
    binding->onMouseMove(1, 1); // the first position is only recorded
    // The script receives the position, 3 and 4, not the step of 2 and 3.
    binding->onMouseMove(3, 4);
    binding->onMouseMove(3, 4); // no step, no call
    binding->onJoystickMove(0.5, -1.0);
    binding->onJoystickButtonDown(2);
    EXPECT_EQ(script->calls, (std::vector<std::string>{"onMouseButtonDown 97", "onMouseButtonDown 97",
                                                       "onMouseMove 3 4", "onJoystickMove 5 -10",
                                                       "onJoystickButtonDown 2"}));

    node = nullptr;
    EXPECT_EQ(binding->getNode(), nullptr);
    script->calls.clear();
    // 'a' is still held down, so only the missing node keeps this update from calling the script.
    binding->update(0.0, 0.1);
    binding->onMouseMove(5, 5);
    EXPECT_TRUE(script->calls.empty()) << "a dead node takes no input";
}

} // namespace
} // namespace quarn::framework
