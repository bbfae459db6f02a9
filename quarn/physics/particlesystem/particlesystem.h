/*
 * Holds the settings of a particle system and its live particles. Velocity, colour, their range
 * and delta, the scale delta and the rotation and scale ranges are taken at birth, so a change
 * reaches later particles alone, while gravity, rotation speed and the fading flags are read at
 * each step and also affect living ones. Callers drive it through update, or add a burst with
 * emitParticles, and read the result from getParticles.
 */
#pragma once

#include <cstdint>
#include <deque>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/graphics/color.h"
#include "quarn/math/random.h"
#include "quarn/math/vector.h"
#include "quarn/physics/particlesystem/emitter.h"

namespace quarn::physics::particlesystem {

// One particle's own state. Its life is the time left, counted down to 0, and both deltas are
// rates per unit of time.
struct Particle
{
    std::int32_t id = 0;
    quarn::math::Vector position;
    quarn::math::Vector velocity;
    quarn::graphics::Color color;
    quarn::graphics::Color colorDelta;
    float life = 0.0f;
    float rotation = 0.0f;
    float scale = 0.0f;
    float scaleDelta = 0.0f;
};

// Point particles born at an emitter at a steady rate, moved by gravity and
// faded, turned, scaled and tinted over a fixed lifetime. Every system
// starts from the same generator state, so runs repeat.
class ParticleSystem : public quarn::core::RefCounted, public quarn::core::Updateable
{
public:
    static constexpr std::uint64_t INITIAL_RANDOM_STATE = 3456097396536ull;

    using Particles = std::deque<Particle>;

    ParticleSystem();

    void update(double time, double deltaTime) override;
    // A burst of output × duration particles, their births spread back over
    // the duration.
    void emitParticles(float duration);
    // Spawns up to count particles, fewer when the maximum leaves less room. Their starts are
    // scattered over deltaTime, and their lives are shortened by a random part of it.
    void spawnParticles(std::uint32_t count, float deltaTime);

    const Particles& getParticles() const { return m_particles; }
    Emitter* getEmitter() const { return m_emitter.get(); }
    void setEmitter(Emitter* emitter) { m_emitter = emitter; }
    float getOutput() const { return m_output; }
    void setOutput(float output) { m_output = output; }
    float getEmissionRemainder() const { return m_emissionRemainder; }
    std::uint32_t getMaxParticleCount() const { return m_maxParticleCount; }
    // Lowering it removes nothing: births stop until enough particles have died.
    void setMaxParticleCount(std::uint32_t count) { m_maxParticleCount = count; }
    const quarn::math::Vector& getGravity() const { return m_gravity; }
    void setGravity(const quarn::math::Vector& gravity) { m_gravity = gravity; }
    const quarn::math::Vector& getVelocity() const { return m_velocity; }
    void setVelocity(const quarn::math::Vector& velocity) { m_velocity = velocity; }
    const quarn::math::Vector& getVelocityRange() const { return m_velocityRange; }
    void setVelocityRange(const quarn::math::Vector& range) { m_velocityRange = range; }
    float getLifetime() const { return m_lifetime; }
    // Gives new particles their life and also moves the midpoint at which living ones switch
    // between the fades.
    void setLifetime(float lifetime) { m_lifetime = lifetime; }
    bool getAlphaOutFading() const { return m_alphaOutFading; }
    void setAlphaOutFading(bool fading) { m_alphaOutFading = fading; }
    bool getAlphaInFading() const { return m_alphaInFading; }
    void setAlphaInFading(bool fading) { m_alphaInFading = fading; }
    void setRotation(float minimum, float maximum);
    void setScale(float minimum, float maximum);
    float getScaleMin() const { return m_scaleMin; }
    float getScaleMax() const { return m_scaleMax; }
    float getRotationSpeed() const { return m_rotationSpeed; }
    void setRotationSpeed(float speed) { m_rotationSpeed = speed; }
    float getScaleDelta() const { return m_scaleDelta; }
    void setScaleDelta(float delta) { m_scaleDelta = delta; }
    const quarn::graphics::Color& getColor() const { return m_color; }
    void setColor(const quarn::graphics::Color& color) { m_color = color; }
    const quarn::graphics::Color& getColorDelta() const { return m_colorDelta; }
    void setColorDelta(const quarn::graphics::Color& delta) { m_colorDelta = delta; }
    quarn::math::Random& random() { return m_random; }

private:
    // Seven draws go into each spawned particle, in a fixed order; adding, dropping or swapping
    // one changes what a given start state produces.
    float draw() { return static_cast<float>(m_random.next()); }

    // Appended at the back and mostly removed from the front, which a deque does without moving
    // the rest.
    Particles m_particles;
    EmitterRefPtr m_emitter;
    float m_output = 10.0f;
    float m_emissionRemainder = 0.0f;
    std::uint32_t m_maxParticleCount = 100;
    quarn::math::Vector m_gravity{0.0f, -9.81f, 0.0f};
    quarn::math::Vector m_velocity{0.0f, 15.0f, 0.0f};
    quarn::math::Vector m_velocityRange{0.0f, 1.0f, 0.0f};
    float m_lifetime = 3.0f;
    quarn::math::Random m_random{INITIAL_RANDOM_STATE};
    bool m_alphaOutFading = false;
    bool m_alphaInFading = false;
    // Raised before use, so the first id is 1; a dead particle's id is not handed out again.
    std::int32_t m_particleCounter = 0;
    float m_rotationMin = 0.0f, m_rotationMax = 0.0f;
    float m_scaleMin = 0.0f, m_scaleMax = 1.0f;
    float m_rotationSpeed = 0.0f;
    float m_scaleDelta = 0.0f;
    quarn::graphics::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    // The alpha rate of 1 raises alpha up to the clamp: a colour alpha of 0.25 is opaque after
    // 0.75 units of time, unless a fading flag replaces it.
    quarn::graphics::Color m_colorDelta{0.0f, 0.0f, 0.0f, 1.0f};
};

using ParticleSystemRefPtr = quarn::core::RefPtr<ParticleSystem>;

} // namespace quarn::physics::particlesystem
