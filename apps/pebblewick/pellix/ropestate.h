#pragma once

#include "apps/pebblewick/model/performatablentitylock.h"
#include "apps/pebblewick/model/rope.h"
#include "apps/pebblewick/pellix/controllers/constantforcecontroller.h"
#include "apps/pebblewick/pellix/imagehudcomponent.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/walkcamerastrategy.h"
#include "apps/pebblewick/pellix/walkinputstrategy.h"
#include "apps/pebblewick/scenario/basetask.h"
#include "quarn/core/controller.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::pellix::walkstate {
class WalkState;
}

namespace quarn::pebblewick::pellix::ropestate {

class RopeController;
class RopeRunCameraStrategy;
class RopeAnimationStrategy;
class FallRopeAnimationStrategy;

// The grappling claw: while the rope button is held the claw is shot at
// the object under the screen centre, a rope joins the player's hand to it,
// and walking away pulls the object with a force that grows with the
// rope's stretch. Near ledges and on a taut rope the player slows down.
class RopeState : public PellixState
{
public:
    static constexpr double CLAW_DELAY = 0.7;
    static constexpr float ANCHOR_LIFT = 0.05f;
    static constexpr float MAXIMUM_ANCHOR_DISTANCE = 20000.0f;
    static constexpr int MINIMUM_SEGMENTS = 5;
    static constexpr int MAXIMUM_SEGMENTS = 15;
    static constexpr float SEGMENTS_PER_UNIT = 0.5f;
    static constexpr float ROPE_MASS = 1.0f;
    // The rope may be this much longer than the ends are apart before it pulls.
    static constexpr float SLACK = 0.2f;
    // 10 % over-stretch pulls with full strength.
    static constexpr float STRETCH_GAIN = 10.0f;
    static constexpr float ROPE_SPEED = 0.7f;
    static constexpr float LEDGE_REACH = 2.0f;
    static constexpr float LEDGE_GAIN = 0.475f;
    static constexpr float LEDGE_FLOOR = 0.05f;
    // pi/16: the anchor lies straight below the player.
    static constexpr float HANGING_DOWN_ANGLE = 0.19634955f;
    static constexpr float EPSILON = 0.00001f;

    RopeState(Actor* owner, walkstate::WalkState* walk);
    ~RopeState() override;

    // Needs the tool, the ground under the feet and an anchor within range.
    bool canEnter() override;
    void enter() override;
    void leave() override;
    void update(double time, double dt) override;

    // Builds the rope to the anchor and the pull; nothing once a rope is out.
    void fireClaw();
    // The slow-down factor for a movement in the direction: below 1 while
    // the player walks away on an over-stretched rope, which also sets the
    // pull's strength for the frame; previous without a direction or joint.
    float ropeTension(const quarn::math::Vector& direction, float previous);

    Entity* getAnchor() const { return m_anchorLock.getEntity(); }
    const quarn::math::Vector& getAnchorPoint() const { return m_anchorPoint; }
    const quarn::math::Vector& getAnchorNormal() const { return m_anchorNormal; }
    float getAnchorDistance() const { return m_anchorDistance; }
    Rope* getRope() const { return m_rope.get(); }
    RopeController* getRopeController() const { return m_ropeController.get(); }
    quarn::objects::Node* getClaw() const { return m_claw.get(); }
    ImageHudComponent* getHudComponent() const { return m_hudComponent.get(); }
    double getHangTime() const { return m_hangTime; }
    double getMaximumHangDuration() const { return m_maximumHangDuration; }
    float getSlowDown() const { return m_slowDown; }
    RopeRunCameraStrategy* getRopeCamera() const { return m_runCameraStrategy.get(); }
    FallRopeAnimationStrategy* getFallAnimationStrategy() const { return m_fallAnimationStrategy.get(); }
    walkstate::WalkState* getWalkState() const { return m_walkState; }
    // Where the claw is in the world: at the anchor, turned by its node.
    quarn::math::Vector clawWorldPosition() const;

private:
    bool isCurrent() const;
    void slowDownAtLedges();
    void placeClaw(quarn::objects::Node& anchorNode);

    PerformatablEntityLock m_anchorLock;
    quarn::math::Vector m_anchorPoint{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_anchorNormal{0.0f, 0.0f, 0.0f, 1.0f};
    ImageHudComponentRefPtr m_hudComponent;
    float m_anchorDistance = 0.0f;
    quarn::core::RefPtr<RopeRunCameraStrategy> m_runCameraStrategy;
    quarn::core::RefPtr<RopeAnimationStrategy> m_ropeAnimationStrategy;
    quarn::core::RefPtr<FallRopeAnimationStrategy> m_fallAnimationStrategy;
    quarn::core::RefPtr<RopeController> m_ropeController;
    RopeRefPtr m_rope;
    double m_hangTime = 0.0;
    double m_maximumHangDuration = 0.0;
    quarn::objects::NodeRefPtr m_claw;
    walkstate::WalkState* m_walkState;
    float m_slowDown = 1.0f;
};

using RopeStateRefPtr = quarn::core::RefPtr<RopeState>;

// The pull on the anchored body, run with the character controller's own
// controllers: the strength the state's stretch test set for the frame,
// along the rope towards the player, then used up.
class RopeController : public quarn::core::Controller
{
public:
    explicit RopeController(RopeState* state);
    RopeController(const RopeController& other);

    void evaluate(double time, double dt) override;
    quarn::core::Controller* clone() const override { return new RopeController(*this); }
    // Pulls the anchor's body at its attachment against the rope's run
    // from the player's end to the anchor's, with the frame's strength,
    // which is used up; ends that coincide pull nothing.
    void pull(const quarn::math::Vector& alongRope, quarn::physics::Body* anchorBody,
              const quarn::math::Vector& attachment, double time, double dt);

    float getStrength() const { return m_strength; }
    void setStrength(float strength) { m_strength = strength; }
    // The state is going: the controller pulls no more.
    void forgetState() { m_state = nullptr; }
    const controllers::ConstantForceController& getForce() const { return m_force; }

private:
    RopeState* m_state;
    float m_strength = 0.0f;
    controllers::ConstantForceController m_force;
};

// The walk camera at the full boom length.
class RopeRunCameraStrategy : public walkstate::WalkCameraStrategy
{
public:
    using WalkCameraStrategy::WalkCameraStrategy;
    void update(double time, double dt) override;
};

// The player aims the tool at the claw; the rope follows the hand.
class RopeAnimationStrategy : public strategies::AnimationStrategy
{
public:
    explicit RopeAnimationStrategy(RopeState* state) : AnimationStrategy(state), m_state(state) {}
    void update(double time, double dt) override;

protected:
    void aimAtClaw(bool needsController);
    RopeState* m_state;
};

// As the rope's, with the in-air pose faded in instead of the legs
// animated; kept for hanging on the rope, not installed.
class FallRopeAnimationStrategy : public RopeAnimationStrategy
{
public:
    static constexpr const char* IN_AIR = "lpellixinair";
    using RopeAnimationStrategy::RopeAnimationStrategy;
    void update(double time, double dt) override;
};

// Looks without the pad's curve, moves only while the character is active,
// and any tool release ends the rope; no jumping.
class RopeInputStrategy : public walkstate::WalkInputStrategy
{
public:
    RopeInputStrategy(RopeState* state, strategies::LookCameraStrategy* camera)
        : WalkInputStrategy(state, camera)
    {
    }

    void look(float x, float y, float sensitivity, bool firstButton, bool secondButton, bool invert,
              int device) override;
    void releaseTool(bool laser, bool rope, bool rocket) override;
    void pressTool(bool, bool, bool) override {}
    void sideKey(float value) override;
    void forwardKey(float value) override;
    void sideAxis(float value) override;
    void forwardAxis(float value) override;
    void jumpPressed() override {}
    void jumpHeld() override {}
    void jumpReleased() override {}

private:
    bool characterActive() const;
};

// Fires the claw when the arm has swung, if the rope state is still the
// player's.
class UnarmTask : public Task<RopeState*>
{
public:
    using Task::Task;
    void run() override;
};

} // namespace quarn::pebblewick::pellix::ropestate
