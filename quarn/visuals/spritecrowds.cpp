/*
 * Draws something at every instance position in two ways. BillboardCrowd treats its vertex buffer
 * as a plain list of positions and queues its visual once for each, under a matrix that cancels
 * the view's rotation. PointSpriteCrowd leaves the expansion to the graphics hardware: its
 * constructor prepares the buffers, point fill state and blending, and its setters later adjust
 * the format and the point parameters.
 */
#include "quarn/visuals/spritecrowds.h"

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/primitivetypecontainer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/render/renderpools.h"
#include "quarn/render/renderrequest.h"

namespace quarn::visuals {

using quarn::graphics::DisplayBufferLock;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Matrix;

void BillboardCrowd::updateMesh()
{
    VertexBuffer* buffer = getOrCreateVertexBuffer(VertexBuffer::USAGE_STATIC_DRAW);
    // The format is set only when it differs, so a buffer that already holds bare positions is
    // left alone.
    if (!(buffer->getFormat() == VertexFormat(VertexFormat::VF_POSITION)))
        buffer->setFormatFlags(VertexFormat::VF_POSITION);
}

void BillboardCrowd::addToRenderQueue(quarn::render::RenderRequest& request)
{
    Visual* visual = getVisual();
    updateMeshIfDirty();
    VertexBuffer* buffer = getVertexBuffer();
    if (!visual || !buffer || !request.pools || !request.viewMatrix || !request.modelMatrix)
        return;
    // Inverting the upper 3x3 part gives the rotation that undoes the view's. In view * placement
    // the two cancel, so the visual's axes line up with the camera's.
    m_billboardMatrix = *request.viewMatrix;
    m_billboardMatrix.invert3x3();
    const Matrix& model = *request.modelMatrix;
    const Matrix& view = *request.viewMatrix;
    const VertexFormat& format = buffer->getFormat();
    DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ);
    const std::uint8_t* data = lock.as<std::uint8_t>();
    for (std::uint32_t i = 0; i < buffer->getVertexCount(); ++i) {
        const auto* p = reinterpret_cast<const float*>(
            data + i * format.getStride() + format.getOffset(VertexFormat::SLOT_POSITION));
        // The translation column is replaced by instance position plus node translation: 2 and 10
        // in x give 12. The model's 3x3 part is never read, so a rotated node does not swing its
        // instances around either.
        Matrix placement = m_billboardMatrix;
        for (int row = 0; row < 3; ++row)
            placement(row, 3) = p[row] + model(row, 3);
        placement(3, 3) = m_billboardMatrix(3, 3);
        // One request object serves all the calls, so each instance takes its own matrix from the
        // pool.
        request.modelViewMatrix = request.pools->matrices.take(view * placement);
        visual->addToRenderQueue(request);
    }
}

PointSpriteCrowd::PointSpriteCrowd() : m_vertexFormat(VertexFormat::VF_POSITION | VertexFormat::VF_COLOR | VertexFormat::VF_COLOR_ALPHA)
{
    getOrCreateVertexBuffer(VertexBuffer::USAGE_STATIC_DRAW)->setFormat(m_vertexFormat);
    getOrCreateIndexBuffer(VertexBuffer::USAGE_STATIC_DRAW)
        ->setPrimitiveType(quarn::graphics::PrimitiveTypeContainer::POINT_LIST);
    quarn::graphics::Shader* shader = getOrCreateShader();
    quarn::graphics::FillState* fill = shader->getOrCreateFillState();
    fill->setMode(quarn::graphics::FillState::FILL_POINTS);
    fill->setPointSprites(true);
    fill->setPointSize(50.0f);
    quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
    quarn::graphics::TextureUnit unit = textures->textureUnit(0);
    // Texture coordinates are generated across each sprite; otherwise the whole point would sample
    // a single spot of the image.
    unit.settings().pointSpriteReplace = true;
    // The change was made on a local unit, so it has to be handed back to the texture state.
    textures->setUnitSettings(0, unit);
    shader->getOrCreateCullState()->setMode(quarn::graphics::CullState::CULL_NONE);
    shader->getOrCreateLightState()->setEnabled(false);
    quarn::graphics::DepthBufferState* depth = shader->getOrCreateDepthBufferState();
    depth->setFunction(quarn::graphics::DepthBufferState::COMPARE_LESS_EQUAL);
    depth->setWritable(false);
    quarn::graphics::AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    // Adds the source, weighted by alpha, to what is there: 0.8 at alpha 0.5 over 0.3 gives 0.7.
    // Apart from clamping, the result does not depend on drawing order, so the sprites need no
    // sorting.
    blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_ONE);
}

void PointSpriteCrowd::setVertexFormat(const VertexFormat& format)
{
    // The member and the buffer's format must change together, as getVertexFormat reports the
    // member.
    m_vertexFormat = format;
    getOrCreateVertexBuffer(VertexBuffer::USAGE_STATIC_DRAW)->setFormat(format);
}

float PointSpriteCrowd::getPointSize() const
{
    // A material that is not a Shader also gives 0. Unlike setPointSize, this query creates no
    // state.
    auto* shader = dynamic_cast<quarn::graphics::Shader*>(getMaterial());
    quarn::graphics::FillState* fill = shader ? shader->getFillState() : nullptr;
    return fill ? fill->getPointSize() : 0.0f;
}

void PointSpriteCrowd::setPointSize(float size)
{
    getOrCreateShader()->getOrCreateFillState()->setPointSize(size);
}

void PointSpriteCrowd::setDistanceAttenuation(float minimum, float maximum, const quarn::math::Vector& coefficients)
{
    quarn::graphics::FillState* fill = getOrCreateShader()->getOrCreateFillState();
    fill->setMinPointSize(minimum);
    fill->setMaxPointSize(maximum);
    fill->setPointDistanceAttenuation(coefficients);
}

void PointSpriteCrowd::addToRenderQueue(quarn::render::RenderRequest& request)
{
    // Both calls name their class, since a virtual call would come straight back here.
    Crowd::addToRenderQueue(request);
    Visual::addToRenderQueue(request);
}

} // namespace quarn::visuals
