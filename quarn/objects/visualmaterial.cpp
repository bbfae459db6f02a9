// The visual's and the sub-mesh's materials and shader helpers.
#include "quarn/core/logger.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"

#if __has_include("quarn/graphics/shader.h")
#define QUARN_OBJECTS_HAVE_MATERIALS 1
#include "quarn/graphics/material.h"
#include "quarn/graphics/shader.h"
#endif

namespace quarn::objects {

#ifdef QUARN_OBJECTS_HAVE_MATERIALS

#else

// Materials come with the render states; until then a visual has none.
void Visual::initMaterial() {}

void Visual::update(double time, double deltaTime) { quarn::core::Controllable::update(time, deltaTime); }

void Visual::updateMeshIfDirty()
{
    if (m_flags & FLAG_MESH_DIRTY) {
        m_flags &= ~FLAG_MESH_DIRTY;
        updateMesh();
    }
    if (m_flags & FLAG_VERTICES_DIRTY) {
        m_flags &= ~FLAG_VERTICES_DIRTY;
        updateVertices();
    }
}

SubMesh::SubMesh(quarn::graphics::IndexBuffer* indexBuffer, quarn::graphics::Material*) : m_indexBuffer(indexBuffer)
{
    if (indexBuffer)
        indexBuffer->addListener(this);
}

#endif

} // namespace quarn::objects
