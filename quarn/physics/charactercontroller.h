#pragma once

#include <cstdint>

#include "quarn/core/refptr.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/physics/body.h"
#include "quarn/physics/rigidbodycontroller.h"
#include "quarn/physics/space.h"
#include "quarn/physics/spaceeventlistener.h"

namespace quarn::physics {

class CharacterController;

// Runs its controller's step on every internal step of the space.
class CharacterSpaceListener : public SpaceEventListener
{
public:
    explicit CharacterSpaceListener(CharacterController* controller) : m_controller(controller) {}

    void stepped(double time, double deltaTime) override;

private:
    CharacterController* m_controller;
};

using CharacterSpaceListenerRefPtr = quarn::core::RefPtr<CharacterSpaceListener>;

// Moves a walking character through a space with contact queries instead of
// letting the physics push it around. The capsule body only stands in the
// world as an obstacle for others: after each step it is put at the
// character's position with zero velocities, and each evaluation moves the
// node to it. Game actors derive from it and override the hooks.
class CharacterController : public RigidBodyController
{
public:
    enum MovementState : std::int32_t
    {
        MS_GROUNDED = 0,
        MS_SLIDING = 1,
        MS_RISING = 2,
        MS_FALLING = 3
    };

    CharacterController() = default;
    // A fresh character with the source's measures and tuning; see clone.
    CharacterController(const CharacterController& other);
    ~CharacterController() override;

    void evaluate(double time, double deltaTime) override;
    quarn::core::Controller* clone() const override;

    virtual void warp(const quarn::math::Vector& position);
    virtual void setStrafe(float strafe) { m_strafe = strafe; }
    virtual void setRun(float run) { m_run = run; }
    virtual void jump(float speed, double duration);
    virtual bool isTooSteep(double time, double deltaTime, float slope);
    // Asked before the walking movement is applied; false cancels it.
    virtual bool allowPlanarMovement(double time, double deltaTime, const quarn::math::Vector& movement);
    // Moves position out of the penetrating contacts by their average push.
    // An override must answer from its arguments alone: a slide that does
    // not move stops testing once a test leaves the position unchanged.
    virtual void resolvePenetration(const quarn::math::Vector& from, const quarn::math::Vector& velocity,
                                    quarn::math::Vector& position, Space::CollisionCallback& contacts);
    virtual void syncBody();

    void attach(Space* space, const quarn::math::Vector& position);
    void detach(Space* space);
    // One internal step of the space; run by the listener.
    void step(double time, double deltaTime);
    quarn::math::Vector planarMovement() const;
    quarn::math::Vector lookDirection() const;
    void syncPositionFromBody();

    // ---- accessors ----
    Space::CollisionCallback* getQueryFilter() const { return m_queryFilter; }
    void setQueryFilter(Space::CollisionCallback* filter) { m_queryFilter = filter; }
    double getTime() const { return m_time; }
    double getJumpTimer() const { return m_jumpTimer; }
    float getBodyMass() const { return m_bodyMass; }
    void setBodyMass(float mass) { m_bodyMass = mass; }
    float getMaximumGroundAngle() const { return m_maximumGroundAngle; }
    void setMaximumGroundAngle(float angle) { m_maximumGroundAngle = angle; }
    float getMaximumSlope() const { return m_maximumSlope; }
    void setMaximumSlope(float slope) { m_maximumSlope = slope; }
    float getSpeedLimit() const { return m_speedLimit; }
    void setSpeedLimit(float limit) { m_speedLimit = limit; }
    float getSlideSpeedLimit() const { return m_slideSpeedLimit; }
    void setSlideSpeedLimit(float limit) { m_slideSpeedLimit = limit; }
    float getRun() const { return m_run; }
    float getStrafe() const { return m_strafe; }
    float getCharacterHeight() const { return m_characterHeight; }
    void setCharacterHeight(float height) { m_characterHeight = height; }
    float getCharacterWidth() const { return m_characterWidth; }
    void setCharacterWidth(float width) { m_characterWidth = width; }
    float getMaximumRotationSpeed() const { return m_maximumRotationSpeed; }
    void setMaximumRotationSpeed(float speed) { m_maximumRotationSpeed = speed; }
    float getGroundSlope() const { return m_groundSlope; }
    float getCurrentRotation() const { return m_currentRotation; }
    void setCurrentRotation(float rotation) { m_currentRotation = rotation; }
    bool isDriving() const { return m_driving; }
    void setDriving(bool driving) { m_driving = driving; }
    MovementState getMovementState() const { return m_movementState; }
    void setMovementState(MovementState state) { m_movementState = state; }
    float getGravity() const { return m_gravity; }
    void setGravity(float gravity) { m_gravity = gravity; }
    const quarn::math::Vector& getVelocity() const { return m_velocity; }
    void setVelocity(const quarn::math::Vector& velocity) { m_velocity = velocity; }
    const quarn::math::Vector& getRotationAxis() const { return m_rotationAxis; }
    void setRotationAxis(const quarn::math::Vector& axis) { m_rotationAxis = axis; }
    const quarn::math::Vector& getDirection() const { return m_direction; }
    void setDirection(const quarn::math::Vector& direction) { m_direction = direction; }
    const quarn::math::Vector& getPosition() const { return m_position; }
    const quarn::math::Vector& getStepVelocity() const { return m_stepVelocity; }
    const quarn::math::Vector& getGroundNormal() const { return m_groundNormal; }
    Body* getGroundBody() const { return m_groundBody.get(); }
    CharacterSpaceListener* getListener() const { return m_listener; }
    // The body's linear velocity, zero without a body.
    quarn::math::Vector movementDirection() const;

    // Capsule measures: the radius and the length of the cylinder between
    // the caps, never negative.
    float capsuleRadius() const { return m_characterWidth * 0.5f; }
    float cylinderLength() const;
    quarn::math::Quaternion orientation() const;

protected:
    void nodeChanged(quarn::objects::Node* node) override;

private:
    void applyGravity(double deltaTime);
    quarn::math::Vector move(double time, double deltaTime);
    float probeGround(const quarn::math::Vector& position);
    quarn::math::Vector slideMove(const quarn::math::Vector& from, const quarn::math::Vector& velocity);
    double stepInterval() const;

    Space::CollisionCallback* m_queryFilter = nullptr;
    double m_time = 0.0;
    double m_jumpTimer = -1.0;
    float m_bodyMass = 100.0f;
    float m_maximumGroundAngle = 0.7853982f;
    float m_maximumSlope = 1.0471976f;
    float m_speedLimit = 50.0f;
    float m_slideSpeedLimit = 10.0f;
    float m_run = 0.0f;
    float m_strafe = 0.0f;
    float m_characterHeight = 1.8f;
    float m_characterWidth = 0.6f;
    float m_maximumRotationSpeed = 3.1415927f;
    float m_groundSlope = 0.0f;
    float m_currentRotation = 0.0f;
    bool m_driving = true;
    MovementState m_movementState = MS_GROUNDED;
    float m_gravity = -9.81f;
    quarn::math::Vector m_velocity{0.0f, 0.0f, 0.0f};
    quarn::math::Vector m_rotationAxis{0.0f, 1.0f, 0.0f};
    quarn::math::Vector m_direction{1.0f, 0.0f, 0.0f};
    quarn::math::Vector m_position{0.0f, 0.0f, 0.0f};
    quarn::math::Vector m_previousPosition{0.0f, 0.0f, 0.0f};
    quarn::math::Vector m_stepVelocity{0.0f, 0.0f, 0.0f};
    quarn::math::Vector m_groundNormal{0.0f, 0.0f, 0.0f};
    BodyRefPtr m_groundBody;
    // Held by the space's listener list.
    CharacterSpaceListener* m_listener = nullptr;
};

using CharacterControllerRefPtr = quarn::core::RefPtr<CharacterController>;

} // namespace quarn::physics
