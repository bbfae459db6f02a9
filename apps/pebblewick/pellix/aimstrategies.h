#pragma once

#include "apps/pebblewick/pellix/animationstrategy.h"
#include "apps/pebblewick/pellix/camerastrategy.h"
#include "apps/pebblewick/pellix/walkinputstrategy.h"

namespace quarn::pebblewick::pellix::strategies {
class LookCameraStrategy;
}

namespace quarn::pebblewick::pellix::aimstate {

class AimState;

// The walking camera's boom at half zoom, looking at the aimed point.
class AimCameraStrategy : public strategies::CameraStrategy
{
public:
    static constexpr float ZOOM = 0.5f;

    AimCameraStrategy(AimState* owner, strategies::LookCameraStrategy* walkCamera);

    void update(double time, double dt) override;

    float getPitch() const { return m_pitch; }
    void setPitch(float pitch) { m_pitch = pitch; }

private:
    AimState* m_aim;
    strategies::LookCameraStrategy* m_walkCamera;
    float m_pitch = 0.0f;
};

// Walking input while aiming; mouse and right stick move the cursor that
// draws the cut line, the laser's release commits the cut and the other
// tools cancel it.
class AimInputStrategy : public walkstate::WalkInputStrategy
{
public:
    // A pad deflection m moves the cursor at m^e times this, per 60th of a
    // second.
    static constexpr float PAD_CURVE_EXPONENT = 2.7182817f;
    static constexpr float PAD_CURVE_GAIN = 0.8f;

    AimInputStrategy(AimState* owner, strategies::LookCameraStrategy* walkCamera);

    void look(float x, float y, float sensitivity, bool firstButton, bool secondButton, bool invert,
              int device) override;
    void releaseTool(bool laser, bool rope, bool rocket) override;
    void pressTool(bool laser, bool rope, bool rocket) override;
    void sideKey(float value) override;
    void forwardKey(float value) override;
    void sideAxis(float value) override;
    void forwardAxis(float value) override;

    // Turns the player to the aimed point, keeps the cursor on the screen
    // and puts the line's ends under the cursor and its mirror image.
    void updateLine();

    float getCursorX() const { return m_cursorX; }
    float getCursorY() const { return m_cursorY; }
    void setCursor(float x, float y)
    {
        m_cursorX = x;
        m_cursorY = y;
    }

private:
    AimState* m_aim;
    float m_cursorX = 0.0f;
    float m_cursorY = 0.0f;
};

// The upper body points the tool along the line's end; the legs walk.
class AimAnimationStrategy : public strategies::AnimationStrategy
{
public:
    explicit AimAnimationStrategy(AimState* owner);

    void update(double time, double dt) override;

private:
    AimState* m_aim;
};

using AimCameraStrategyRefPtr = quarn::core::RefPtr<AimCameraStrategy>;
using AimInputStrategyRefPtr = quarn::core::RefPtr<AimInputStrategy>;
using AimAnimationStrategyRefPtr = quarn::core::RefPtr<AimAnimationStrategy>;

} // namespace quarn::pebblewick::pellix::aimstate
