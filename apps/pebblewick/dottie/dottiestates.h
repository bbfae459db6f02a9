#pragma once

#include "apps/pebblewick/actor/actorstate.h"
#include "apps/pebblewick/audio/soundcontroller.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"
#include "quarn/navigation/route.h"

namespace quarn::pebblewick {
class Dottie;
class DottieAnimationController;
class DottieHole;
} // namespace quarn::pebblewick

// The creature's twelve states. The standing ones (idle, watch, throw,
// cover, disabled, cutscene) react to the distance d to the player against
// the creature's range R; the walking ones steer it along routes over the
// navigation mesh between the holes of the level.
namespace quarn::pebblewick::dottie {

class State : public ActorState
{
public:
    State(Dottie* owner, const char* name);

    // Turns the creature towards what the state is interested in: the
    // player for the standing states.
    virtual void faceTarget();

protected:
    Dottie& dottie() const;
    DottieAnimationController* animation() const;
    float distance() const;
    float range() const;
    // Switches the creature to the entry at the index.
    void switchTo(int index);
    // Turns the node to look at the player horizontally.
    void lookAtPlayer();
};

using StateRefPtr = quarn::core::RefPtr<State>;

// ---- standing states ----

class DottieIdleState : public State
{
public:
    explicit DottieIdleState(Dottie* owner) : State(owner, "IdleState") {}
    void enter() override;
    void leave() override {}
    void update(double time, double dt) override;
    double getTurnTimer() const { return m_turnTimer; }

private:
    double m_turnTimer = 0.0;
};

class DottieWatchState : public State
{
public:
    explicit DottieWatchState(Dottie* owner) : State(owner, "WatchState") {}
    ~DottieWatchState() override;
    void enter() override;
    void leave() override;
    void update(double time, double dt) override;
    soundsystem::SoundController* getWarningSound() const { return m_warningSound.get(); }

private:
    soundsystem::SoundControllerRefPtr m_warningSound;
};

class DottieThrowState : public State
{
public:
    explicit DottieThrowState(Dottie* owner) : State(owner, "ThrowState") {}
    void enter() override;
    void leave() override {}
    void update(double time, double dt) override;
    double getThrowTimer() const { return m_throwTimer; }

private:
    // Starts the throw animation and the stone, and the next 3 to 7 s.
    void throwAtPlayer();

    double m_throwTimer = 0.0;
};

class DottieCoverState : public State
{
public:
    explicit DottieCoverState(Dottie* owner) : State(owner, "CoverState") {}
    void enter() override;
    void leave() override;
    void update(double time, double dt) override;
};

// The creature dies: it ducks, shows a skull, counts for the player and
// leaves the world.
class DottieDisabledState : public State
{
public:
    explicit DottieDisabledState(Dottie* owner) : State(owner, "DisabledState") {}
    void enter() override;
    void leave() override;
    void update(double, double) override {}
};

class DottieCutsceneState : public State
{
public:
    explicit DottieCutsceneState(Dottie* owner) : State(owner, "DottieCutsceneState") {}
    void enter() override;
    void leave() override {}
    void update(double, double) override {}
};

// ---- walking states ----

class DottieWalkState : public State
{
public:
    explicit DottieWalkState(Dottie* owner) : State(owner, "WalkState") {}
    // Towards the route's next waypoint.
    void faceTarget() override;
    void enter() override;
    void leave() override {}
    void update(double time, double dt) override;

    // Heads for the target hole, or another one when there is none.
    void planRoute();
    void advanceWaypoint();
    void checkBlocked();
    void followRoute(float speed);

    quarn::navigation::Route& getRoute() { return m_route; }

protected:
    void holdWalk();

    quarn::navigation::Route m_route;
};

class DottieFleeState : public DottieWalkState
{
public:
    using DottieWalkState::DottieWalkState;
    void enter() override;
    void update(double time, double dt) override;
};

class DottieAppearState : public DottieWalkState
{
public:
    using DottieWalkState::DottieWalkState;
    void enter() override;
    void update(double time, double dt) override;
    double getShowTimer() const { return m_showTimer; }

private:
    double m_showTimer = 0.0;
};

class DottieJumpInHoleState : public DottieWalkState
{
public:
    using DottieWalkState::DottieWalkState;
    ~DottieJumpInHoleState() override;
    void enter() override;
    void leave() override;
    void update(double time, double dt) override;
    const quarn::math::Vector& getJumpVelocity() const { return m_jumpVelocity; }
    bool isMoving() const { return m_moving; }

private:
    double m_jumpTimer = 0.0;
    bool m_moving = false;
    quarn::math::Vector m_jumpVelocity;
    // Where the creature reappears, chosen once when the jump is over.
    quarn::core::RefPtr<DottieHole> m_destination;
};

class DottieJumpDeadState : public DottieWalkState
{
public:
    using DottieWalkState::DottieWalkState;
    void enter() override;
    void update(double time, double dt) override;
    bool isRunning() const { return m_running; }

private:
    double m_jumpTimer = 0.0;
    bool m_running = false;
};

class DottieWalkWaypointState : public DottieWalkState
{
public:
    using DottieWalkState::DottieWalkState;
    void enter() override;
    void update(double time, double dt) override;
};

} // namespace quarn::pebblewick::dottie
