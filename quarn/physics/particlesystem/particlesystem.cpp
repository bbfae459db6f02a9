/*
 * Each update ages and moves the living particles, removes the dead, then spawns what the output
 * rate owes. Removal comes before spawning so that freed places count as room in the same step.
 * Steady emission and bursts both go through spawnParticles, which keeps to the maximum count; a
 * burst then overwrites the lives assigned there.
 */
#include "quarn/physics/particlesystem/particlesystem.h"

#include <algorithm>
#include <cmath>

namespace quarn::physics::particlesystem {

using quarn::math::Vector;

ParticleSystem::ParticleSystem() : m_emitter(new PointEmitter) {}

void ParticleSystem::setRotation(float minimum, float maximum)
{
    m_rotationMin = minimum;
    m_rotationMax = maximum;
}

void ParticleSystem::setScale(float minimum, float maximum)
{
    m_scaleMin = minimum;
    m_scaleMax = maximum;
}

void ParticleSystem::update(double, double deltaTime)
{
    const float dt = static_cast<float>(deltaTime);
    if (dt <= 1e-5f)
        return;
    const float half = m_lifetime * 0.5f;
    std::size_t dead = 0;
    for (Particle& p : m_particles) {
        p.life -= dt;
        if (p.life <= 0.0f) {
            ++dead;
            continue;
        }
        // All four channels: the colour's own operators leave alpha alone.
        p.color.r += p.colorDelta.r * dt;
        p.color.g += p.colorDelta.g * dt;
        p.color.b += p.colorDelta.b * dt;
        p.color.a += p.colorDelta.a * dt;
        // Velocity first, so the position already moves with this step's gravity.
        p.velocity += m_gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += m_rotationSpeed * dt;
        p.scale += p.scaleDelta * dt;
        // Without a lifetime there are no halves to fade over: a fading
        // particle is simply transparent rather than divided by zero.
        if ((m_alphaInFading || m_alphaOutFading) && half <= 0.0f) {
            p.color.a = 0.0f;
        } else {
            // With a lifetime of 3, half is 1.5: a life of 2.25 fades in at 1 - 0.75 / 1.5 = 0.5,
            // and a life of 0.75 fades out at 0.5. Fading replaces the alpha that the colour delta
            // has built up.
            if (m_alphaInFading && p.life > half)
                p.color.a = 1.0f - (p.life - half) / half;
            if (m_alphaOutFading && p.life < half)
                p.color.a = p.life / half;
        }
        p.color.a = std::clamp(p.color.a, 0.0f, 1.0f);
    }
    // Life mostly runs out oldest first, so the dead sit at the front and go
    // without moving the others. A burst gives its later particles shorter
    // lives, though: then the dead are picked out wherever they are, as
    // dropping the oldest instead would take live particles and leave dead
    // ones behind.
    std::size_t leading = 0;
    while (leading < m_particles.size() && m_particles[leading].life <= 0.0f)
        ++leading;
    if (leading == dead)
        m_particles.erase(m_particles.begin(), m_particles.begin() + static_cast<std::ptrdiff_t>(dead));
    else
        std::erase_if(m_particles, [](const Particle& p) { return p.life <= 0.0f; });

    m_emissionRemainder += dt * m_output;
    if (m_emissionRemainder >= 1.0f) {
        const float whole = std::floor(m_emissionRemainder);
        spawnParticles(static_cast<std::uint32_t>(whole), dt);
        // An output of 10 and a step of 0.125 add 1.25: one particle is spawned and 0.25 stays.
        // The whole part is taken off even when the maximum held births back, so no backlog bursts
        // out later.
        m_emissionRemainder -= whole;
    }
}

void ParticleSystem::spawnParticles(std::uint32_t count, float deltaTime)
{
    const std::size_t live = m_particles.size();
    const std::uint32_t room = live >= m_maxParticleCount ? 0 : m_maxParticleCount - static_cast<std::uint32_t>(live);
    count = std::min(count, room);
    for (std::uint32_t i = 0; i < count; ++i) {
        Particle p;
        p.id = ++m_particleCounter;
        if (m_emitter)
            m_emitter->emit(p.position);
        const float rx = draw();
        const float ry = draw();
        const float rz = draw();
        // The range is the full width around the velocity: 15 with a range of 1 runs from 14.5 at
        // a draw of 0 to 15.5 at a draw of 1.
        p.velocity = Vector(m_velocity.x + m_velocityRange.x * (rx - 0.5f), m_velocity.y + m_velocityRange.y * (ry - 0.5f),
            m_velocity.z + m_velocityRange.z * (rz - 0.5f), 1.0f);
        p.position += p.velocity * (draw() * deltaTime);
        p.color = m_color;
        p.colorDelta = m_colorDelta;
        if (m_alphaOutFading)
            p.color.a = 1.0f;
        if (m_alphaInFading)
            p.color.a = 0.0f;
        p.life = m_lifetime - draw() * deltaTime;
        // A maximum below the minimum makes the raw draw the rotation. The draw is taken in either
        // case, so the settings do not shift the random sequence.
        const float g = draw();
        p.rotation = m_rotationMax >= m_rotationMin ? m_rotationMin + (m_rotationMax - m_rotationMin) * g : g;
        const float s = draw();
        p.scale = m_scaleMax >= m_scaleMin ? m_scaleMin + (m_scaleMax - m_scaleMin) * s : s;
        p.scaleDelta = m_scaleDelta;
        m_particles.push_back(p);
    }
}

void ParticleSystem::emitParticles(float duration)
{
    const std::size_t live = m_particles.size();
    const std::uint32_t room = live >= m_maxParticleCount ? 0 : m_maxParticleCount - static_cast<std::uint32_t>(live);
    const float wanted = std::max(0.0f, m_output * duration);
    // Capped by the same room that spawnParticles computes, so exactly n particles are appended
    // and the indices from first onwards exist.
    const auto n = static_cast<std::uint32_t>(std::min<double>(room, std::floor(wanted)));
    const std::size_t first = m_particles.size();
    spawnParticles(n, duration);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Ten particles over a duration of 1 with a lifetime of 3 get lives of 3.0, 2.9 and so on
        // down to 2.1. Births further back than the lifetime end at 0 and are removed by the next
        // update that is not skipped.
        const float life = m_lifetime - (static_cast<float>(i) / static_cast<float>(n)) * duration;
        m_particles[first + i].life = life < 0.0f ? 0.0f : life;
    }
}

} // namespace quarn::physics::particlesystem
