#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/stamp.h"

namespace quarn::objects {
class Visual;
}
namespace quarn::physics::particlesystem {
class TriangleEmitter;
}

namespace quarn::pebblewick {

class VegetationTriangleEmitterImpl;

// Scatters small decoration objects over the surface of a level mesh when
// the level starts. Its script fills the stamps; every stamp is scattered
// over the emitter node's first visual, weighted by triangle area and by
// the colours painted on the mesh, and its copies are merged into one mesh.
class Vegetation : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"vegetation"};
    // Stamps beyond this many copies get a warning: their meshes grow large.
    static constexpr std::int64_t WARN_COPIES = 3000;
    // And none gets more copies than this: a stray factor would otherwise
    // fill the memory with one mesh.
    static constexpr std::int64_t MAX_COPIES = 50000;

    Vegetation();
    // The stamps, the emitter node (shared), the script and both factors.
    Vegetation(const Vegetation& other);

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Vegetation(*this); }
    // Throws what the stage throws for a missing script, leaving the
    // vegetation out of the world.
    void addToWorld(LevelServices* stage) override;

    std::vector<Stamp>& getStamps() { return m_stamps; }
    const std::vector<Stamp>& getStamps() const { return m_stamps; }
    void addStamp(const Stamp& stamp) { m_stamps.push_back(stamp); }
    quarn::objects::Node* getEmitterNode() const { return m_emitterNode.get(); }
    void setEmitterNode(quarn::objects::Node* node) { m_emitterNode = node; }
    const std::string& getScript() const { return m_script; }
    void setScript(const std::string& script) { m_script = script; }
    float getScaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(float value) { m_scaleFactor = value; }
    float getAmountFactor() const { return m_amountFactor; }
    void setAmountFactor(float value) { m_amountFactor = value; }

    // The number of copies a stamp amount asks for over a total weight,
    // truncated (0 for a count that is no number).
    static std::int64_t wantedCount(std::int32_t amount, float amountFactor, float totalWeight);
    // The same, capped at MAX_COPIES.
    static std::int64_t copyCount(std::int32_t amount, float amountFactor, float totalWeight);

private:
    void scatter(const Stamp& stamp, quarn::objects::Visual& visual, quarn::objects::Node& group,
                 quarn::physics::particlesystem::TriangleEmitter& emitter, VegetationTriangleEmitterImpl& impl,
                 std::int64_t count);

    std::vector<Stamp> m_stamps;
    quarn::objects::NodeRefPtr m_emitterNode;
    std::string m_script;
    float m_scaleFactor = 1.0f;
    float m_amountFactor = 1.0f;
};

using VegetationRefPtr = quarn::core::RefPtr<Vegetation>;

} // namespace quarn::pebblewick
