#pragma once

#include <vector>

#include "quarn/objects/submesh.h"
#include "quarn/visuals/meshmodifier.h"

namespace quarn::graphics {
class IndexBuffer;
}

namespace quarn::visuals {

// Base of the modifiers that rebuild a visual's index buffers without
// touching its vertices (stripifiers, vertex-cache optimisers). Each source
// sub-mesh is handed to modifyIndexBuffer, which either leaves it as it is
// or replaces it by the outputs it makes with addSubMesh, in place.
class TopologyModifier : public MeshModifier
{
public:
    ~TopologyModifier() override;

    void apply(quarn::objects::Visual& visual) override;

protected:
    // True when the source sub-mesh was replaced through addSubMesh, false
    // to keep it as it was. The buffer may be null.
    virtual bool modifyIndexBuffer(quarn::graphics::IndexBuffer* indices) = 0;

    // A new output for the source sub-mesh: its empty index buffer of the
    // source's kind, usage, primitive type and index size, to be filled.
    // The first output of a source takes its material, every output its
    // hidden flag. Null when the display makes no buffers.
    quarn::graphics::IndexBuffer* addSubMesh();

    // The outputs of the last apply, owned until the next.
    const std::vector<quarn::objects::SubMeshRefPtr>& getOutputs() const { return m_outputs; }

private:
    std::vector<quarn::objects::SubMeshRefPtr> m_outputs;
    quarn::objects::SubMesh* m_source = nullptr;
    bool m_firstOutput = false;
};

using TopologyModifierRefPtr = quarn::core::RefPtr<TopologyModifier>;

} // namespace quarn::visuals
