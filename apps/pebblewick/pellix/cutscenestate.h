#pragma once

#include "apps/pebblewick/pellix/pellixstate.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::pellix::walkstate {
class WalkState;
}

namespace quarn::pebblewick::pellix::cutscenestate {

// The player under a cutscene script: the player's and the level's input
// are off and the cutscene's on, the radio announces no songs, and the
// player stands still unless the script sends it walking to a node. Leaving
// gives the player back its face, camera and input and the scenario's bars
// slide out.
class CutSceneState : public PellixState
{
public:
    // Shares the walk state's camera and animation strategies.
    CutSceneState(Actor* owner, walkstate::WalkState* walk);

    // Not while the player is dead or restarting.
    bool canEnter() override;
    void enter() override;
    void leave() override;
    void update(double time, double dt) override;

    // An empty node stops the walk where the player stands.
    void setFollowTarget(quarn::objects::Node* node);
    quarn::objects::Node* getFollowTarget() const { return m_followTarget.get(); }
    float getFollowSpeed() const { return m_followSpeed; }
    void setFollowSpeed(float speed) { m_followSpeed = speed; }
    bool getSavedBubbleFlag() const { return m_savedBubbleFlag; }

private:
    void restoreFace();
    void restoreCamera();
    void restoreScenario();
    void stopWalking();

    bool m_savedBubbleFlag = false;
    float m_followSpeed = 0.0f;
    quarn::objects::NodeRefPtr m_followTarget;
};

using CutSceneStateRefPtr = quarn::core::RefPtr<CutSceneState>;

} // namespace quarn::pebblewick::pellix::cutscenestate
