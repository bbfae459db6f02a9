/*
 * Renders the casters into a depth map as the light sees them and gives receivers the matrix that
 * looks the map up. drawImpl can first move the light over the viewer's camera, then puts the
 * shadow camera on the light, draws through the shadow renderer and last updates the listed
 * texture states. A compiled command list does the same alignment in a callback, but leaves the
 * texture states alone. The light has to move before the shadow camera and the matrix are taken
 * from it, or map and lookup disagree.
 */
#include "quarn/modules/fx/shadows/shadowmaprenderpass.h"

#include <algorithm>
#include <cmath>

#include "quarn/core/assert.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/math/frustum.h"
#include "quarn/modules/fx/shadows/shadowcastervisitor.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/displayscopes.h"
#include "quarn/render/singlematerialrenderqueue.h"

namespace quarn::fx {

using quarn::graphics::Display;
using quarn::graphics::Texture;
using quarn::graphics::TextureRenderTarget;
using quarn::graphics::TextureState;
using quarn::graphics::TextureUnit;
using quarn::math::Matrix;
using quarn::math::Vector;

namespace {

// A shader with a fresh state in every slot, so the casters' own states
// never show through in the depth pass.
quarn::graphics::Shader* createCompleteShader(Display& display)
{
    auto* shader = new quarn::graphics::Shader;
    // The slot number is also the state's ID, so each state lands in the slot of its own kind.
    for (std::uint32_t id = 0; id < quarn::graphics::RenderState::RENDER_STATE_COUNT; ++id)
        shader->setRenderStateSlot(quarn::graphics::createRenderStateByID(display, id), id);
    return shader;
}

// Scales x, y and z by one half and adds one half: clip space to 0..1.
const Matrix& biasMatrix()
{
    static const Matrix bias = [] {
        // The offset sits in elements 12 to 14, for column vectors. With w = 1, x = -1 gives 0.5 *
        // -1 + 0.5 = 0 and x = 1 gives 1.
        Matrix m = Matrix::ZERO;
        m.elements[0] = m.elements[5] = m.elements[10] = 0.5f;
        m.elements[12] = m.elements[13] = m.elements[14] = 0.5f;
        m.elements[15] = 1.0f;
        return m;
    }();
    return bias;
}

// One camera serves all matrix calculations, so none is allocated per call. Each call overwrites
// it, and references to its matrices must be used up before the next.
quarn::objects::Camera& scratchCamera()
{
    static const quarn::objects::CameraRefPtr camera(new quarn::objects::Camera);
    return *camera;
}

} // namespace

void ShadowMapRenderPass::ShadowMapCallback::run(const quarn::render::backend::Command&)
{
    // The light moves first, so that the shadow camera takes over its final place. alignLight
    // tests for a missing light itself.
    m_pass.alignLight(m_pass.getCamera());
    if (m_pass.hasLight(__LINE__))
        quarn::objects::alignCameraToLight(*m_pass.m_shadowCamera, *m_pass.m_light);
}

ShadowMapRenderPass::ShadowMapRenderPass()
    : m_shadowCamera(new quarn::objects::Camera),
      m_depthShader(createCompleteShader(Display::instance())),
      m_callback(new ShadowMapCallback(*this))
{
    m_shadowRenderer = new ShadowMapRenderer(m_depthShader.get());
    // createCompleteShader filled the program slot too; emptying it matches
    // m_shaderProgramsIgnored, which starts as false.
    m_depthShader->clearRenderState(quarn::graphics::RenderState::ID_SHADER_PROGRAM);
    setName("shadowMapRenderPass");
    setClearFlags(Display::CLEAR_DEPTH_BUFFER);
    invalidateOwner();
}

ShadowMapRenderPass::~ShadowMapRenderPass() = default;

Texture* ShadowMapRenderPass::getShadowMap() const
{
    auto* target = dynamic_cast<TextureRenderTarget*>(getRenderTarget());
    return target ? target->getDepthTexture() : nullptr;
}

void ShadowMapRenderPass::setFixedDepthBias(float bias)
{
    // The renderer's setter writes both offsets at once, so the stored slope bias goes along to
    // keep its value.
    m_fixedDepthBias = bias;
    m_shadowRenderer->setDepthBias(m_fixedDepthBias, m_slopeDepthBias);
}

void ShadowMapRenderPass::setSlopeDepthBias(float bias)
{
    m_slopeDepthBias = bias;
    m_shadowRenderer->setDepthBias(m_fixedDepthBias, m_slopeDepthBias);
}

void ShadowMapRenderPass::setShaderProgramsIgnored(bool ignored)
{
    m_shaderProgramsIgnored = ignored;
    m_shadowRenderer->setShaderProgramsIgnored(ignored);
}

Matrix ShadowMapRenderPass::calculateShadowMatrix(const quarn::objects::Light* light, const Matrix& viewMatrix)
{
    // Scripts reach this with any light, nil included: that is reported as
    // the missing light, and with a handler that goes on maps nothing.
    if (!light) {
        quarn::core::Assert("light").setLevel(300).setLocation(QUARN_FILE, __LINE__);
        return Matrix::IDENTITY;
    }
    quarn::objects::Camera& camera = scratchCamera();
    quarn::objects::alignCameraToLight(camera, const_cast<quarn::objects::Light&>(*light));
    const Matrix& view = camera.viewMatrix();
    const Matrix& projection = camera.projectionMatrix();
    // Read from right to left: eye space goes back to world space, on to the light's eye space,
    // then to its clip space and last to 0..1. The view matrix must be invertible.
    return biasMatrix().multiply(projection).multiply(view.multiply(viewMatrix.inverse()));
}

// The unit must not be negative: the cast would turn -1 into 4294967295. A null state is ignored.
void ShadowMapRenderPass::setupTextureState(TextureState* state, std::int32_t unit, Texture* texture)
{
    if (!state)
        return;
    TextureUnit textureUnit;
    textureUnit.setEnabled(true);
    textureUnit.setTexture(quarn::graphics::TextureRefPtr(texture));
    textureUnit.setFilter(TextureUnit::FILTER_LINEAR);
    textureUnit.setMipMapping(TextureUnit::MIPMAP_NONE);
    textureUnit.setWrap(TextureUnit::WRAP_CLAMP_TO_EDGE);
    TextureUnit::Settings& settings = textureUnit.settings();
    settings.compareFunction = 1; // less
    settings.compareMode = 1;     // compare r with the stored depth
    settings.depthTextureMode = 2; // intensity
    state->setUnit(static_cast<std::uint32_t>(unit), textureUnit);
}

// The map sizes and the light's width and height must not be zero, as all four enter the texel
// divisions. alignLight checks the map sizes before it calls this.
void ShadowMapRenderPass::fitLightToCamera(quarn::objects::Light& light, quarn::objects::Camera& camera,
                                           std::uint32_t mapWidth, std::uint32_t mapHeight, float heightOffset)
{
    const Matrix& projection = camera.projectionMatrix();
    const Matrix& view = camera.viewMatrix();
    const quarn::math::AxisAlignedBox box = quarn::math::Frustum(view, projection).boundingBox();
    const float lightWidth = light.getWidth();
    // Overlap in x between the light's width, centred on 0, and the box around the view. A width
    // of 100 and a box from -20 to 80 give 50 - (-20) = 70, so the light is pushed by half of
    // that, 35, along the view direction.
    const float lightHeight = light.getHeight();
    const float covered =
        std::min(lightWidth / 2.0f, box.maximum.x) - std::max(-lightWidth / 2.0f, box.minimum.x);
    const Vector position = camera.translationAbsolute();
    Vector direction = camera.direction();
    const float length = direction.length();
    // A zero direction stays zero, which avoids dividing by zero and leaves the light above the
    // camera without a push.
    if (length > 0.0f)
        direction = Vector(direction.x / length, direction.y / length, direction.z / length, direction.w);
    float x = position.x + 0.5f * covered * direction.x;
    float z = position.z + 0.5f * covered * direction.z;
    const float y = position.y + heightOffset;
    const float texelX = lightWidth / static_cast<float>(mapWidth);
    const float texelZ = lightHeight / static_cast<float>(mapHeight);
    // Rounds down to whole texels: a width of 512 on a 1024 map gives 0.5 per texel, so x = 10.3
    // becomes floor(20.6) * 0.5 = 10, and -10.3 becomes -10.5.
    x = std::floor(x / texelX) * texelX;
    z = std::floor(z / texelZ) * texelZ;
    light.setTranslationXYZ(x, y, z);
}

void ShadowMapRenderPass::alignLight(quarn::objects::Camera* camera)
{
    if (!m_alignToCamera || !m_light || !camera)
        return;
    // Without a sized depth map there is no texel to snap to.
    Texture* map = getShadowMap();
    quarn::graphics::PixelBuffer* buffer = map ? map->getPixelBuffer() : nullptr;
    if (!buffer || buffer->getWidth() == 0 || buffer->getHeight() == 0)
        return;
    fitLightToCamera(*m_light, *camera, buffer->getWidth(), buffer->getHeight(), m_lightHeightOffset);
}

void ShadowMapRenderPass::addTextureState(TextureState* state, std::int32_t unit, bool eyeLinear)
{
    if (!state)
        return;
    // The map is looked up now and stays in the unit; updateTextureStates changes only the matrix.
    // The render target therefore has to be set before states are added.
    setupTextureState(state, unit, getShadowMap());
    m_textureStates.push_back({quarn::core::RefPtr<TextureState>(state), unit, eyeLinear});
}

void ShadowMapRenderPass::removeTextureState(TextureState* state)
{
    // Drops every entry of this state, whatever its unit. The state itself keeps its texture
    // setup.
    std::erase_if(m_textureStates, [state](const TextureStateEntry& entry) { return entry.state.get() == state; });
}

bool ShadowMapRenderPass::hasLight(int line) const
{
    // Reported as "light", the name the pass's users know; without one
    // nothing is drawn or updated, also with handlers that go on.
    if (!m_light)
        quarn::core::Assert("light").setLevel(300).setLocation(QUARN_FILE, line);
    return m_light != nullptr;
}

void ShadowMapRenderPass::updateTextureStates(const Matrix& viewMatrix)
{
    if (!hasLight(__LINE__))
        return;
    if (m_textureStates.empty())
        return;
    const Matrix shadow = calculateShadowMatrix(m_light.get(), viewMatrix);
    for (const TextureStateEntry& entry : m_textureStates) {
        const auto index = static_cast<std::uint32_t>(entry.unit);
        // Works on a copy and puts it back, so the texture and filter already in the unit survive.
        TextureUnit unit = entry.state->textureUnit(index);
        if (entry.eyeLinear) {
            for (int i = 0; i < 16; ++i)
                unit.settings().texGenPlanes[i / 4][i % 4] = shadow.elements[i];
            unit.settings().texGen = TextureUnit::TEXGEN_EYE_LINEAR_VALUE;
        } else {
            unit.setMatrix(shadow);
        }
        entry.state->setUnit(index, unit);
    }
}

void ShadowMapRenderPass::drawImpl(quarn::scene::VisibilitySet&, quarn::render::Renderer& renderer,
                                   quarn::objects::Camera* camera)
{
    if (!hasLight(__LINE__))
        return;
    Display& display = Display::instance();
    {
        quarn::render::MatrixScope matrices(display, {Display::MATRIX_PROJECTION, Display::MATRIX_MODELVIEW});
        display.loadMatrix(Display::MATRIX_MODELVIEW, Matrix::IDENTITY);
        alignLight(camera);
        quarn::objects::alignCameraToLight(*m_shadowCamera, *m_light);
        m_shadowRenderer->renderScene(getScene(), m_shadowCamera.get());
    }
    quarn::render::Renderer::setupLights(renderer.getLights());
    // Comes after the light may have moved, so receivers get the matrix of the map just drawn.
    // Without a camera there is no view matrix, and they keep the old one.
    if (camera)
        updateTextureStates(camera->viewMatrix());
}

void ShadowMapRenderPass::compile(quarn::render::backend::CommandList& commands)
{
    using namespace quarn::render::backend;
    if (!m_compiledWarningLogged) {
        m_compiledWarningLogged = true;
        QUARN_LOG(LOG_WARNING) << "ShadowMapRenderPass '" << getName()
                               << "': compiled, it updates no texture states; receivers take the shadow matrix "
                                  "from a ShadowMatrixUniform"
                               << std::endl;
    }
    RenderPass::compile(commands);
    // Recorded ahead of the cull and draw commands, because they use the shadow camera that the
    // callback moves. The pass owns the callback; the command is given only its pointer.
    commands.add(Command::callback(m_callback.get()));
    auto* queue = new quarn::render::SingleMaterialRenderQueue;
    queue->setGlobalShader(m_depthShader.get());
    addCullAndDrawCommands(new ShadowMapVisibilityTester(getScene()), commands, m_shadowCamera.get(), getScene(),
                           queue);
}

} // namespace quarn::fx
