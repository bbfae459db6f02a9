/*
 * Extends the material rebuild visitor with optional triangle reordering.
 */
#include "apps/pebblewick/kernel/scenebuildervisitor.h"

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/modules/mesh/vertexcacheoptimizer.h"
#include "quarn/objects/mesh.h"

namespace quarn::pebblewick::kernel {

SceneBuilderVisitor::SceneBuilderVisitor() : m_optimizer(new quarn::mesh::VertexCacheOptimizer(0)) {}

// Defined here because the header only forward-declares the optimizer that m_optimizer releases.
SceneBuilderVisitor::~SceneBuilderVisitor() = default;

void SceneBuilderVisitor::visitMesh(quarn::objects::Mesh& mesh)
{
    // Read on each visit, so a changed setting applies from the next mesh.
    if (Settings::registryMutable().getBoolValue("game.optimizeScene"))
        m_optimizer->apply(mesh);
}

} // namespace quarn::pebblewick::kernel
