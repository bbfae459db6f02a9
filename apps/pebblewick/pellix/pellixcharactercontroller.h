#pragma once

#include <memory>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/pellix/avoiditemsandcutboxes.h"
#include "quarn/core/refptr.h"
#include "quarn/math/spline.h"

namespace quarn::pebblewick::pellix {

// The player's character: speed grows with how long a movement key is held
// and how far the stick is pushed, motion eases out without input, jumping
// and landing slow it down, and steep ground slides only after a while.
class PellixCharacterController : public ActorCharacterController
{
public:
    // Below this an input, a duration or an offset counts as none.
    static constexpr float EPSILON = 0.00001f;
    // A slide slower than this after STALL_TIME seconds stops sliding.
    static constexpr float STALL_SPEED = 0.25f;
    static constexpr double STALL_TIME = 1.0;

    PellixCharacterController(Actor* actor, quarn::physics::Space* space);
    PellixCharacterController(const PellixCharacterController& other);
    ~PellixCharacterController() override;

    quarn::core::Controller* clone() const override;
    // The actor update, then hold time or ease-out, then the slide sound.
    void evaluate(double time, double deltaTime) override;
    // factor scales the jump impulse; 0 ends a rise (a released button).
    void jump(float factor, double time) override;
    bool isTooSteep(double time, double deltaTime, float slope) override;

    // Rebuilds both speed curves from the gait fields; call after setting them.
    void buildSpeedCurves();

    // Keys: -1, 0 or +1. Stick: -1 to +1.
    void setSideKeyInput(float value);
    void setForwardKeyInput(float value);
    void setSideInput(float value);
    void setForwardInput(float value);

    // Speed of a held key now, and of a stick deflection.
    float keySpeed();
    float deflectionSpeed(float deflection);

    // ---- tuning (the player reads it from the settings) ----
    float getStepSpeed() const { return m_stepSpeed; }
    void setStepSpeed(float speed) { m_stepSpeed = speed; }
    float getWalkSpeed() const { return m_walkSpeed; }
    void setWalkSpeed(float speed) { m_walkSpeed = speed; }
    float getRunSpeed() const { return m_runSpeed; }
    void setRunSpeed(float speed) { m_runSpeed = speed; }
    float getStepOffset() const { return m_stepOffset; }
    void setStepOffset(float offset) { m_stepOffset = offset; }
    float getWalkOffset() const { return m_walkOffset; }
    void setWalkOffset(float offset) { m_walkOffset = offset; }
    float getRunOffset() const { return m_runOffset; }
    void setRunOffset(float offset) { m_runOffset = offset; }
    float getStepDuration() const { return m_stepDuration; }
    void setStepDuration(float duration) { m_stepDuration = duration; }
    float getWalkDuration() const { return m_walkDuration; }
    void setWalkDuration(float duration) { m_walkDuration = duration; }
    float getRunDuration() const { return m_runDuration; }
    void setRunDuration(float duration) { m_runDuration = duration; }
    float getJumpImpulse() const { return m_jumpImpulse; }
    void setJumpImpulse(float impulse) { m_jumpImpulse = impulse; }
    float getWalkEase() const { return m_walkEase; }
    void setWalkEase(float ease) { m_walkEase = ease; }
    double getSlideAfter() const { return m_slideAfter; }
    void setSlideAfter(double seconds) { m_slideAfter = seconds; }
    // The physics character's names for the slope and speed limits.
    float getMinimumSlope() const { return getMaximumGroundAngle(); }
    void setMinimumSlope(float angle) { setMaximumGroundAngle(angle); }
    float getMaximumSlideVelocity() const { return getSlideSpeedLimit(); }
    void setMaximumSlideVelocity(float speed) { setSlideSpeedLimit(speed); }
    float getMaximumVerticalVelocity() const { return getSpeedLimit(); }
    void setMaximumVerticalVelocity(float speed) { setSpeedLimit(speed); }

    // ---- state ----
    bool isStalled() const { return m_stalled; }
    bool hasInputThisFrame() const { return m_inputThisFrame; }
    double getHoldTime() const { return m_holdTime; }
    void setHoldTime(double seconds) { m_holdTime = seconds; }
    double getSlideTimer() const { return m_slideTimer; }
    float getForwardInput() const { return m_forwardInput; }
    float getSideInput() const { return m_sideInput; }
    float getCurrentSpeed() const { return m_currentSpeed; }
    // Set by the player while the jump button holds a jump up.
    bool isJumpHeld() const { return m_jumpHeld; }
    void setJumpHeld(bool held) { m_jumpHeld = held; }
    const quarn::math::Spline& getTimeCurve() const { return m_timeCurve; }
    const quarn::math::Spline& getDeflectionCurve() const { return m_deflectionCurve; }
    AvoidItemsAndCutboxes* getItemFilter() const { return m_itemFilter.get(); }

protected:
    // The larger weight of the lower-body jump and landing animations, 0..1.
    virtual float landingPoseWeight() const;
    // Starts or stops the sliding sound of the player's effects.
    virtual void setSlideSound(bool sliding);

private:
    void beginInput(float value);
    void applyMovement(float forward, float side, float speed);
    void easeOut(double deltaTime);

    bool m_stalled = false;
    bool m_inputThisFrame = false;
    bool m_jumpHeld = false;
    quarn::math::Spline m_timeCurve{4};
    quarn::math::Spline m_deflectionCurve{4};
    double m_holdTime = 0.0;
    double m_slideTimer = 0.0;
    double m_slideAfter = 1.0;
    float m_stepSpeed = 2.0f;
    float m_walkSpeed = 4.0f;
    float m_runSpeed = 8.0f;
    float m_stepOffset = 0.2f;
    float m_walkOffset = 0.4f;
    float m_runOffset = 0.8f;
    float m_stepDuration = 0.2f;
    float m_walkDuration = 0.4f;
    float m_runDuration = 1.0f;
    float m_jumpImpulse = 10.0f;
    float m_walkEase = 0.5f;
    float m_forwardInput = 0.0f;
    float m_sideInput = 0.0f;
    float m_currentSpeed = 0.0f;
    std::unique_ptr<AvoidItemsAndCutboxes> m_itemFilter;
};

using PellixCharacterControllerRefPtr = quarn::core::RefPtr<PellixCharacterController>;

} // namespace quarn::pebblewick::pellix
