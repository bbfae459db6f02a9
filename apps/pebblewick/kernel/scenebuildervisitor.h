#pragma once

#include "apps/pebblewick/resourcemanager/materialrebuildvisitor.h"
#include "quarn/core/refptr.h"

namespace quarn::mesh {
class VertexCacheOptimizer;
}

namespace quarn::pebblewick::kernel {

// Run on every scene the scene builder writes: the shaders of materials
// marked for rebuilding are built, and with `game.optimizeScene` the meshes'
// triangles are reordered for the vertex cache.
class SceneBuilderVisitor : public MaterialRebuildVisitor
{
public:
    SceneBuilderVisitor();
    ~SceneBuilderVisitor() override;

protected:
    void visitMesh(quarn::objects::Mesh& mesh) override;

private:
    quarn::core::RefPtr<quarn::mesh::VertexCacheOptimizer> m_optimizer;
};

} // namespace quarn::pebblewick::kernel
