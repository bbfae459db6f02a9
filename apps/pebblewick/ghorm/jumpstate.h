#pragma once

#include <cstdint>

#include "apps/pebblewick/ghorm/state.h"
#include "quarn/math/spline.h"
#include "quarn/math/vector.h"
#include "quarn/objects/node.h"
#include "quarn/physics/particlesystem/particlesystem.h"

namespace quarn::pebblewick::soundsystem {
class SoundController;
}

namespace quarn::pebblewick::ghorm {

// A ballistic leap onto a portal: the flight time grows with the square
// root of the distance, the arc (sampled into a spline that ends exactly on
// the portal) is flown with the body passing through everything, a ribbon
// glows along it, and the landing shakes the player's camera, rumbles the
// pad and throws dust, stones, a flash and a word at the portal.
class JumpState : public State
{
public:
    static constexpr double DEFAULT_DURATION = 2.0;
    static constexpr double MINIMUM_DURATION = 1.0;
    static constexpr double MAXIMUM_DURATION = 3.0;
    // Targets nearer than this are not jumped to.
    static constexpr float MINIMUM_DISTANCE = 0.1f;
    static constexpr int PATH_POINTS = 30;
    static constexpr float LANDING_SHAKE = 25.0f;
    static constexpr double EFFECT_LIFETIME = 4.0;
    static constexpr double FLASH_LIFETIME = 1.0 / 3.0;
    // The ribbon outlives the flight by this long.
    static constexpr double TAIL_AFTERGLOW = 2.0;

    JumpState(Ghorm* ghorm, std::int32_t portal);
    // Every field; the references are shared.
    JumpState(const JumpState& other) = default;

    void enter() override;
    void update(double time, double dt) override;
    void leave() override;
    bool isFinished() override { return m_time > m_duration; }
    State* clone() const override { return new JumpState(*this); }

    // The flight time for a target at that distance.
    static double flightTime(float distance);

    std::int32_t getPortal() const { return m_portal; }
    double getTime() const { return m_time; }
    double getDuration() const { return m_duration; }
    const quarn::math::Spline& getPath() const { return m_path; }
    float getTailWidth() const { return m_tailWidth; }
    bool isLanded() const { return m_landed; }
    bool isLandingAnimationPlayed() const { return m_landingAnimationPlayed; }
    bool isJumpEndSoundPlayed() const { return m_jumpEndSoundPlayed; }
    quarn::objects::Node* getTailNode() const { return m_tailNode.get(); }
    quarn::objects::Node* getDustNode() const { return m_dustNode.get(); }
    quarn::objects::Node* getStoneNode() const { return m_stoneNode.get(); }
    quarn::objects::Node* getLandingFlash() const { return m_landingFlash.get(); }

private:
    // False when there is no flight: no portal, or one where it stands.
    bool startJump();
    void createTail();
    void land();
    void landingEffects(const quarn::math::Vector& at);
    quarn::objects::NodeRefPtr particleEffect(const char* script, const char* texture,
                                              quarn::physics::particlesystem::ParticleSystemRefPtr& system,
                                              const quarn::math::Vector& at);
    void setFlying(bool flying);

    quarn::physics::particlesystem::ParticleSystemRefPtr m_dustSystem;
    quarn::physics::particlesystem::ParticleSystemRefPtr m_stoneSystem;
    quarn::objects::NodeRefPtr m_dustNode;
    quarn::objects::NodeRefPtr m_stoneNode;
    quarn::objects::NodeRefPtr m_landingFlash;
    quarn::objects::NodeRefPtr m_tailNode;
    quarn::core::RefPtr<soundsystem::SoundController> m_heldSound;
    std::int32_t m_portal;
    double m_time = 0.0;
    double m_duration = DEFAULT_DURATION;
    quarn::math::Spline m_path{3};
    float m_tailWidth = 20.0f;
    bool m_landed = false;
    bool m_landingAnimationPlayed = false;
    bool m_jumpEndSoundPlayed = false;
};

using JumpStateRefPtr = quarn::core::RefPtr<JumpState>;

} // namespace quarn::pebblewick::ghorm
