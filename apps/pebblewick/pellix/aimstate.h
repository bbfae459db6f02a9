#pragma once

#include "apps/pebblewick/pellix/cutmechanics.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/splitmarker.h"
#include "quarn/graphics/material.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::pellix::walkstate {
class WalkState;
}

namespace quarn::pebblewick::pellix::aimstate {

class AimCameraStrategy;
class AimInputStrategy;

// The player holds the laser button and draws the cut line across the
// screen: the line runs through the aimed point at the screen's centre and
// is mirrored about it, the split marker draws it, and the cut plan is
// rebuilt every 0.125 s so that the highlight shows what a cut would take.
// Releasing the button commits the cut or reports why it is refused.
class AimState : public PellixState
{
public:
    static constexpr double VALIDATION_INTERVAL = 0.125;
    // Thrown stones faster than this may be aimed at by the assist.
    static constexpr float ASSIST_MINIMUM_SPEED = 2.0f;
    // pi/32: how far off the view ray a moving stone may be seen.
    static constexpr float ASSIST_ANGLE = 0.09817477f;
    // The view ray reaches this far beyond the laser's range.
    static constexpr float TARGET_RAY_FACTOR = 1.1f;
    static constexpr float BUBBLE_SECONDS = 1.5f;
    static constexpr const char* MESSAGE_NO_BATTERY = "I have to find my battery first!";
    static constexpr const char* SOUND_REFUSED = "sounds.pellix.thatdoesntwork";

    AimState(Actor* owner, walkstate::WalkState* walk);
    ~AimState() override;

    bool canEnter() override;
    void enter() override;
    void leave() override;
    void update(double time, double dt) override;
    // The aimed crystal is frozen while aiming and never hurts the player.
    bool holdsCrystal(const Entity& crystal) const override;

    // The laser was released: cut, or report the refusal and walk.
    void commitAim();
    // Another tool was pressed: nothing is cut and the player walks.
    void cancelAim();
    // The entity the view ray picks (or a moving stone near it) and the
    // point aimed at; the point is left as it is when nothing qualifies.
    Entity* findAimTarget(quarn::math::Vector& target);
    // The player camera's world position (w = 1) and its view direction;
    // false without a camera.
    bool cameraRay(quarn::math::Vector& position, quarn::math::Vector& direction) const;
    // Rebuilds the plan from the line as it is now.
    void validate();

    // What a validation and a cut are given of this state.
    cutmechanics::AimLine aimLine() const;
    cutmechanics::CutTools cutTools() const;

    const quarn::math::Vector& getTargetPoint() const { return m_targetPoint; }
    const quarn::math::Vector& getLineStart() const { return m_lineStart; }
    const quarn::math::Vector& getLineEnd() const { return m_lineEnd; }
    void setLine(const quarn::math::Vector& start, const quarn::math::Vector& end);
    SplitMarker* getSplitMarker() const { return m_splitMarker.get(); }
    Entity* getTarget() const { return m_target.get(); }
    quarn::graphics::Material* getCutEdgeMaterial() const { return m_cutEdgeMaterial.get(); }
    cutmechanics::CutPlan& getPlan() { return m_plan; }
    const cutmechanics::CutPlan& getPlan() const { return m_plan; }
    walkstate::WalkState* getWalkState() const { return m_walkState; }
    double getValidationTimer() const { return m_validationTimer; }
    AimCameraStrategy* getAimCameraStrategy() const;
    AimInputStrategy* getAimInputStrategy() const;

private:
    Entity* findMovingStone(const quarn::math::Vector& eye, const quarn::math::Vector& view,
                            quarn::math::Vector& target) const;
    void setHighlightPasses(bool enabled) const;
    void refuse();

    quarn::math::Vector m_targetPoint{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_lineStart{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_lineEnd{0.0f, 0.0f, 0.0f, 1.0f};
    SplitMarkerRefPtr m_splitMarker;
    EntityRefPtr m_target;
    quarn::graphics::MaterialRefPtr m_cutEdgeMaterial;
    cutmechanics::CutPlan m_plan;
    walkstate::WalkState* m_walkState;
    double m_validationTimer = 0.0;
};

using AimStateRefPtr = quarn::core::RefPtr<AimState>;

} // namespace quarn::pebblewick::pellix::aimstate
