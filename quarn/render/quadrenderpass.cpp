/*
 * Builds a quad, a colour texture and a depth texture, and attaches both textures to a render
 * target that other passes can draw into. Drawing replaces the projection and model-view matrices,
 * so the camera plays no part, and sends the quad through the pass's queue. A change of size or
 * format takes the textures off the target, re-creates them in place and attaches them again; the
 * texture objects stay the same, so the material's binding to the input texture holds.
 */
#include "quarn/render/quadrenderpass.h"

#include "quarn/core/logger.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/displayscopes.h"
#include "quarn/render/renderqueue.h"

namespace quarn::render {

using quarn::graphics::Display;
using quarn::graphics::Texture;
using quarn::graphics::TextureUnit;
using quarn::math::Matrix;

namespace {

// Re-creates a texture at a size and format, keeping its creation flags.
void recreate(Texture& texture, std::uint32_t width, std::uint32_t height, const quarn::graphics::PixelFormat& format)
{
    // A texture without a pixel buffer has no flags to carry over and gets clamped, linear ones.
    // The flags are read before create, which may replace the buffer.
    const quarn::graphics::PixelBuffer* buffer = texture.getPixelBuffer();
    const std::uint32_t flags = buffer ? buffer->getFlags() : Texture::FLAG_CLAMP_LINEAR;
    texture.create(std::int32_t(width), std::int32_t(height), format, flags);
}

} // namespace

// The projection is the identity with z negated, so x and y pass through unscaled: a corner at (1,
// 1, z) comes out as (1, 1, -z). A quad 2 units wide and high therefore matches the clip range of
// -1 to 1.
QuadRenderPass::QuadRenderPass()
    : m_quad(new quarn::objects::Grid(2.0f, 2.0f, 2, 2)), m_inputTexture(new quarn::graphics::DynamicTexture),
      m_depthTexture(new quarn::graphics::DepthTexture(16)),
      m_projectionMatrix(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                         1.0f)
{
    setName("QuadRenderPass");
    m_quad->updateMeshIfDirty();

    Display& display = Display::instance();
    quarn::graphics::RenderTargetRefPtr target = display.createRenderTarget();
    // The cast gives null when the display returns another kind of target. Each later use of the
    // member checks for that, while both textures exist either way.
    m_inputRenderTarget = dynamic_cast<quarn::graphics::TextureRenderTarget*>(target.get());
    if (!m_inputRenderTarget)
        QUARN_LOG(LOG_WARNING) << "The display has no texture render targets: QuadRenderPass '" << getName()
                               << "' has no input and draws nothing" << std::endl;

    quarn::graphics::ShaderRefPtr shader = new quarn::graphics::Shader;
    // The quad has to cover the target whatever depth is stored there, and must leave that depth
    // unchanged.
    quarn::graphics::DepthBufferState* depth = shader->getOrCreateDepthBufferState();
    depth->setEnabled(false);
    depth->setWritable(false);
    shader->getOrCreateLightState()->setEnabled(false);
    quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
    textures->setTexture(0, m_inputTexture);
    textures->setMipMapping(0, TextureUnit::MIPMAP_NONE);
    // Clamping keeps linear filtering at the border from blending in texels of the opposite edge.
    textures->setWrap(0, TextureUnit::WRAP_CLAMP_TO_EDGE);
    m_quad->setMaterial(shader.get());

    attachTextures();
}

QuadRenderPass::~QuadRenderPass() = default;

// Expects a target without textures: the constructor calls it on a new one, and the setters call
// removeAllTextures first.
void QuadRenderPass::attachTextures()
{
    if (!m_inputRenderTarget)
        return;
    m_inputRenderTarget->addTexture(m_inputTexture.get());
    m_inputRenderTarget->addTexture(m_depthTexture.get());
}

void QuadRenderPass::drawImpl(quarn::scene::VisibilitySet&, Renderer&, quarn::objects::Camera*)
{
    if (!m_inputRenderTarget)
        return;
    Display& display = Display::instance();
    // Renderer::render sets the model-view matrix once for its whole pass loop, so the identity
    // loaded here has to stay inside a scope.
    MatrixScope matrices(display, {Display::MATRIX_PROJECTION, Display::MATRIX_MODELVIEW});
    display.loadMatrix(Display::MATRIX_PROJECTION, m_projectionMatrix);
    display.loadMatrix(Display::MATRIX_MODELVIEW, Matrix::IDENTITY);

    RenderQueue& queue = renderQueue();
    queue.setModelViewMatrix(Matrix::IDENTITY);
    RenderRequest request;
    // The quad is no scene node: the request carries just an identity view matrix, and its node,
    // centre and distance are left unset.
    request.viewMatrix = &RenderQueue::identityMatrix();
    queue.enqueue(*m_quad, request);
    // Queued jobs may point at the request until the flush ends. The request is a local, so the
    // flush must come before the return.
    queue.flush(request);
}

void QuadRenderPass::compile(backend::CommandList& commands)
{
    RenderPass::compile(commands);
    if (!m_inputRenderTarget)
        return;
    // The command gets a queue other than the pass's own, so the global shader is copied over. A
    // later setGlobalShader changes the pass's queue alone and reaches the command when the owner
    // compiles again.
    RenderQueue* queue = RenderQueue::defaultQueue();
    queue->setGlobalShader(getGlobalShader());
    commands.add(backend::Command::drawSingle(queue, &m_projectionMatrix, &RenderQueue::identityMatrix(), m_quad.get()));
}

void QuadRenderPass::dump(std::ostream& out) const
{
    dumpHeader(out);
    // setMaterial can install any material, so each level down to the texture and program states
    // may be absent and is tested before use.
    if (quarn::graphics::Material* material = m_quad->getMaterial()) {
        if (const quarn::graphics::Shader* shader = material->shader()) {
            if (const quarn::graphics::TextureState* textures = shader->getTextureState()) {
                out << "Inputs:\n";
                for (std::int32_t unit = 0; unit < textures->activeTextureUnits(); ++unit)
                    if (const Texture* texture = textures->textureUnit(std::uint32_t(unit)).getTexture().get())
                        out << texture->toString() << '\n';
            }
            if (const quarn::graphics::ShaderProgramState* programs = shader->getShaderProgramState()) {
                out << "Shader programs:\n";
                for (const auto* program : {programs->getVertexProgram().get(), programs->getFragmentProgram().get(),
                                            programs->getGeometryProgram().get()}) {
                    if (program) {
                        program->print(out);
                        out << '\n';
                    }
                }
            }
        }
    }
    dumpOutputs(out);
}

void QuadRenderPass::setResolution(std::uint32_t width, std::uint32_t height)
{
    // Both textures come off before their storage changes, and attachTextures puts them back at
    // the new size. Without a target they are still re-created.
    if (m_inputRenderTarget)
        m_inputRenderTarget->removeAllTextures();
    recreate(*m_inputTexture, width, height, getPixelFormat());
    // The depth texture keeps the format it has; without a pixel buffer it falls back to 16 bits,
    // as in the constructor.
    recreate(*m_depthTexture, width, height, m_depthTexture->getPixelBuffer() ? m_depthTexture->getPixelBuffer()->getPixelFormat()
                                                                                : quarn::graphics::DepthTexture::depthFormat(16));
    attachTextures();
}

void QuadRenderPass::setPixelFormat(const quarn::graphics::PixelFormat& format)
{
    // This also detaches the depth texture, which is not re-created here, so attachTextures has to
    // add both again.
    if (m_inputRenderTarget)
        m_inputRenderTarget->removeAllTextures();
    const quarn::graphics::PixelBuffer* buffer = m_inputTexture->getPixelBuffer();
    recreate(*m_inputTexture, buffer ? buffer->getWidth() : 0, buffer ? buffer->getHeight() : 0, format);
    attachTextures();
}

quarn::graphics::PixelFormat QuadRenderPass::getPixelFormat() const
{
    const quarn::graphics::PixelBuffer* buffer = m_inputTexture->getPixelBuffer();
    // Returned by value, so setResolution can hand the format to recreate even if the buffer it
    // came from is replaced meanwhile.
    return buffer ? buffer->getPixelFormat() : quarn::graphics::PixelFormat();
}

quarn::graphics::Material* QuadRenderPass::getMaterial() const
{
    return m_quad->getMaterial();
}

void QuadRenderPass::setMaterial(quarn::graphics::Material* material)
{
    // This drops the constructor's shader along with its input texture on unit 0 and its disabled
    // depth and lighting. A new material must bring whatever it needs of these.
    m_quad->setMaterial(material);
}

void QuadRenderPass::setProjectionMatrix(const Matrix& matrix)
{
    m_projectionMatrix = matrix;
}

} // namespace quarn::render
