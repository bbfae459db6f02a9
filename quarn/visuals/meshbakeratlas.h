/*
 * Prepares collected entries for drawing with one shared texture by replacing their vertex buffers
 * with remapped copies, then hands over to the ordinary bake. It works on the entries directly,
 * hence the include of the implementation header, and it is a template so that the atlas type
 * needs no common base class.
 */
#pragma once

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/objects/mesh.h"
#include "quarn/visuals/meshbaker.h"
#include "quarn/visuals/meshbakerimpl.h"

namespace quarn::visuals {

namespace detail {

// The texture an entry's material draws with, or null.
inline quarn::graphics::Texture* entryTexture(const BakeEntry& entry)
{
    // A null at any step counts as untextured, and the entry is then baked with its coordinates
    // unchanged.
    if (!entry.m_material)
        return nullptr;
    quarn::graphics::Shader* shader = entry.m_material->shader();
    quarn::graphics::TextureState* state = shader ? shader->getTextureState() : nullptr;
    return state ? state->textureUnit(0).getTexture().get() : nullptr;
}

} // namespace detail

template <class Atlas> void MeshBaker::bakeWithTextureAtlas(quarn::objects::Mesh& mesh, Atlas& atlas)
{
    for (BakeEntry& entry : m_impl->m_entries) {
        quarn::graphics::Texture* texture = detail::entryTexture(entry);
        if (!texture)
            continue;
        if (!atlas.findEntry(*texture))
            throw quarn::core::Exception("Texture '" + texture->getSourcePath() + "' not found in texture atlas!",
                                         QUARN_FILE, __LINE__, "quarn::visuals::MeshBaker::bakeWithTextureAtlas");
        if (entry.m_vertexBuffer->getFormat().getTextureCoordinateCount() == 0) {
            QUARN_LOG(LOG_WARNING) << entry.m_name << " has no UV set with index " << 0 << std::endl;
            continue;
        }
        // The source visual keeps its own coordinates.
        quarn::graphics::VertexBufferRefPtr copy = entry.m_vertexBuffer->clone();
        atlas.remapTextureCoordinates(*copy, *texture);
        // The copy stays with the entry, so later bakes use the remapped coordinates too.
        // Sub-meshes sharing a buffer each get their own copy, remapped for their own texture.
        entry.m_vertexBuffer = copy;
    }
    bake(mesh, true, false);
}

} // namespace quarn::visuals
