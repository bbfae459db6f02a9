/*
 * Collects figures and pointers from a scene, or changes its meshes, one node at a time. Nodes
 * without a visual are skipped. Results of the counters and enumerators pile up until begin clears
 * them, so begin has to run before such a visitor is used again. A visual shared by several nodes
 * is added to the totals once per node, while the sets keep each pointer once.
 */
#include "quarn/scene/scenevisitors.h"

#include <stdexcept>

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"

namespace quarn::scene {

void MeshModifierVisitor::setModifier(quarn::visuals::MeshModifier* modifier)
{
    if (m_modifier.get() != modifier)
        m_modifier = modifier;
}

void MeshModifierVisitor::visitNode(quarn::objects::Node* node, int)
{
    if (!m_modifier || !node->getVisual())
        return;
    quarn::objects::Mesh* mesh = node->getVisual()->asMesh();
    if (!mesh)
        return;
    try {
        m_modifier->apply(*mesh);
    } catch (const std::exception& e) {
        // The error goes on as a std::runtime_error with the node's name added, so callers no
        // longer see its original type. Exceptions not derived from std::exception pass through as
        // they are.
        throw std::runtime_error(std::string(e.what()) + " in " + node->getName());
    }
}

void VolumeCalculator::begin(quarn::objects::Node*) { volume = 0; }

void VolumeCalculator::visitNode(quarn::objects::Node* node, int)
{
    if (quarn::objects::Visual* visual = node->getVisual())
        volume += visual->calculateVolume();
}

void GeometryCounter::begin(quarn::objects::Node*)
{
    vertices = 0;
    primitives = 0;
}

void GeometryCounter::visitNode(quarn::objects::Node* node, int)
{
    quarn::objects::Visual* visual = node->getVisual();
    if (!visual)
        return;
    if (quarn::graphics::VertexBuffer* buffer = visual->getVertexBuffer())
        vertices += static_cast<int>(buffer->getVertexCount());
    for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes()) {
        quarn::graphics::IndexBuffer* indices = subMesh->getIndexBuffer();
        if (!indices)
            continue;
        // What is drawn: a range set on the buffer, else all its indices.
        const std::int32_t range = indices->getRangeCount();
        // A range of 0 is a real range and counts nothing; only a negative one means the whole
        // buffer. With 36 indices, a range of 6 counts the primitives of 6, and -1 those of all
        // 36.
        const std::uint32_t used = range >= 0 ? std::uint32_t(range) : indices->getIndexCount();
        primitives += static_cast<int>(indices->countPrimitives(used));
    }
}

void SubMeshEnumerator::begin(quarn::objects::Node*) { subMeshes.clear(); }

void SubMeshEnumerator::visitNode(quarn::objects::Node* node, int)
{
    // The set holds bare pointers and keeps no sub-mesh alive, so they are good only while the
    // scene holds them.
    if (quarn::objects::Visual* visual = node->getVisual())
        for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes())
            subMeshes.insert(subMesh.get());
}

void MaterialEnumerator::begin(quarn::objects::Node*) { materials.clear(); }

void MaterialEnumerator::visitNode(quarn::objects::Node* node, int)
{
    quarn::objects::Visual* visual = node->getVisual();
    if (!visual)
        return;
    if (visual->getMaterial())
        materials.insert(visual->getMaterial());
    for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes())
        if (subMesh->getMaterial())
            materials.insert(subMesh->getMaterial());
}

} // namespace quarn::scene
