#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick::pellix::strategies {

// The input half of a player state: the player's input controller passes
// every input event to the current state's strategy. The defaults only
// remember which device spoke last, so a state with the base strategy
// ignores tools and jumps.
class InputStrategy : public quarn::core::RefCounted
{
public:
    enum Device : int { DEVICE_NONE = 0, DEVICE_PAD = 1, DEVICE_KEYBOARD = 2 };

    ~InputStrategy() override = default;
    void finalize() override {}

    // Mouse movement, or right-stick movement; device 2 mouse, 1 pad.
    virtual void look(float x, float y, float sensitivity, bool firstButton, bool secondButton, bool invert,
                      int device)
    {
        (void)x;
        (void)y;
        (void)sensitivity;
        (void)firstButton;
        (void)secondButton;
        (void)invert;
        m_device = device;
    }
    virtual void releaseTool(bool laser, bool rope, bool rocket)
    {
        (void)laser;
        (void)rope;
        (void)rocket;
    }
    virtual void pressTool(bool laser, bool rope, bool rocket)
    {
        (void)laser;
        (void)rope;
        (void)rocket;
    }
    virtual void sideKey(float value)
    {
        (void)value;
        m_device = DEVICE_KEYBOARD;
    }
    virtual void forwardKey(float value)
    {
        (void)value;
        m_device = DEVICE_KEYBOARD;
    }
    virtual void sideAxis(float value)
    {
        (void)value;
        m_device = DEVICE_PAD;
    }
    virtual void forwardAxis(float value)
    {
        (void)value;
        m_device = DEVICE_PAD;
    }
    virtual void jumpPressed() {}
    virtual void jumpHeld() {}
    virtual void jumpReleased() {}
    // Further axes and the countdown of a state that waits; the input
    // controller sends none of them yet.
    virtual void steerAxis(float value) { (void)value; }
    virtual void throttleAxis(float value) { (void)value; }
    virtual void exitCountdown(double value) { (void)value; }

    int getDevice() const { return m_device; }

protected:
    int m_device = DEVICE_NONE;
};

using InputStrategyRefPtr = quarn::core::RefPtr<InputStrategy>;

} // namespace quarn::pebblewick::pellix::strategies
