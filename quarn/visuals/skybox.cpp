/*
 * Turns a box into a textured backdrop by mirroring its horizontal texture coordinate and giving
 * each face a shader of its own. Both constructors ask for separate faces, because loadTextures
 * looks up one sub-mesh per face.
 */
#include "quarn/visuals/skybox.h"

#include <array>

#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::visuals {

using quarn::graphics::TextureUnit;
using quarn::graphics::VertexFormat;

SkyBox::SkyBox() { setSeparateFaces(true); }

SkyBox::SkyBox(float size) : Box(size, 1) { setSeparateFaces(true); }

void SkyBox::updateMesh()
{
    // The loop below needs coordinates freshly written by the base class: mirroring twice would
    // undo itself, 0.25 to 0.75 and back.
    Box::updateMesh();
    quarn::graphics::VertexBuffer* buffer = getVertexBuffer();
    if (!buffer || buffer->getVertexCount() == 0)
        return;
    const VertexFormat& format = buffer->getFormat();
    if (format.getTextureCoordinateCount() == 0)
        return;
    // Each u is read before it is replaced, hence the read-write lock. Only the first float of the
    // coordinate changes; v stays.
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
    std::uint8_t* vertex = lock.data() + format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0);
    for (std::uint32_t i = 0; i < buffer->getVertexCount(); ++i, vertex += format.getStride()) {
        auto* u = reinterpret_cast<float*>(vertex);
        *u = 1.0f - *u;
    }
}

void SkyBox::loadTextures(const std::string& name0, const std::string& name1, const std::string& name2,
                          const std::string& name3, const std::string& name4, const std::string& name5)
{
    // Face order front, back, left, right, top, bottom: the first two names
    // are swapped.
    const std::array<const std::string*, FACE_COUNT> names = {&name1, &name0, &name2, &name3, &name4, &name5};
    for (int face = 0; face < FACE_COUNT; ++face) {
        // Loading comes before any change to the face, so a file that throws leaves this face and
        // the later ones as they were.
        quarn::graphics::TextureRefPtr texture = quarn::graphics::Texture::loadFromFileWithFlags(*names[face], 0);
        quarn::core::RefPtr<quarn::graphics::Shader> shader = new quarn::graphics::Shader;
        quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
        if (textures->textureUnit(0).getTexture() != texture)
            textures->setTexture(0, texture);
        // Clamping stops filtering from mixing in the opposite edge of the image, which would show
        // as seams between faces.
        textures->setWrap(0, TextureUnit::WRAP_CLAMP_TO_EDGE);
        textures->setMipMapping(0, TextureUnit::MIPMAP_NONE);
        shader->getOrCreateLightState()->setEnabled(false);
        shader->getOrCreateCullState()->setMode(quarn::graphics::CullState::CULL_NONE);
        quarn::graphics::DepthBufferState* depth = shader->getOrCreateDepthBufferState();
        depth->setEnabled(true);
        // Without depth writes the box cannot hide objects drawn after it.
        depth->setWritable(false);
        // The mesh is brought up to date before the sub-mesh lookup; a face that has none is
        // skipped.
        updateMeshIfDirty();
        if (quarn::objects::SubMesh* subMesh = getFaceSubMesh(face))
            subMesh->setMaterial(shader.get());
    }
}

} // namespace quarn::visuals
