#pragma once

#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/scenario/basetask.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::pellix::aimstate {
class AimState;
}
namespace quarn::pebblewick::pellix::walkstate {
class WalkState;
}

namespace quarn::pebblewick::pellix::cutstate {

class CutAnimationStrategy;
class CutCameraStrategy;

// Plays a committed cut: the laser leaves the player's hand and sweeps
// along the drawn line over the marked stones for a planned time, sparks
// fly where it touches, each stone is cut once the beam has passed its
// start, and when the time is up the finish task cuts the rest and the
// player walks again.
class CutState : public PellixState
{
public:
    static constexpr float OCCLUSION_LIMIT = 0.5f;
    // Longer cuts are watched over the player's shoulder.
    static constexpr double LONG_CUT = 2.0;
    // Lifted faster than this, the player lets go of the cut.
    static constexpr float LIFT_SPEED = 1.0f;
    // The profile statistic of finished cuts.
    static constexpr int STAT_FINISHED_CUTS = 1;
    static constexpr int CUT_EXPRESSION = 5;
    static constexpr float BEAM_RADIUS = 0.04f;
    static constexpr float BEAM_LENGTH = 50.0f;

    CutState(Actor* owner, aimstate::AimState* aim, walkstate::WalkState* walk);
    ~CutState() override;

    void enter() override;
    void leave() override;
    void update(double time, double dt) override;

    void laserOn();
    void laserOff();
    // Takes every finish task of this state off the scheduler.
    void removeFinishTasks();
    // What the finish task does when it is due.
    void finish();

    // The sweep has passed the crystal: it is cut at the next update of the
    // state, outside the walk over the scene graph that runs the sweep.
    void queueCut(Crystal* crystal);
    // Cuts what the sweep has passed.
    void performQueuedCuts();
    const std::vector<CrystalRefPtr>& getQueuedCuts() const { return m_queuedCuts; }

    aimstate::AimState* getAimState() const { return m_aimState; }
    walkstate::WalkState* getWalkState() const { return m_walkState; }
    bool isLaserActive() const { return m_laserActive; }
    soundsystem::SoundController* getLaserSound() const { return m_laserSound.get(); }
    quarn::objects::Node* getLaserNode() const { return m_laserNode.get(); }
    quarn::objects::Node* getBeamNode() const { return m_beamNode.get(); }
    CutAnimationStrategy* getCutAnimationStrategy() const;
    CutCameraStrategy* getCutCameraStrategy() const;

private:
    void buildBeam();
    void placeCamera();
    void showTypo();

    aimstate::AimState* m_aimState;
    walkstate::WalkState* m_walkState;
    bool m_laserActive = false;
    soundsystem::SoundControllerRefPtr m_laserSound;
    quarn::objects::NodeRefPtr m_laserNode;
    quarn::objects::NodeRefPtr m_beamNode;
    std::vector<CrystalRefPtr> m_queuedCuts;
};

using CutStateRefPtr = quarn::core::RefPtr<CutState>;

// Ends the cut state when the planned time is up; a task that finds
// another state current does nothing.
class FinishBulletTimeTask : public Task<CutState*>
{
public:
    explicit FinishBulletTimeTask(CutState* state) : Task(state) {}
    void run() override;
};

} // namespace quarn::pebblewick::pellix::cutstate
