/*
 * Draws the stored frames over the current target first, then recycles the oldest buffer for a new
 * picture of the visible nodes. The stored frames all go through the one quad, whose shader
 * carries the blend factors, the alpha and the texture being drawn. With feedback, drawImpl calls
 * itself once while the pass is disabled, which limits the inner call to drawing the stored
 * frames. Called on a disabled pass, it likewise shows the old frames and takes no new one.
 */
#include "quarn/modules/fx/motionblurpass.h"

#include <algorithm>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/dynamictexture.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/render/displayscopes.h"
#include "quarn/render/renderqueue.h"

namespace quarn::fx {

using quarn::graphics::Display;
using quarn::math::Matrix;

namespace {

// Gives the pass its enabled flag back however the feedback draw ends.
class DisabledScope
{
public:
    explicit DisabledScope(quarn::render::RenderPass& pass) : m_pass(pass) { m_pass.setEnabled(false); }
    DisabledScope(const DisabledScope&) = delete;
    DisabledScope& operator=(const DisabledScope&) = delete;
    // Setting true restores the old state, because drawImpl gets as far as this scope only with
    // the pass enabled.
    ~DisabledScope() { m_pass.setEnabled(true); }

private:
    quarn::render::RenderPass& m_pass;
};

// Binds a target and unbinds it however drawing into it ends.
class BoundScope
{
public:
    explicit BoundScope(quarn::graphics::RenderTarget& target) : m_target(target) { m_target.bind(); }
    BoundScope(const BoundScope&) = delete;
    BoundScope& operator=(const BoundScope&) = delete;
    ~BoundScope() { m_target.unbind(); }

private:
    quarn::graphics::RenderTarget& m_target;
};

// Flips y and z: the stored frames are drawn the way round they were taken.
const Matrix FLIP(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);

} // namespace

MotionBlurPass::MotionBlurPass()
{
    // The stored frames are blended by their alpha, which with lighting off
    // comes from the current colour.
    quarn::graphics::AlphaBlendState* blend = quadShader().getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
    setAlpha(0.2f);
    setBufferCount(3);
}

MotionBlurPass::~MotionBlurPass()
{
    m_buffers.clear();
}

quarn::graphics::Shader& MotionBlurPass::quadShader() const
{
    return *getQuad()->getMaterial()->shader();
}

float MotionBlurPass::getAlpha() const
{
    const quarn::graphics::MaterialState* material = quadShader().getMaterialState();
    // setAlpha writes the same colour to all four slots, so reading the ambient one is enough;
    // without a material state the quad counts as opaque.
    return material ? material->getAmbient().a : 1.0f;
}

void MotionBlurPass::setAlpha(float alpha)
{
    quarn::graphics::Shader& shader = quadShader();
    quarn::graphics::MaterialState* material = shader.getMaterialState();
    if (!material) {
        material = Display::instance().createMaterialState();
        shader.setMaterialState(material);
    }
    const quarn::graphics::Color color(1.0f, 1.0f, 1.0f, alpha);
    material->setAmbient(color);
    material->setDiffuse(color);
    material->setSpecular(color);
    material->setVertexColor(color);
}

void MotionBlurPass::setBufferCount(std::int32_t count)
{
    // A count of 0 or less leaves the vector empty, and drawImpl then draws and stores nothing.
    m_buffers.clear();
    Display& display = Display::instance();
    for (std::int32_t i = 0; i < count; ++i) {
        quarn::graphics::DynamicTextureRefPtr texture(new quarn::graphics::DynamicTexture);
        texture->setResolution(quarn::graphics::DynamicTexture::R_256X256);
        quarn::graphics::RenderTargetRefPtr target(display.createRenderTarget());
        auto* textureTarget = dynamic_cast<quarn::graphics::TextureRenderTarget*>(target.get());
        // Other kinds of target are skipped, so getBufferCount can come out lower than count.
        if (!textureTarget)
            continue;
        textureTarget->addTexture(texture.get());
        m_buffers.emplace_back(textureTarget);
    }
}

void MotionBlurPass::compile(quarn::render::backend::CommandList& commands)
{
    QuadRenderPass::compile(commands);
    m_notice.logOnce(getName());
}

void MotionBlurPass::drawStoredFrames()
{
    if (m_buffers.empty())
        return;
    Display& display = Display::instance();
    quarn::render::MatrixScope matrices(display, {Display::MATRIX_PROJECTION, Display::MATRIX_MODELVIEW});
    display.loadMatrix(Display::MATRIX_PROJECTION, FLIP);
    display.loadMatrix(Display::MATRIX_MODELVIEW, Matrix::IDENTITY);
    quarn::graphics::TextureState* textures = quadShader().getOrCreateTextureState();
    quarn::render::RenderQueue& queue = renderQueue();
    // Goes from newest to oldest, so the oldest is blended last and weighs most. With a source
    // alpha of 0.2 and three frames, the target keeps 0.8 * 0.8 * 0.8 = 0.512 of itself, and the
    // frames add 0.128, 0.16 and 0.2.
    for (const auto& buffer : m_buffers) {
        quarn::graphics::Texture* texture = buffer->getColorTexture();
        if (textures->textureUnit(0).getTexture().get() != texture)
            textures->setTexture(0, quarn::graphics::TextureRefPtr(texture));
        queue.setModelViewMatrix(Matrix::IDENTITY);
        quarn::render::RenderRequest request;
        request.viewMatrix = &quarn::render::RenderQueue::identityMatrix();
        request.projectionMatrix = &FLIP;
        queue.enqueue(*getQuad(), request);
        // The frames share the quad and its texture slot, so each must be flushed before the next
        // texture replaces it.
        queue.flush(request);
    }
}

void MotionBlurPass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                              quarn::objects::Camera* camera)
{
    drawStoredFrames();
    // The rotation below needs at least one buffer, as end() - 1 does not exist for an empty
    // vector.
    if (!isEnabled() || m_buffers.empty() || !camera)
        return;
    // Moves the last buffer to the front: A, B, C from newest to oldest becomes C, A, B, and C is
    // overwritten next.
    std::rotate(m_buffers.begin(), m_buffers.end() - 1, m_buffers.end());
    quarn::graphics::TextureRenderTarget& front = *m_buffers.front();
    Display& display = Display::instance();
    const quarn::graphics::Viewport saved = display.getViewport();
    // Restores only when the whole call ends, so the front buffer's viewport is not reset before
    // the feedback draw.
    struct ViewportScope
    {
        Display& display;
        const quarn::graphics::Viewport& viewport;
        ~ViewportScope() { display.setViewport(viewport); }
    } restore{display, saved};
    {
        BoundScope bound(front);
        display.clear(Display::CLEAR_ALL, quarn::graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
        display.setViewport(front.getViewport());
        quarn::render::renderVisibleNodes(*camera, renderQueue(), visibilitySet);
    }
    if (m_feedback) {
        DisabledScope disabled(*this);
        BoundScope bound(front);
        // The inner call returns at the isEnabled test, so it neither rotates the buffers nor
        // recurses further, and front stays the newest frame.
        drawImpl(visibilitySet, renderer, camera);
    }
}

} // namespace quarn::fx
