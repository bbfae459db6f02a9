#pragma once

#include <string>

#include "apps/pebblewick/pellix/animationstrategy.h"
#include "apps/pebblewick/pellix/inputstrategy.h"
#include "apps/pebblewick/pellix/lookcamerastrategy.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::pellix::cutmechanics {
struct CutPlan;
}

namespace quarn::pebblewick::pellix::cutstate {

class CutState;

// The look camera, set up from the walking camera when the cut starts.
class CutCameraStrategy : public strategies::LookCameraStrategy
{
public:
    CutCameraStrategy(CutState* owner, strategies::LookCameraStrategy* walkCamera);

    // The walking camera's pitch and yaw; a long cut is watched over the
    // shoulder from nearer, a short one from the walking camera's boom.
    void setUp(double duration);

    strategies::LookCameraStrategy* getWalkCamera() const { return m_walkCamera; }

private:
    strategies::LookCameraStrategy* m_walkCamera;
};

// The player stands still while cutting; the camera turns, and releasing
// any tool ends the cut.
class CutInputStrategy : public strategies::InputStrategy
{
public:
    explicit CutInputStrategy(CutState* owner);

    void look(float x, float y, float sensitivity, bool firstButton, bool secondButton, bool invert,
              int device) override;
    void releaseTool(bool laser, bool rope, bool rocket) override;

private:
    CutState* m_state;
};

// Sweeps the laser along the line over the planned time.
class CutAnimationStrategy : public strategies::AnimationStrategy
{
public:
    static constexpr float T_EPSILON = 0.00001f;

    explicit CutAnimationStrategy(CutState* owner);

    // The planned time of the cut from the length of the hit path along the
    // line and the cut speed, within the shortest and longest times.
    void planCut();
    void update(double time, double dt) override;

    // The cut's time from the hit path's length, always finite: settings
    // that would give none are logged and replaced.
    static double cutDuration(float pathLength);
    // The length of the plan's hit path projected on the line.
    static float hitPathLength(const cutmechanics::CutPlan& plan);

    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    double getElapsed() const { return m_elapsed; }
    double getDuration() const { return m_duration; }

private:
    void sparkAt(const quarn::math::Vector& from, const quarn::math::Vector& direction);
    void placeBeam(const quarn::math::Vector& target);

    CutState* m_state;
    bool m_active = false;
    double m_elapsed = 0.0;
    double m_duration = 0.0;
};

using CutCameraStrategyRefPtr = quarn::core::RefPtr<CutCameraStrategy>;
using CutInputStrategyRefPtr = quarn::core::RefPtr<CutInputStrategy>;
using CutAnimationStrategyRefPtr = quarn::core::RefPtr<CutAnimationStrategy>;

} // namespace quarn::pebblewick::pellix::cutstate
