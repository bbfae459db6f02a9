#pragma once

#include <cstdint>

#include "apps/pebblewick/model/entity.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

// Fills the volume of a mesh with drifting sprite particles (clouds, mist,
// dust): an engine particle system emitting from the mesh's triangles,
// filled up before it is first drawn.
class Cloud : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"cloud"};
    static constexpr const char* TEXTURE = "textures.particles.cloud1";
    static constexpr const char* SCRIPT = "scripts.particles.cloud";

    Cloud();
    // Shares the carrier node and the mesh.
    Cloud(const Cloud& other) = default;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Cloud(*this); }
    // A cloud whose lifetime is not above 0 would emit without end (its
    // output is density / lifetime): it is logged and left out.
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;

    float getAngularVelocity() const { return m_angularVelocity; }
    void setAngularVelocity(float value) { m_angularVelocity = value; }
    std::int32_t getDensity() const { return m_density; }
    void setDensity(std::int32_t value) { m_density = value; }
    float getScale() const { return m_scale; }
    void setScale(float value) { m_scale = value; }
    float getLifetime() const { return m_lifetime; }
    void setLifetime(float value) { m_lifetime = value; }
    const quarn::math::Vector& getLinearVelocity() const { return m_linearVelocity; }
    void setLinearVelocity(const quarn::math::Vector& value) { m_linearVelocity = value; }
    quarn::objects::Node* getCloudNode() const { return m_cloudNode.get(); }
    quarn::objects::Visual* getVisual() const { return m_visual.get(); }
    void setVisual(quarn::objects::Visual* visual) { m_visual = visual; }

private:
    float m_angularVelocity = 0.0f;
    std::int32_t m_density = 100;
    float m_scale = 2.0f;
    float m_lifetime = 200.0f;
    quarn::math::Vector m_linearVelocity;
    quarn::objects::NodeRefPtr m_cloudNode;
    quarn::core::RefPtr<quarn::objects::Visual> m_visual;
};

using CloudRefPtr = quarn::core::RefPtr<Cloud>;

} // namespace quarn::pebblewick
