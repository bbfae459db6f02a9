#pragma once

#include <cstdint>
#include <vector>

#include "quarn/graphics/shader.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/visuals/crowd.h"

namespace quarn::fx {

// Draws many copies of one small flat visual in batches of 40: the visual is
// baked into a bundle of 40 groups of four crossed quads, and each batch's
// placements reach the vertex program through the "transforms" uniform.
class Vegetation : public quarn::visuals::InstanceCrowd
{
public:
    static constexpr std::uint32_t BATCH_SIZE = 40;
    static constexpr std::uint32_t QUADS_PER_INSTANCE = 4;
    static constexpr std::uint32_t INDICES_PER_INSTANCE = QUADS_PER_INSTANCE * 6;
    static constexpr std::uint32_t TRANSFORM_VECTORS = 2 * BATCH_SIZE;

    // Sent as (x, y, z, scale) and (sin a, cos a, -sin a, 0).
    struct Instance
    {
        float x, y, z, scale;
        float sinA, cosA, negativeSinA, zero;
    };

    Vegetation();
    Vegetation(const Vegetation& other) = default;

    void addInstance(const float* position, float scale, float sinA, float cosA);
    void clearInstances() { m_instances.clear(); }
    const std::vector<Instance>& getInstances() const { return m_instances; }

    // Makes every batch anew when fewer than count exist.
    void reserveBatches(std::uint32_t count);
    void reserveForInstances(std::uint32_t instances);
    std::uint32_t getBatchCount() const { return static_cast<std::uint32_t>(m_batchShaders.size()); }
    quarn::graphics::uniforms::VectorArrayUniform* getBatchUniform(std::uint32_t batch) const
    {
        return m_batchUniforms.at(batch).get();
    }

    void updateMesh() override;
    void updateVertices() override;
    void addToRenderQueue(quarn::render::RenderRequest& request) override;
    Visual* clone() const override { return new Vegetation(*this); }

private:
    std::vector<Instance> m_instances;
    std::vector<quarn::graphics::ShaderRefPtr> m_batchShaders;
    std::vector<quarn::core::RefPtr<quarn::graphics::uniforms::VectorArrayUniform>> m_batchUniforms;
};

} // namespace quarn::fx
