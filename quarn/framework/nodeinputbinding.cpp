/*
 * Turns the state of an input device into movements of a node or camera, or into script calls.
 * update polls the device and picks a hook by device type; the subclasses override the hooks.
 * Mouse hooks go through stepMouse, which turns absolute positions into steps kept in shared
 * members, so a hook should call it once per event. Movements follow the camera's axes where a
 * camera is set.
 */
#include "quarn/framework/nodeinputbinding.h"

#include <algorithm>

#include "quarn/core/exception.h"
#include "quarn/input/inputdevice.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/inputstate.h"
#include "quarn/math/quaternion.h"

namespace quarn::framework {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;

} // namespace

void NodeInputBinding::update(double, double)
{
    using quarn::input::InputDevice;
    // The mouse is looked up only while no device is set, so a device chosen beforehand is kept.
    if (!getDevice()) {
        setDevice(quarn::input::InputManager::instance().getDevice(quarn::input::Mouse::IDENTIFIER));
        if (!getDevice())
            QUARN_THROW(quarn::core::Exception, "Could not get mouse device!");
    }
    InputDevice* device = getDevice();
    // The type decides which state class the casts below assume, so the two must agree.
    switch (device->type()) {
    case InputDevice::TYPE_MOUSE: {
        const auto* state = static_cast<const quarn::input::MouseState*>(device->state());
        const auto& axes = state->getAxisStates();
        onMouseMove(axes.size() > 0 ? axes[0] : 0, axes.size() > 1 ? axes[1] : 0);
        break;
    }
    case InputDevice::TYPE_JOYSTICK: {
        const auto* state = static_cast<const quarn::input::JoystickState*>(device->state());
        // A pad with fewer than two axes reports 0 for the absent ones.
        onJoystickMove(state->numAxes() > 0 ? state->getAxisPosition(0) : 0.0,
                       state->numAxes() > 1 ? state->getAxisPosition(1) : 0.0);
        break;
    }
    case InputDevice::TYPE_KEYBOARD: {
        const auto* state = static_cast<const quarn::input::KeyboardState*>(device->state());
        // The two key lists can differ in length; the longer one bounds the loop so that no key
        // known to either is passed over.
        std::size_t count = std::max(state->m_keys.size(), state->m_previousKeys.size());
        for (std::size_t code = 0; code < count; ++code) {
            int key = int(code);
            // One update can call the hook several times, once for each key that passes a test.
            if (state->keyDown(key) || state->keyPressed(key) || state->keyUp(key))
                onKeyDown(key);
        }
        break;
    }
    default:
        break;
    }
}

void NodeInputBinding::onMouseMove(int x, int y)
{
    // The base class moves nothing but still keeps the step current for getMouseStepX and
    // getMouseStepY.
    stepMouse(x, y);
}

bool NodeInputBinding::stepMouse(int x, int y)
{
    // Cleared first, so the getters read 0 after an event without movement.
    m_stepX = 0;
    m_stepY = 0;
    if (x == m_lastX && y == m_lastY)
        return false;
    // The pair -1, -1 means that no position is known yet. A first event at (100, 80) is only
    // recorded; a second at (104, 78) gives the step (4, -2).
    if (m_lastX == -1 && m_lastY == -1) {
        m_lastX = x;
        m_lastY = y;
        return false;
    }
    m_stepX = x - m_lastX;
    m_stepY = y - m_lastY;
    m_lastX = x;
    m_lastY = y;
    return true;
}

Vector NodeInputBinding::rightAxis()
{
    return m_camera ? m_camera->right() : Vector(1.0f, 0.0f, 0.0f);
}

Vector NodeInputBinding::upAxis()
{
    return m_camera ? m_camera->up() : Vector(0.0f, 1.0f, 0.0f);
}

void MoveNodeInputBinding::onMouseMove(int x, int y)
{
    // stepMouse stands first so that the position is tracked even without a node; otherwise a node
    // set later would jump by all the movement since.
    if (!stepMouse(x, y) || !m_node)
        return;
    // This sets the position instead of adding to it: a step of (4, -2) puts the node 2 along
    // right and -1 along up.
    m_node->setTranslation(rightAxis() * (0.5f * float(m_stepX)) + upAxis() * (0.5f * float(m_stepY)));
}

void MoveNodeInputBinding::onJoystickMove(double a0, double a1)
{
    if (!m_node)
        return;
    m_node->setTranslation(rightAxis() * float(a0) + upAxis() * float(a1));
}

void RotateNodeInputBinding::onMouseMove(int x, int y)
{
    if (!stepMouse(x, y) || !m_node)
        return;
    // Half a degree per pixel, added to the present rotation: a step of 10 turns by -5 degrees,
    // about -0.087 radians.
    m_node->multiplyRotation(Quaternion(upAxis(), -0.5f * float(m_stepX) * DEGREES_TO_RADIANS));
}

void RotateNodeInputBinding::onJoystickMove(double a0, double)
{
    if (!m_node)
        return;
    // Unlike the mouse, the pad sets the rotation outright, with the axis value read as degrees;
    // an axis at 0 gives a zero angle.
    m_node->setRotation(Quaternion(upAxis(), -float(a0) * DEGREES_TO_RADIANS));
}

void FirstPersonInputBinding::onMouseMove(int x, int y)
{
    if (!stepMouse(x, y) || !m_camera)
        return;
    m_camera->rotate(Vector(0.5f * float(m_stepX), 0.5f * float(m_stepY), 0.0f));
}

void FirstPersonInputBinding::onJoystickMove(double a0, double a1)
{
    if (!m_node)
        return;
    m_node->setTranslation(rightAxis() * float(a0) + upAxis() * float(a1));
}

void FreeCameraInputBinding::onMouseMove(int x, int y)
{
    if (!stepMouse(x, y) || !m_camera)
        return;
    // At speed 1 a step of 100 pixels becomes 0.1.
    float factor = 0.001f * m_speed;
    m_camera->rotate(Vector(factor * float(m_stepX), factor * float(m_stepY), 0.0f));
}

void FreeCameraInputBinding::onKeyDown(int key)
{
    if (!m_camera)
        return;
    // Each call carries one key, so keys held together move the camera one after the other and
    // their steps add up. Other keys give a zero step.
    float forward = key == 'w' ? 1.0f : key == 's' ? -1.0f : 0.0f;
    float side = key == 'd' ? 1.0f : key == 'a' ? -1.0f : 0.0f;
    float up = key == 'e' ? 1.0f : key == 'q' ? -1.0f : 0.0f;
    Vector step = rightAxis() * side + upAxis() * up + m_camera->direction() * forward;
    // The distance is 0.1 per call at speed 1, whatever time has passed.
    m_camera->setTranslation(m_camera->getTranslation() + step * (10.0f * m_speed * 0.01f));
}

void ScriptNodeInputBinding::onMouseMove(int x, int y)
{
    if (!stepMouse(x, y) || !m_node || !m_script)
        return;
    m_script->call("onMouseMove", {x, y, m_node.get()});
}

void ScriptNodeInputBinding::onMouseButtonDown(int code)
{
    if (!m_node || !m_script)
        return;
    // Keyboard keys arrive here too, through onKeyDown, with the key code in place of the button.
    m_script->call("onMouseButtonDown", {code, m_node.get()});
}

void ScriptNodeInputBinding::onJoystickMove(double a0, double a1)
{
    if (!m_node || !m_script)
        return;
    m_script->call("onJoystickMove", {a0, a1, m_node.get()});
}

void ScriptNodeInputBinding::onJoystickButtonDown(int button)
{
    if (!m_node || !m_script)
        return;
    m_script->call("onJoystickButtonDown", {button, m_node.get()});
}

} // namespace quarn::framework
