#pragma once

#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/walkanimationstrategy.h"
#include "apps/pebblewick/pellix/walkinputstrategy.h"
#include "quarn/animate/tilesheetanimation.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::pellix::walkstate {
class WalkState;
}

namespace quarn::pebblewick::pellix::confusedstate {

// The short daze after a stone hit: a ring of stones and a swoosh circle
// the player's head, the controls are halved and reversed, tools are
// refused, and after 3.5 seconds the player walks again.
class ConfusedState : public PellixState
{
public:
    static constexpr double DURATION = 3.5;

    ConfusedState(Actor* owner, walkstate::WalkState* walk);
    ~ConfusedState() override;

    void enter() override;
    void leave() override;
    void update(double time, double dt) override;

    double getConfusedTime() const { return m_confusedTime; }
    quarn::objects::Node* getDizzyStones() const { return m_dizzyStones.get(); }
    quarn::objects::Node* getDizzySwoosh() const { return m_dizzySwoosh.get(); }

private:
    void detachNodes();

    walkstate::WalkState* m_walk;
    double m_confusedTime = 0.0;
    quarn::objects::NodeRefPtr m_dizzyStones;
    quarn::objects::NodeRefPtr m_dizzySwoosh;
    quarn::core::RefPtr<quarn::animate::TileSheetAnimationController> m_swooshAnimation;
};

// Walking input at half strength and reversed; no tools, no held jump.
class ConfusedInputStrategy : public walkstate::WalkInputStrategy
{
public:
    static constexpr float FACTOR = -0.5f;

    using WalkInputStrategy::WalkInputStrategy;
    void releaseTool(bool, bool, bool) override {}
    void pressTool(bool, bool, bool) override {}
    void jumpHeld() override {}
    void sideKey(float value) override { WalkInputStrategy::sideKey(value * FACTOR); }
    void forwardKey(float value) override { WalkInputStrategy::forwardKey(value * FACTOR); }
    void sideAxis(float value) override { WalkInputStrategy::sideAxis(value * FACTOR); }
    void forwardAxis(float value) override { WalkInputStrategy::forwardAxis(value * FACTOR); }
};

// The legs keep the walk blend; the upper body shows only the daze.
class ConfusedAnimationStrategy : public walkstate::WalkAnimationStrategy
{
public:
    using WalkAnimationStrategy::WalkAnimationStrategy;
    void update(double time, double dt) override;
};

using ConfusedStateRefPtr = quarn::core::RefPtr<ConfusedState>;

} // namespace quarn::pebblewick::pellix::confusedstate
