#pragma once

#include <string>

#include "apps/pebblewick/model/entity.h"
#include "quarn/physics/particlesystem/particlesystem.h"

namespace quarn::pebblewick {

// The level entity of a particle effect placed by the level designer: it
// makes an engine particle system and the node that draws it, set up by a
// Lua script, when it enters a world.
class ParticleSystem : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"particlesys"};

    ParticleSystem();
    // Shares the engine system until the copy enters a world itself.
    ParticleSystem(const ParticleSystem& other) = default;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new ParticleSystem(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;

    quarn::physics::particlesystem::ParticleSystem* getParticleSystem() const { return m_particleSystem.get(); }
    const quarn::math::Vector& getPosition() const { return m_position; }
    void setPosition(const quarn::math::Vector& position) { m_position = position; }
    const std::string& getTexture() const { return m_texture; }
    void setTexture(const std::string& key) { m_texture = key; }
    const std::string& getInitScript() const { return m_initScript; }
    void setInitScript(const std::string& key) { m_initScript = key; }

private:
    quarn::physics::particlesystem::ParticleSystemRefPtr m_particleSystem;
    quarn::math::Vector m_position;
    std::string m_texture;
    std::string m_initScript;
};

using ParticleSystemRefPtr = quarn::core::RefPtr<ParticleSystem>;

} // namespace quarn::pebblewick
