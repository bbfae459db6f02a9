// The visual's and the sub-mesh's materials and shader helpers.
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"

namespace quarn::objects {

using quarn::graphics::Material;
using quarn::graphics::Shader;

namespace {

// The material as a shader; another material is replaced by a clone of the
// shader it builds, and none by a new empty shader.
Shader* convertToShader(quarn::core::RefPtr<Material>& material)
{
    // The reference is filled in place, so a later call finds this shader through the cast below
    // and returns it instead of making another.
    if (!material) {
        Shader* shader = new Shader;
        material = shader;
        return shader;
    }
    if (Shader* shader = dynamic_cast<Shader*>(material.get()))
        return shader;
    // The clone is taken before the assignment, because assigning can release the old material
    // while its shader is still needed.
    Shader* built = material->shader();
    Shader* copy = built ? built->clone() : new Shader;
    material = copy;
    return copy;
}

} // namespace

void Visual::initMaterial() { m_material = new Shader; }

void Visual::update(double time, double deltaTime)
{
    quarn::core::Controllable::update(time, deltaTime);
    if (m_material) {
        // This second reference keeps the material alive until its update returns, even if the
        // update leads to m_material being replaced.
        quarn::core::RefPtr<Material> material = m_material;
        material->update(time, deltaTime);
    }
}

void Visual::updateMeshIfDirty()
{
    // Each flag is cleared before its work starts, so a nested call does not rebuild again and a
    // change flagged meanwhile stays pending. The mesh goes first, so vertices it marks dirty are
    // updated in this same call.
    if (m_flags & FLAG_MESH_DIRTY) {
        m_flags &= ~FLAG_MESH_DIRTY;
        // A rebuild that drops the material gets it back.
        quarn::core::RefPtr<Material> kept = m_material;
        updateMesh();
        if (!m_material)
            m_material = kept;
    }
    if (m_flags & FLAG_VERTICES_DIRTY) {
        m_flags &= ~FLAG_VERTICES_DIRTY;
        updateVertices();
    }
}

void Visual::setMaterial(Material* material) { m_material = material; }

void Visual::replaceMaterial(Material* material)
{
    // Afterwards materials() yields at most this one material, or nothing when it is null.
    setMaterial(material);
    for (const SubMeshRefPtr& subMesh : m_subMeshes)
        subMesh->setMaterial(nullptr);
}

Visual::MaterialList Visual::materials() const
{
    // The visual's own material comes first and duplicates stay: one material shared by two
    // sub-meshes is listed twice.
    MaterialList list;
    if (m_material)
        list.push_back(m_material.get());
    for (const SubMeshRefPtr& subMesh : m_subMeshes)
        if (Material* material = subMesh->getMaterial())
            list.push_back(material);
    return list;
}

Shader* Visual::shader()
{
    if (!m_material)
        return nullptr;
    if (Shader* shader = dynamic_cast<Shader*>(m_material.get()))
        return shader;
    QUARN_LOG(LOG_WARNING) << "Returning non-const Shader of Material!" << std::endl;
    return m_material->shader();
}

Shader* Visual::materialShader() { return m_material ? m_material->shader() : nullptr; }

Shader* Visual::effectiveShader()
{
    if (Shader* shader = materialShader())
        return shader;
    // The fallback is the cache's own object, shared by every visual without a shader, so changing
    // it through this pointer reaches beyond this visual.
    return &quarn::graphics::Display::instance().renderStateCache().getDefaultStates();
}

Shader* Visual::getOrCreateShader()
{
    // Only swapping out a material that is not a Shader is logged; filling an empty slot is
    // silent.
    if (m_material && !dynamic_cast<Shader*>(m_material.get()))
        QUARN_LOG(LOG_WARNING) << "Replacing the material of Visual '" << getName() << "' with a clone of its Shader!"
                               << std::endl;
    return convertMaterialToShader();
}

Shader* Visual::convertMaterialToShader() { return convertToShader(m_material); }

SubMesh::SubMesh(quarn::graphics::IndexBuffer* indexBuffer, Material* material)
    : m_indexBuffer(indexBuffer), m_material(material)
{
    if (indexBuffer)
        indexBuffer->addListener(this);
}

void SubMesh::setMaterial(Material* material) { m_material = material; }

Shader* SubMesh::getOrCreateShader() { return convertToShader(m_material); }

} // namespace quarn::objects
