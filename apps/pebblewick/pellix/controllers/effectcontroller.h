#pragma once

#include <array>

#include "apps/pebblewick/actor/actoreffectcontroller.h"
#include "apps/pebblewick/audio/soundcontroller.h"
#include "quarn/graphics/color.h"
#include "quarn/math/vector.h"
#include "quarn/objects/node.h"
#include "quarn/physics/particlesystem/particlesystem.h"

namespace quarn::graphics::uniforms {
class TimeUniform;
}
namespace quarn::pebblewick::materials {
class LaserDonutTimeUniform;
}

namespace quarn::pebblewick::pellix {
class Pellix;
}

namespace quarn::pebblewick::pellix::controllers {

// The player's look on top of the actor's: the particle effects of the cut,
// the rings and glow at the laser's tip, the flickering laser light on the
// player's material, the flur that runs ahead of the player, the fade when
// the camera comes too close and the looping slide sound.
class EffectController : public ActorEffectController
{
public:
    enum Effect : int {
        EFFECT_FLUR = 0,
        EFFECT_GLOW1 = 1,
        EFFECT_GLOW2 = 2,
        EFFECT_BLISTERING = 3,
        EFFECT_CUTLINE = 4,
        EFFECT_GLOW3 = 5,
        EFFECT_CUTDUST = 6,
        EFFECT_CUTSTONES = 7,
        EFFECT_COUNT = 8
    };
    static constexpr int RING_COUNT = 4;

    explicit EffectController(Pellix* player);
    ~EffectController() override;

    void update(double time, double dt) override;
    // The actor's "groundLight", then the material's "cameraPosition" (where
    // the laser starts) and "laserIntensity"; builds the laser visuals.
    void bindMaterial(quarn::graphics::Material* material) override;

    void placeCutEffects(const quarn::math::Vector& point, const quarn::graphics::Color& colour,
                         const quarn::math::Vector& offset, const quarn::math::Vector& direction);
    void startCutEffects();
    void stopCutEffects();

    void startSlideSound();
    void stopSlideSound();

    bool areCutEffectsRunning() const { return m_cutEffectsRunning; }
    Pellix* getPlayer() const { return m_player; }
    quarn::physics::particlesystem::ParticleSystem* getFlurSystem() const { return getEffectSystem(EFFECT_FLUR); }
    quarn::physics::particlesystem::ParticleSystem* getEffectSystem(int effect) const;
    quarn::objects::Node* getEffectNode(int effect) const;
    float getEffectBaseRate(int effect) const;
    quarn::graphics::uniforms::VectorUniform* getLaserOrigin() const { return m_laserOrigin; }
    quarn::graphics::uniforms::VectorUniform* getLaserIntensity() const { return m_laserIntensity; }
    materials::LaserDonutTimeUniform* getRingTime(int ring) const;
    quarn::graphics::uniforms::TimeUniform* getEmissionTime() const { return m_emissionTime; }
    // The rings and the emission sphere hang under this node; the cut state
    // carries it at its laser's tip. Null until a material is bound.
    quarn::objects::Node* getLaserVisuals() const { return m_laserVisuals.get(); }
    soundsystem::SoundController* getSlideSound() const { return m_slideSound.get(); }

private:
    struct ParticleEffect
    {
        quarn::physics::particlesystem::ParticleSystemRefPtr system;
        quarn::objects::NodeRefPtr node;
        float baseRate = 0.0f;
    };

    void createLaserVisuals();
    void removeParticleEffects();
    void updateTransparency(double dt);
    void setCutRates(bool running);

    Pellix* m_player;
    bool m_cutEffectsRunning = false;
    quarn::graphics::uniforms::VectorUniform* m_laserOrigin = nullptr;
    quarn::graphics::uniforms::VectorUniform* m_laserIntensity = nullptr;
    std::array<materials::LaserDonutTimeUniform*, RING_COUNT> m_ringTimes{};
    quarn::graphics::uniforms::TimeUniform* m_emissionTime = nullptr;
    std::array<ParticleEffect, EFFECT_COUNT> m_effects;
    soundsystem::SoundControllerRefPtr m_slideSound;
    quarn::objects::NodeRefPtr m_laserVisuals;
};

using EffectControllerRefPtr = quarn::core::RefPtr<EffectController>;

} // namespace quarn::pebblewick::pellix::controllers
