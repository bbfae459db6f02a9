#pragma once

#include "apps/pebblewick/pellix/pellixstate.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::pellix::followstate {

// Walks the player towards a node with the walking camera and animation;
// releasing a tool gives the player back its walk.
class FollowState : public PellixState
{
public:
    explicit FollowState(Actor* owner);

    void enter() override {}
    void leave() override {}
    void update(double time, double dt) override;

    quarn::objects::Node* getFollowTarget() const { return m_followTarget.get(); }
    void setFollowTarget(quarn::objects::Node* node) { m_followTarget = node; }
    float getFollowSpeed() const { return m_followSpeed; }
    void setFollowSpeed(float speed) { m_followSpeed = speed; }

private:
    float m_followSpeed = 1.0f;
    quarn::objects::NodeRefPtr m_followTarget;
};

using FollowStateRefPtr = quarn::core::RefPtr<FollowState>;

} // namespace quarn::pebblewick::pellix::followstate
