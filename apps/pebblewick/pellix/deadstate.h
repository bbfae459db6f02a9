#pragma once

#include "apps/pebblewick/pellix/mannerofdeath.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/rotationcamerastrategy.h"
#include "apps/pebblewick/scenario/basetask.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::pellix::walkstate {
class WalkState;
}

namespace quarn::pebblewick::pellix::deadstate {

// The player after a death: the body goes limp as a ragdoll, the camera
// frames it by the manner of death, the game-over word pops up after 2 s,
// the screen fades out at 4 s and at 5 s (or at a tool press) the level goes
// back to its newest backup.
class DeadState : public PellixState, public MannerOfDeathStore
{
public:
    using MannerOfDeath = deadstate::MannerOfDeath;

    static constexpr double GAME_OVER_DELAY = 2.0;
    static constexpr double FADE_DELAY = 4.0;
    static constexpr float FADE_DURATION = 0.5f;
    static constexpr double REBIRTH_DELAY = 5.0;
    static constexpr float CAMERA_PROBE_RADIUS = 0.5f;
    static constexpr float CAMERA_PROBE_STEP = 0.5f;
    static constexpr float CAMERA_PROBE_RANGE = 40.0f;
    static constexpr float CAMERA_BOOM_LENGTH = 10.0f;

    DeadState(Actor* owner, walkstate::WalkState* walk);

    // Not while the player is restarting: dying then is ignored.
    bool canEnter() override;
    void enter() override;
    void leave() override;

    void setMannerOfDeath(MannerOfDeath manner) override { m_mannerOfDeath = manner; }
    MannerOfDeath getMannerOfDeath() const { return m_mannerOfDeath; }

    // Cancels the timed work and restores the level's newest backup.
    void rebirth();
    // Backs a camera boom away from the origin along the direction until
    // it is in free space: the eye up to ten units beyond the first free
    // place, the pivot half-way.
    void placeStoneDeathCamera(const quarn::math::Vector& origin, const quarn::math::Vector& direction);

    const quarn::math::Vector& getDeathPosition() const { return m_deathPosition; }
    const quarn::math::Vector& getCameraPivot() const { return m_cameraPivot; }
    const quarn::math::Vector& getCameraEye() const { return m_cameraEye; }
    walkstate::WalkState* getWalkState() const { return m_walkState; }

private:
    void cancelTasks();
    void stopCharacter();
    void launchRagdoll();
    void placeCamera();

    quarn::math::Vector m_deathPosition{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_cameraPivot{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_cameraEye{0.0f, 0.0f, 0.0f, 1.0f};
    walkstate::WalkState* m_walkState;
    MannerOfDeath m_mannerOfDeath = MOD_ENDLESSFALL;
};

using DeadStateRefPtr = quarn::core::RefPtr<DeadState>;

// Frames the body: the boom the state placed, looking at the body's pivot
// bone (a fall) or at the place of death (a stone).
class DeadCameraStrategy : public strategies::RotationCameraStrategy
{
public:
    static constexpr int MODE = 3;
    static constexpr float PIVOT_DISTANCE = 5.0f;
    static constexpr const char* PIVOT_BONE = "Ref_pellix:pellix_joint_pivot";

    explicit DeadCameraStrategy(DeadState* owner);
    void update(double time, double dt) override;

private:
    quarn::math::Vector bodyPivot() const;
    DeadState* m_state;
};

// Every tool press rebirths; movement only marks the device.
class DeadInputStrategy : public strategies::InputStrategy
{
public:
    static constexpr double COUNTDOWN_END = 0.00001;

    explicit DeadInputStrategy(DeadState* state) : m_state(state) {}

    void pressTool(bool laser, bool rope, bool rocket) override;
    void exitCountdown(double value) override;

private:
    DeadState* m_state;
};

// The ragdoll moves the body; nothing is animated.
class DeadAnimationStrategy : public strategies::AnimationStrategy
{
public:
    using AnimationStrategy::AnimationStrategy;
    void update(double time, double dt) override;
};

// The timed rebirth; only while the dead state is current.
class RebirthTask : public Task<DeadState*>
{
public:
    using Task::Task;
    void run() override;
};

// The game-over word over the body; only while the dead state is current.
class GameOverTypoTask : public Task<DeadState*>
{
public:
    using Task::Task;
    void run() override;
};

} // namespace quarn::pebblewick::pellix::deadstate
