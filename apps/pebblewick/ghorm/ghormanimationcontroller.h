#pragma once

#include <string>

#include "apps/pebblewick/actor/actoranimationcontroller.h"

namespace quarn::pebblewick {
class Ghorm;
}

namespace quarn::pebblewick::ghorm {

// The antagonist's look: named body poses (one held at full weight every
// frame, actions played over it), a face of two eyes and a mouth on tile
// sheets, and a look-at that keeps it turned to the player.
class GhormAnimationController : public ActorAnimationController
{
public:
    static constexpr const char* IDLE = "ghormidle";
    static constexpr const char* STONES_LOOP = "ghormstonesloop";
    static constexpr const char* ANGRY = "ghormangry";
    static constexpr const char* THROW = "ghormstoneswurf";
    static constexpr const char* JUMP_START = "ghormsprung";
    static constexpr const char* LANDING = "ghormlanding01";

    // The actor's Cal3D animation controller must have been found.
    explicit GhormAnimationController(Actor* ghorm);
    GhormAnimationController(const GhormAnimationController& other) = default;

    GhormAnimationController* clone() const override { return new GhormAnimationController(*this); }
    // Holds the base pose, runs the actor's animation, then turns the
    // antagonist to its look-at target or the player.
    void evaluate(double time, double deltaTime) override;

    std::string mouthShapeFor(char letter) const override;
    std::string blinkExpression() const override { return "blink"; }

    // ---- body poses ----
    void playIdle() { holdPose(IDLE); }
    void playStonesLoop() { holdPose(STONES_LOOP); }
    void playAngry() { holdPose(ANGRY); }
    // Plays once over the pose held now.
    void playThrow() { playOnce(THROW); }
    // Play once, then the idle pose is held under them.
    void playJumpStart();
    void playLanding();

    const std::string& getBaseAnimation() const { return m_baseAnimation; }

    // Every animation the antagonist plays; a model lacking any of them is
    // reported once, at set-up, and those poses are skipped.
    static const std::vector<std::string>& animationNames();

private:
    AnimationSlot* findSlot(const std::string& name);
    void holdPose(const std::string& name);
    void playOnce(const std::string& name);
    void createFace();

    std::string m_baseAnimation;
};

using GhormAnimationControllerRefPtr = quarn::core::RefPtr<GhormAnimationController>;

} // namespace quarn::pebblewick::ghorm
