#pragma once

#include <cstdint>
#include <vector>

#include "quarn/graphics/indexbuffer.h"
#include "quarn/math/vector.h"

namespace quarn::graphics {
class Shader;
}
namespace quarn::objects {
class Mesh;
}

namespace quarn::navigation {

// The small helpers the navigation debug visuals share: a vertex buffer of
// positions (and optionally colours) and sub-meshes over it.
void setDebugVertices(quarn::objects::Mesh& mesh, const std::vector<quarn::math::Vector>& positions, bool colored);
// Throws quarn::core::Exception when an index lies outside the vertices.
void addDebugSubMesh(quarn::objects::Mesh& mesh, quarn::graphics::IndexBuffer::Type type,
                     const std::vector<std::uint32_t>& indices, quarn::graphics::Shader* shader);
// A new shader drawing 3-pixel smooth lines; the caller takes it.
quarn::graphics::Shader* createLineShader();

} // namespace quarn::navigation
