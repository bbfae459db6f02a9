#pragma once

#include "apps/pebblewick/pellix/inputstrategy.h"

namespace quarn::pebblewick::pellix {
class Pellix;
class PellixCharacterController;
class PellixState;
} // namespace quarn::pebblewick::pellix

namespace quarn::pebblewick::pellix::strategies {
class LookCameraStrategy;
}

namespace quarn::pebblewick::pellix::walkstate {

// Walking input: movement relative to where the camera looks, mouse and
// right stick turn the camera, tool controls switch to the aim, rope or
// rocket state, and the jump button asks for a jump. The aim, confused,
// free-camera, free-fly and rocket states build on it.
class WalkInputStrategy : public strategies::InputStrategy
{
public:
    // Below this a stick value or deflection counts as none.
    static constexpr float EPSILON = 0.00001f;
    // Pad look: deflection m turns at m^2.8 times this, per 60th of a second.
    static constexpr float PAD_CURVE_EXPONENT = 2.8f;
    static constexpr float PAD_CURVE_GAIN = 1.2f;

    WalkInputStrategy(PellixState* owner, strategies::LookCameraStrategy* camera)
        : m_owner(owner), m_camera(camera)
    {
    }

    void look(float x, float y, float sensitivity, bool firstButton, bool secondButton, bool invert,
              int device) override;
    void releaseTool(bool laser, bool rope, bool rocket) override;
    void pressTool(bool laser, bool rope, bool rocket) override;
    void sideKey(float value) override;
    void forwardKey(float value) override;
    void sideAxis(float value) override;
    void forwardAxis(float value) override;
    void jumpPressed() override;
    void jumpHeld() override;
    void jumpReleased() override;

    PellixState* getOwner() const { return m_owner; }
    strategies::LookCameraStrategy* getCameraStrategy() const { return m_camera; }

protected:
    Pellix* player() const;
    PellixCharacterController* character() const;
    // Sliding down a slope too steep to stand on: no steering, no tools.
    bool isSliding() const;
    // Movement is relative to the camera: the character's movement
    // direction follows the camera's yaw.
    void faceCamera() const;

    PellixState* m_owner;
    strategies::LookCameraStrategy* m_camera;

private:
    using CharacterInput = void (PellixCharacterController::*)(float);
    // Keys always face the camera; a stick only when it is deflected.
    void keyInput(float value, CharacterInput input);
    void axisInput(float value, CharacterInput input);
};

using WalkInputStrategyRefPtr = quarn::core::RefPtr<WalkInputStrategy>;

} // namespace quarn::pebblewick::pellix::walkstate
