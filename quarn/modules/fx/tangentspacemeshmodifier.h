#pragma once

#include <string>

#include "quarn/graphics/vertexattribute.h"
#include "quarn/visuals/meshmodifier.h"

namespace quarn::graphics {
class VertexBuffer;
}

namespace quarn::fx {

// Writes each vertex's tangent and bitangent into the vertex attributes
// named by text, adding them as three floats when the format lacks them.
// With both names empty it only computes the frames.
class TangentSpaceMeshModifier : public quarn::visuals::MeshModifier
{
public:
    void apply(quarn::objects::Visual& visual) override;

    // The attribute of that name, added to the buffer's format first when
    // missing; it must have three components.
    static quarn::graphics::VertexAttribute ensureAttribute(const std::string& name,
                                                           quarn::graphics::VertexBuffer& buffer);

    const std::string& getTangentAttribute() const { return m_tangentAttribute; }
    void setTangentAttribute(const std::string& name) { m_tangentAttribute = name; }
    const std::string& getBitangentAttribute() const { return m_bitangentAttribute; }
    void setBitangentAttribute(const std::string& name) { m_bitangentAttribute = name; }

private:
    std::string m_tangentAttribute;
    std::string m_bitangentAttribute;
};

using TangentSpaceMeshModifierRefPtr = quarn::core::RefPtr<TangentSpaceMeshModifier>;

} // namespace quarn::fx
