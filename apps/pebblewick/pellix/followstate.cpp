#include "apps/pebblewick/pellix/followstate.h"

#include "apps/pebblewick/pellix/followtarget.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/walkanimationstrategy.h"
#include "apps/pebblewick/pellix/walkcamerastrategy.h"

namespace quarn::pebblewick::pellix::followstate {

namespace {

// Only a released tool means anything: it ends the follow.
class FollowInputStrategy : public strategies::InputStrategy
{
public:
    explicit FollowInputStrategy(PellixState* owner) : m_owner(owner) {}

    void releaseTool(bool, bool, bool) override
    {
        if (Pellix* player = m_owner ? m_owner->getPellix() : nullptr)
            player->switchToState(Pellix::STATE_WALK);
    }

private:
    PellixState* m_owner;
};

} // namespace

FollowState::FollowState(Actor* owner) : PellixState(owner, "FollowState")
{
    setCameraStrategy(new walkstate::WalkCameraStrategy(this));
    setInputStrategy(new FollowInputStrategy(this));
    setAnimationStrategy(new walkstate::WalkAnimationStrategy(this));
    m_occlusionLimit = 0.0f;
}

void FollowState::update(double, double dt)
{
    // At the target the player keeps the last forward input it had.
    if (Pellix* player = getPellix(); player && m_followTarget)
        FollowTarget::walk(*player, *m_followTarget, m_followSpeed, dt);
}

} // namespace quarn::pebblewick::pellix::followstate
