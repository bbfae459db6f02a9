#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/core/propertylistener.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/vertexfilter.h"
#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"

namespace quarn::objects {
class Node;
class Visual;
} // namespace quarn::objects

namespace quarn::fx {

// One tangent frame per vertex of the visual: a matrix whose columns are
// the tangent, the bitangent and the normal. Each vertex takes the frame of
// the first triangle (in sub-mesh and primitive order) that gives it one;
// a vertex no triangle gives a frame keeps the identity. Throws for a mesh
// without texture coordinates.
void calculateTangentSpaceMatrices(quarn::objects::Visual& visual, std::vector<quarn::math::Matrix>& matrices);

// Writes tangents, bitangents and optionally the light vector in tangent
// space into vertex attributes named by text while a vertex buffer is
// filtered. The frames are computed when the node gets a visual; every
// attribute written must already be part of the format.
class TangentSpaceVertexFilter : public quarn::graphics::VertexFilter, public quarn::core::PropertyListener
{
public:
    TangentSpaceVertexFilter() = default;
    TangentSpaceVertexFilter(const TangentSpaceVertexFilter&) = delete;
    TangentSpaceVertexFilter& operator=(const TangentSpaceVertexFilter&) = delete;
    ~TangentSpaceVertexFilter() override;

    // Accepts valid formats with texture coordinates, unchanged.
    bool prepare(const quarn::graphics::VertexFormat& format) override;
    void transform(const std::uint8_t* source, std::uint8_t* target, std::uint32_t count) override;
    // A new visual of the node: its frames are computed.
    void propertyChanged(const std::string& name, const quarn::core::Any& oldValue,
                         const quarn::core::Any& newValue) override;

    // The node whose visual is filtered; the filter listens to its "visual".
    void setNode(quarn::objects::Node* node);
    quarn::objects::Node* getNode() const;
    // The node whose world position is the light's.
    void setLight(quarn::objects::Node* light);
    // The light's world position in the node's object space.
    quarn::math::Vector toNodeSpace(const quarn::math::Vector& world) const;

    const std::string& getTangentAttribute() const { return m_tangentAttribute; }
    void setTangentAttribute(const std::string& name) { m_tangentAttribute = name; }
    const std::string& getBitangentAttribute() const { return m_bitangentAttribute; }
    void setBitangentAttribute(const std::string& name) { m_bitangentAttribute = name; }
    const std::string& getLightVectorAttribute() const { return m_lightVectorAttribute; }
    void setLightVectorAttribute(const std::string& name) { m_lightVectorAttribute = name; }
    std::vector<quarn::math::Matrix>& matrices() { return m_matrices; }

private:
    quarn::core::RefPtr<quarn::objects::Node> m_node;
    quarn::core::RefPtr<quarn::objects::Node> m_light;
    std::vector<quarn::math::Matrix> m_matrices;
    std::string m_lightVectorAttribute;
    std::string m_tangentAttribute;
    std::string m_bitangentAttribute;
};

using TangentSpaceVertexFilterRefPtr = quarn::core::RefPtr<TangentSpaceVertexFilter>;

} // namespace quarn::fx
