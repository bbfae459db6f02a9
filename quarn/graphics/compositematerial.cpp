/*
 * Builds one shader from an ordered list of materials. Each change to the list marks the composite
 * dirty, and buildShader starts from cleared states and merges the parts in list order.
 */
#include "quarn/graphics/compositematerial.h"

#include <algorithm>

#include "quarn/graphics/graphicsexception.h"
#include "quarn/graphics/shader.h"

namespace quarn::graphics {

CompositeMaterial::CompositeMaterial(const CompositeMaterial& other) : Material(other), m_materials(other.m_materials)
{
}

void CompositeMaterial::getColors(std::int32_t a, std::int32_t b, std::int32_t c, Color& first, Color& second)
{
    // All parts receive the same two colours, so a later part can overwrite an earlier one's; an
    // empty list leaves them untouched.
    for (const MaterialRefPtr& material : m_materials)
        material->getColors(a, b, c, first, second);
}

CompositeMaterial* CompositeMaterial::clone()
{
    return new CompositeMaterial(*this);
}

void CompositeMaterial::buildShader(Shader& shader)
{
    // Without clearing, states from a removed part would survive a rebuild.
    for (std::uint32_t slot = 0; slot < RenderState::RENDER_STATE_COUNT; ++slot)
        shader.clearRenderState(slot);
    for (const MaterialRefPtr& material : m_materials)
        shader.mergeStates(*material->shader());
}

void CompositeMaterial::addMaterial(const MaterialRefPtr& material)
{
    if (!material)
        QUARN_THROW(GraphicsException, "A composite material cannot hold a null material");
    m_materials.push_back(material);
    setDirty();
}

void CompositeMaterial::removeMaterial(const MaterialRefPtr& material)
{
    // Removes every occurrence, since addMaterial accepts the same material more than once.
    m_materials.erase(std::remove(m_materials.begin(), m_materials.end(), material), m_materials.end());
    setDirty();
}

void CompositeMaterial::clearMaterials()
{
    m_materials.clear();
    setDirty();
}

} // namespace quarn::graphics
