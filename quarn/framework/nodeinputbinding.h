#pragma once

#include <cstdint>

#include "quarn/core/weakptr.h"
#include "quarn/input/inputbinding.h"
#include "quarn/logic/script.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"

namespace quarn::framework {

// Connects one input device to a scene node and a camera: each update reads
// the device and hands its mouse position, first two pad axes or held keys
// to the hooks below. Without a device the first update binds the mouse.
// Node and camera are held weakly; the hooks that need one that is gone do
// nothing.
class NodeInputBinding : public quarn::input::InputBinding
{
public:
    void update(double time, double deltaTime) override;

    quarn::objects::Node* getNode() const { return m_node.get(); }
    void setNode(quarn::objects::Node* node) { m_node = node; }
    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    void setCamera(quarn::objects::Camera* camera) { m_camera = camera; }

    virtual void onMouseMove(int x, int y);
    virtual void onMouseButtonDown(int) {}
    virtual void onJoystickMove(double, double) {}
    virtual void onJoystickButtonDown(int) {}
    virtual void onKeyDown(int) {}

    std::int32_t getMouseStepX() const { return m_stepX; }
    std::int32_t getMouseStepY() const { return m_stepY; }

protected:
    // Tracks the mouse; true when it moved from a known position, so the
    // step (dx, dy) is to be acted on. The first event only records.
    bool stepMouse(int x, int y);
    // The camera's right and up axes, or x and y without a camera.
    quarn::math::Vector rightAxis();
    quarn::math::Vector upAxis();

    quarn::core::WeakPtr<quarn::objects::Node> m_node;
    quarn::core::WeakPtr<quarn::objects::Camera> m_camera;
    std::int32_t m_lastX = -1;
    std::int32_t m_lastY = -1;
    std::int32_t m_stepX = 0;
    std::int32_t m_stepY = 0;
};

// Places the node by the mouse step or the pad axes along the camera's axes.
class MoveNodeInputBinding : public NodeInputBinding
{
public:
    void onMouseMove(int x, int y) override;
    void onJoystickMove(double a0, double a1) override;
};

// Turns the node about the camera's up axis.
class RotateNodeInputBinding : public NodeInputBinding
{
public:
    void onMouseMove(int x, int y) override;
    void onJoystickMove(double a0, double a1) override;
};

// Turns the camera by the mouse (half a radian per pixel); the pad places the
// node as the move binding does.
class FirstPersonInputBinding : public NodeInputBinding
{
public:
    void onMouseMove(int x, int y) override;
    void onJoystickMove(double a0, double a1) override;
};

// Turns the camera by the mouse and flies it with w/s, a/d and q/e.
class FreeCameraInputBinding : public NodeInputBinding
{
public:
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }

    void onMouseMove(int x, int y) override;
    void onKeyDown(int key) override;

private:
    float m_speed = 1.0f;
};

// Hands the input to script functions "onMouseMove", "onJoystickMove",
// "onMouseButtonDown" and "onJoystickButtonDown", with the node last.
class ScriptNodeInputBinding : public NodeInputBinding
{
public:
    quarn::logic::Script* getScript() const { return m_script.get(); }
    void setScript(quarn::logic::Script* script) { m_script = script; }

    void onMouseMove(int x, int y) override;
    void onMouseButtonDown(int code) override;
    void onJoystickMove(double a0, double a1) override;
    void onJoystickButtonDown(int button) override;
    void onKeyDown(int key) override { onMouseButtonDown(key); }

private:
    quarn::core::RefPtr<quarn::logic::Script> m_script;
};

using NodeInputBindingRefPtr = quarn::core::RefPtr<NodeInputBinding>;

} // namespace quarn::framework
