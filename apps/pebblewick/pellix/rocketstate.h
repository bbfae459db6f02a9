#pragma once

#include "apps/pebblewick/model/genericentity.h"
#include "apps/pebblewick/model/performatablentitylock.h"
#include "apps/pebblewick/pellix/controllers/constantforcecontroller.h"
#include "apps/pebblewick/pellix/imagehudcomponent.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/walkanimationstrategy.h"
#include "apps/pebblewick/pellix/walkinputstrategy.h"
#include "apps/pebblewick/scenario/basetask.h"
#include "quarn/math/spline.h"
#include "quarn/objects/node.h"
#include "quarn/physics/particlesystem/particlesystem.h"

namespace quarn::pebblewick::pellix::walkstate {
class WalkState;
}

namespace quarn::pebblewick::pellix::rocketstate {

class Rocket;

// The rocket: a first press picks the object under the screen centre, arms
// the tool and shoots a small rocket along an arc to it, where it sticks
// and opens; the player walks on meanwhile. A second press ignites it:
// while the button is held the rocket burns, flickers its exhaust and
// pushes the object into its surface; releasing ends the burn.
class RocketState : public PellixState
{
public:
    // The state's timed steps, on the player's scheduler.
    class ArmRocketTask;
    class StartRocketTask;
    class UnarmRocketTask;
    class ToogleRocketParticleSystemTask;

    enum Phase : int { PHASE_IDLE = 0, PHASE_ARMED = 1, PHASE_FLYING = 2, PHASE_PLACED = 3, PHASE_BURNING = 4 };

    static constexpr float DEFAULT_SPEED = 40.0f;
    static constexpr double ARM_DELAY = 0.5;
    static constexpr double START_DELAY = 0.2;
    static constexpr double UNARM_DELAY = 0.2;
    static constexpr double FIRST_FLICKER = 0.2;
    static constexpr double FIRST_FLICKER_SPREAD = 0.4;
    static constexpr double FLICKER = 0.1;
    static constexpr double FLICKER_SPREAD = 0.1;
    static constexpr int PATH_KIND = 3;
    // A target at the launch point still flies for a frame: a path whose
    // points all share time 0 has no shape.
    static constexpr float MINIMUM_FLIGHT_TIME = 1.0f / 60.0f;
    // A target moving more than this much flight time moves the path's end.
    static constexpr float FOLLOW_THRESHOLD = 0.1f;
    // sin 45 degrees: closer to the inward normal line the push has no torque.
    static constexpr float CENTRAL_PUSH = 0.707f;
    static constexpr float MAXIMUM_SPIN = 4.0f;
    static constexpr float ENGINE_OUTPUT = 100.0f;
    static constexpr float SMOKE_OUTPUT = 200.0f;

    RocketState(Actor* owner, walkstate::WalkState* walk);
    ~RocketState() override;

    // Needs the rocket; a placed rocket is always ready, otherwise a target.
    bool canEnter() override;
    void enter() override;
    void leave() override;
    void update(double time, double dt) override;

    bool pickRocketTarget();
    void resetRocket();
    void launchRocket();
    void buildFlightPath();
    void followTarget();
    void checkArrival();
    void ignite();
    void setBurning(bool on);
    void applyThrust();
    void stopRocket();
    void cancelRocketTasks();

    int getPhase() const { return m_phase; }
    void setPhase(int phase) { m_phase = phase; }
    bool isBurning() const { return m_burning; }
    Entity* getTarget() const { return m_targetLock.getEntity(); }
    const quarn::math::Vector& getTargetPoint() const { return m_targetPoint; }
    void setTargetPoint(const quarn::math::Vector& point) { m_targetPoint = point; }
    const quarn::math::Vector& getTargetLocalPoint() const { return m_targetLocalPoint; }
    const quarn::math::Vector& getTargetLocalNormal() const { return m_targetLocalNormal; }
    const quarn::math::Vector& getLaunchPoint() const { return m_launchPoint; }
    quarn::math::Spline& getFlightPath() { return m_flightPath; }
    float getSpeed() const { return m_speed; }
    Rocket* getRocket() const { return m_rocket.get(); }
    ImageHudComponent* getHudComponent() const { return m_hudComponent.get(); }
    quarn::physics::particlesystem::ParticleSystem* getEngineParticles() const { return m_engineParticles.get(); }
    quarn::physics::particlesystem::ParticleSystem* getSmokeParticles() const { return m_smokeParticles.get(); }
    quarn::objects::Node* getEngineNode() const { return m_engineNode.get(); }
    quarn::objects::Node* getSmokeNode() const { return m_smokeNode.get(); }
    controllers::ConstantForceController& getForce() { return m_force; }
    walkstate::WalkState* getWalkState() const { return m_walkState; }
    // The time of the flight path's last point; 0 without points.
    float flightEnd() const;

private:
    Scheduler* scheduler() const;

    bool m_burning = false;
    int m_phase = PHASE_IDLE;
    PerformatablEntityLock m_targetLock;
    quarn::math::Vector m_targetLocalPoint{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_targetPoint{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Spline m_flightPath{PATH_KIND};
    quarn::math::Vector m_launchPoint{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_targetLocalNormal{0.0f, 0.0f, 0.0f, 1.0f};
    float m_speed = DEFAULT_SPEED;
    quarn::core::RefPtr<Rocket> m_rocket;
    ImageHudComponentRefPtr m_hudComponent;
    quarn::objects::NodeRefPtr m_engineNode;
    quarn::objects::NodeRefPtr m_smokeNode;
    quarn::physics::particlesystem::ParticleSystemRefPtr m_engineParticles;
    quarn::physics::particlesystem::ParticleSystemRefPtr m_smokeParticles;
    walkstate::WalkState* m_walkState;
    controllers::ConstantForceController m_force;
};

using RocketStateRefPtr = quarn::core::RefPtr<RocketState>;

// The small rocket entity: it rides the state's flight path, turned along
// its flight, with a smoke trail; closed while flying, open once placed.
// It has no body: joining the world only hangs its node into the level.
class Rocket : public GenericEntity
{
public:
    static constexpr const char* TYPE = "rocket";
    // 3 pi / 2 about x: the model's nose is its y axis.
    static constexpr float NOSE_TURN = 4.712389f;
    static constexpr double LOOK_AHEAD = 0.1;
    static constexpr float TURN_EPSILON = 0.001f;

    explicit Rocket(RocketState* state);
    Rocket(const Rocket& other) = default;

    Entity* clone() const override { return new Rocket(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    void update(double time, double dt) override;

    // The model shown: closed while flying, open once placed.
    void showModel(quarn::objects::Node* model);
    void hideModels();

    RocketState* getState() const { return m_state; }
    // The state is going: the rocket keeps its place from now on.
    void forgetState() { m_state = nullptr; }
    quarn::physics::particlesystem::ParticleSystem* getFlyingParticles() const { return m_flyingParticles.get(); }
    quarn::objects::Node* getOpenModel() const { return m_openModel.get(); }
    quarn::objects::Node* getClosedModel() const { return m_closedModel.get(); }
    double getFlightTime() const { return m_flightTime; }
    void setFlightTime(double time) { m_flightTime = time; }

    // The rotation of a rocket whose nose points along the direction.
    static quarn::math::Quaternion noseAlong(const quarn::math::Vector& direction);

private:
    RocketState* m_state;
    quarn::physics::particlesystem::ParticleSystemRefPtr m_flyingParticles;
    quarn::objects::NodeRefPtr m_flyingSmokeNode;
    quarn::objects::NodeRefPtr m_openModel;
    quarn::objects::NodeRefPtr m_closedModel;
    double m_flightTime = 0.0;
};

using RocketRefPtr = quarn::core::RefPtr<Rocket>;

// A press ignites a placed rocket or starts a new shot; laser and rope go
// on as from walking, also when released; walking and looking as walking.
class RocketInputStrategy : public walkstate::WalkInputStrategy
{
public:
    RocketInputStrategy(RocketState* state, strategies::LookCameraStrategy* camera)
        : WalkInputStrategy(state, camera), m_state(state)
    {
    }

    void pressTool(bool laser, bool rope, bool rocket) override;
    void releaseTool(bool laser, bool rope, bool rocket) override;
    void jumpHeld() override {}

private:
    RocketState* m_state;
};

// Walking once the rocket is off; before, the player turns to the view and
// aims the tool at the target.
class RocketAnimationStrategy : public walkstate::WalkAnimationStrategy
{
public:
    // 4 pi radians per second.
    static constexpr float TURN_RATE = 12.566371f;

    explicit RocketAnimationStrategy(RocketState* state) : WalkAnimationStrategy(state), m_state(state) {}
    void update(double time, double dt) override;

    // One step of the heading towards the target, the short way round, by
    // at most the turn; the angles are first taken into [0, 2 pi).
    static float turnHeading(float heading, float target, float maximumTurn);

private:
    RocketState* m_state;
};

class RocketState::ArmRocketTask : public Task<RocketState*>
{
public:
    using Task::Task;
    void run() override;
};

class RocketState::StartRocketTask : public Task<RocketState*>
{
public:
    using Task::Task;
    void run() override;
};

class RocketState::UnarmRocketTask : public Task<RocketState*>
{
public:
    using Task::Task;
    void run() override;
};

// Switches the exhaust while the rocket burns, every 0.1 to 0.2 s.
class RocketState::ToogleRocketParticleSystemTask : public Task<RocketState*>
{
public:
    using Task::Task;
    void run() override;
};

} // namespace quarn::pebblewick::pellix::rocketstate
