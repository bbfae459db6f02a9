#pragma once

#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/rotationcamerastrategy.h"
#include "apps/pebblewick/scenario/basetask.h"

namespace quarn::pebblewick::pellix::walkstate {
class WalkState;
}

namespace quarn::pebblewick::pellix::restartstate {

// The player asked to restart while alive: the screen fades out and after a
// second, or at once at a tool press, the level goes back to its newest
// backup, which brings the player back as it was then.
class RestartState : public PellixState
{
public:
    static constexpr double REBIRTH_DELAY = 1.0;
    static constexpr float FADE_DURATION = 0.5f;

    RestartState(Actor* owner, walkstate::WalkState* walk);

    // Not while the player is dead.
    bool canEnter() override;
    void enter() override;
    void leave() override;

    // Drops the pending rebirth and fade and restores the newest backup.
    void rebirth();

    walkstate::WalkState* getWalkState() const { return m_walkState; }

private:
    void cancelTasks();

    walkstate::WalkState* m_walkState;
};

using RestartStateRefPtr = quarn::core::RefPtr<RestartState>;

// Turns about the player as the other states' rotation cameras do.
class RestartCameraStrategy : public strategies::RotationCameraStrategy
{
public:
    using RotationCameraStrategy::RotationCameraStrategy;
};

// The look still turns the camera; any tool press restarts at once.
class RestartInputStrategy : public strategies::InputStrategy
{
public:
    static constexpr float PITCH_LIMIT = 1.2566371f;
    static constexpr double COUNTDOWN_END = 0.00001;

    explicit RestartInputStrategy(RestartState* state) : m_state(state) {}

    void look(float x, float y, float sensitivity, bool firstButton, bool secondButton, bool invert,
              int device) override;
    void pressTool(bool laser, bool rope, bool rocket) override;
    void exitCountdown(double value) override;

private:
    RestartState* m_state;
};

// Nothing is animated while the screen fades.
class RestartAnimationStrategy : public strategies::AnimationStrategy
{
public:
    using AnimationStrategy::AnimationStrategy;
    void update(double time, double dt) override;
};

// The timed rebirth; only while the restart state is current.
class RebirthTask : public Task<RestartState*>
{
public:
    using Task::Task;
    void run() override;
};

} // namespace quarn::pebblewick::pellix::restartstate
