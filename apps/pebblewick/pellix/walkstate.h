#pragma once

#include <vector>

#include "apps/pebblewick/model/performatablentitylock.h"
#include "apps/pebblewick/pellix/controllers/constantforcecontroller.h"
#include "apps/pebblewick/pellix/imagehudcomponent.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/walkcamerastrategy.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick::pellix {
class Pellix;
class PellixCharacterController;
} // namespace quarn::pebblewick::pellix

namespace quarn::pebblewick::pellix::walkstate {

// The player's default state: walking and running relative to the camera,
// jumping, pushing heavy stones in front of it and kicking light ones
// away, and switching to a tool's state when its control is pressed. A
// reticle in the HUD tells whether anything lies within laser range.
class WalkState : public PellixState
{
public:
    // Kicks come at most this often, in seconds.
    static constexpr double KICK_INTERVAL = 0.5;
    // Pushing and kicking need the feet on the ground, or nearly.
    static constexpr double PUSH_AIR_TIME = 0.25;
    static constexpr float PROBE_RADIUS = 0.25f;
    // A push must come from within 45 degrees of straight ahead.
    static constexpr float PUSH_CONE = 0.7853982f;
    // Minus pi/8 per second: the open reticle turns while it is shown.
    static constexpr float RETICLE_SPIN = -0.3926991f;

    // One pushed crystal: locked from the performator until the lock
    // duration has passed since the last push.
    struct PushLock
    {
        PerformatablEntityLock lock;
        double time = 0.0;
    };

    explicit WalkState(Actor* owner);
    ~WalkState() override;

    void enter() override;
    void leave() override;
    void update(double time, double dt) override;

    double getLastKickTime() const { return m_lastKickTime; }
    float getMaximumSurfaceAngle() const { return m_maximumSurfaceAngle; }
    float getKickMaximumMass() const { return m_kickMaximumMass; }
    float getSlowDownFactor() const { return m_slowDownFactor; }
    float getLockDuration() const { return m_lockDuration; }
    const std::vector<PushLock>& getLocks() const { return m_locks; }
    // Shown while something lies within laser range ahead of the camera,
    // and the closed one otherwise; null without a HUD.
    ImageHudComponent* getOpenReticle() const { return m_openReticle.get(); }
    ImageHudComponent* getClosedReticle() const { return m_closedReticle.get(); }
    // Configured for pushing; walking itself never gives it a body.
    const controllers::ConstantForceController& getPushForce() const { return m_pushForce; }
    WalkCameraStrategy* getWalkCameraStrategy() const;

private:
    void updateReticle(double dt);
    // Whether the ray from the camera along its view meets anything but the
    // player within the player's laser range.
    bool somethingInRange() const;
    void pushAndKick(double time);
    void push(const quarn::physics::Space::CollisionResult& contact, const quarn::math::Vector& forward,
              const quarn::math::Vector& up, double time);
    void kick(const quarn::physics::Space::CollisionResult& contact, double time);
    void lock(Entity* crystal, double time);
    void dropExpiredLocks(double time);
    bool isCurrent() const;

    double m_lastKickTime = 0.0;
    float m_maximumSurfaceAngle = 0.0f;
    float m_kickMaximumMass = 0.0f;
    float m_slowDownFactor = 0.0f;
    float m_lockDuration = 0.0f;
    ImageHudComponentRefPtr m_openReticle;
    ImageHudComponentRefPtr m_closedReticle;
    std::vector<PushLock> m_locks;
    controllers::ConstantForceController m_pushForce;
};

using WalkStateRefPtr = quarn::core::RefPtr<WalkState>;

} // namespace quarn::pebblewick::pellix::walkstate
