/*
 * Builds a 2-D overlay of bars, fade quad and pictures under one root node, and slides the bars
 * between a minimum and a full height. setShown() only picks the direction; evaluate() moves the
 * height that way and, on arrival, calls barsIn() or barsOut() to start or clean up the cutscene.
 * The setters for colour, fade and pictures write straight into the shaders that build() put on
 * the grids, so build() has to come first. The constructor taking a scenario runs it, while a copy
 * takes over the nodes already built.
 */
#include "apps/pebblewick/scenario/barcontroller.h"

#include <algorithm>

#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/scenario/cleanuptask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/separaterenderpass.h"

namespace quarn::pebblewick {

namespace {

using quarn::graphics::AlphaBlendState;
using quarn::graphics::Color;
using quarn::graphics::Shader;
using quarn::graphics::ShaderRefPtr;
using quarn::objects::Grid;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

void setMaterialColor(Shader* shader, const Color& color)
{
    quarn::graphics::MaterialState* material = shader->getOrCreateMaterialState();
    material->setAmbient(color);
    material->setDiffuse(color);
}

// Alpha blending over the picture and the given colour.
ShaderRefPtr overlayShader(const Color& color)
{
    ShaderRefPtr shader(new Shader());
    AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    blend->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(AlphaBlendState::BLEND_INV_SRC_ALPHA);
    setMaterialColor(shader.get(), color);
    return shader;
}

// A node at (0, y, z) holding a 2 x 2 grid with that shader, under the root.
NodeRefPtr overlayNode(Node* root, float y, float z, Grid* grid, Shader* shader)
{
    grid->setMaterial(shader);
    NodeRefPtr node(new Node(grid));
    node->setTranslationXYZ(0.0f, y, z);
    root->addChild(node.get());
    return node;
}

// Gives null both for a missing grid and for a grid whose material is not a Shader, so callers
// need a single check.
Shader* shaderOf(Grid* grid)
{
    return grid ? dynamic_cast<Shader*>(grid->getMaterial()) : nullptr;
}

} // namespace

BarController::BarController(Scenario* scenario, settings::ControlledStage* level) : m_scenario(scenario)
{
    build(level);
}

// The copy shares the nodes, grids and camera with its source, so a new bar height set through
// either shows in both. Direction, colour and fade alpha are separate values from then on. Unlike
// build(), this does not add the copy to the root's controllers.
BarController::BarController(const BarController& other)
    : quarn::logic::NodeController(other), m_scenario(other.m_scenario), m_root(other.m_root),
      m_topBar(other.m_topBar), m_topGrid(other.m_topGrid), m_bottomBar(other.m_bottomBar),
      m_bottomGrid(other.m_bottomGrid), m_fadeNode(other.m_fadeNode), m_fadeGrid(other.m_fadeGrid),
      m_camera(other.m_camera), m_imageNode(other.m_imageNode), m_imageGrid(other.m_imageGrid),
      m_quadNode(other.m_quadNode), m_quadGrid(other.m_quadGrid), m_shown(other.m_shown),
      m_fullHeight(other.m_fullHeight), m_minimumHeight(other.m_minimumHeight), m_speed(other.m_speed),
      m_color(other.m_color), m_fadeAlpha(other.m_fadeAlpha), m_ownRoot(other.m_ownRoot)
{
}

BarController::~BarController() = default;

void BarController::build(settings::ControlledStage* level)
{
    quarn::core::RefCounted* pass = nullptr;
    if (renderer::RenderPassManager* passes = level ? level->getRenderPasses() : nullptr)
        pass = passes->getRenderPass(renderer::RenderPassManager::RP_SCENARIO);
    // Both kinds of pass can lend a scene and a camera, but each has to be asked through its own
    // type. A null pass fails both casts and leads to the fallbacks below.
    if (auto* separate = dynamic_cast<quarn::render::SeparateRenderPass*>(pass)) {
        m_root = separate->getScene();
        m_camera = separate->getCamera();
    } else if (auto* own = dynamic_cast<quarn::render::passes::DefaultRenderPass*>(pass)) {
        m_root = own->getScene();
        m_camera = own->getCamera();
    }
    // m_root is a plain pointer, so a root made here needs m_ownRoot to keep it alive.
    if (!m_root) {
        m_ownRoot = new Node();
        m_root = m_ownRoot.get();
    }
    if (!m_camera)
        m_camera = new quarn::objects::Camera();
    // Without a stage nothing updates the overlay; a root of our own that
    // held us would only keep us both alive.
    if (level || !m_ownRoot)
        m_root->addController(this);

    float width = 0.0f;
    float height = 0.0f;
    if (quarn::graphics::Display::displayCreated()) {
        const quarn::graphics::Display& display = quarn::graphics::Display::instance();
        width = static_cast<float>(display.width());
        height = static_cast<float>(display.height());
    }
    m_camera->setName("ScenarioCam");
    m_camera->setParallel(true);
    m_camera->setWidth(width);
    m_camera->setHeight(height);
    m_camera->setTranslationXYZ(0.0f, 0.0f, 100.0f);

    // The full height is a fifth of the display: 1080 - 864 = 216. Each bar is centred on a screen
    // edge, so half of it lies outside and 108 pixels show.
    m_fullHeight = height - 0.8f * height;

    // One shader serves both bars, which is why setColor() need only reach it through the top
    // grid.
    const ShaderRefPtr bars = overlayShader(Color(0.0f, 0.0f, 0.0f, 0.0f));
    m_topGrid = new Grid(width, m_minimumHeight, 2, 2);
    m_topBar = overlayNode(m_root, height / 2.0f, 0.0f, m_topGrid.get(), bars.get());
    m_bottomGrid = new Grid(width, m_minimumHeight, 2, 2);
    m_bottomBar = overlayNode(m_root, -height / 2.0f, 0.0f, m_bottomGrid.get(), bars.get());

    const ShaderRefPtr fade = overlayShader(Color(0.0f, 0.0f, 0.0f, 0.0f));
    // The fade quad is blended over the scene and leaves the depth buffer as it was, so it cannot
    // hide later drawing by depth.
    fade->getOrCreateDepthBufferState()->setWritable(false);
    m_fadeGrid = new Grid(width, height, 2, 2);
    m_fadeNode = overlayNode(m_root, 0.0f, 0.5f, m_fadeGrid.get(), fade.get());

    // Pictures are drawn five times as bright, as the bars are.
    const Color picture(5.0f, 5.0f, 5.0f, 1.0f);
    // The image fills exactly the gap between bars that are fully in: on 1080 lines it is 864 high
    // and spans -432 to 432, where the visible parts of the bars begin.
    m_imageGrid = new Grid(width, 0.8f * height, 2, 2);
    m_imageNode = overlayNode(m_root, 0.0f, 0.75f, m_imageGrid.get(), overlayShader(picture).get());
    m_imageNode->hide(true, true);
    m_quadGrid = new Grid(height, height, 2, 2);
    m_quadNode = overlayNode(m_root, 0.0f, 0.85f, m_quadGrid.get(), overlayShader(picture).get());
    m_quadNode->hide(true, true);
}

// getColor() returns the brightened value, not the argument: a red of 0.2 is stored as 1.0. Alpha
// is stored unscaled. Feeding the stored colour back in would brighten it again.
void BarController::setColor(const Color& color)
{
    // Kept as drawn: the fade quad takes the same colour.
    m_color = Color(5.0f * color.r, 5.0f * color.g, 5.0f * color.b, color.a);
    if (Shader* shader = shaderOf(m_topGrid.get()))
        setMaterialColor(shader, m_color);
}

// Red, green and blue come from m_color as it stands at this call; only the alpha is the fade's
// own. m_color keeps its alpha, so the bars are unaffected.
void BarController::setFadeAlpha(float alpha)
{
    m_fadeAlpha = alpha;
    if (Shader* shader = shaderOf(m_fadeGrid.get()))
        setMaterialColor(shader, Color(m_color.r, m_color.g, m_color.b, alpha));
}

void BarController::showPicture(Node* node, Grid* grid, const std::string& key)
{
    if (!node || !grid)
        return;
    // An empty key only hides the node; its shader keeps the last texture until another key
    // replaces it.
    if (key.empty()) {
        node->hide(true, true);
        return;
    }
    if (Shader* shader = shaderOf(grid)) {
        auto* texture = quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(key);
        shader->getOrCreateTextureState()->setTexture(0, quarn::graphics::TextureRefPtr(texture));
    }
    // Shown only after the texture is set, so the node does not reappear with the previous
    // picture.
    node->hide(false, true);
}

void BarController::showFullscreenImage(const std::string& key)
{
    showPicture(m_imageNode.get(), m_imageGrid.get(), key);
}

void BarController::showQuadOverlay(const std::string& key)
{
    showPicture(m_quadNode.get(), m_quadGrid.get(), key);
}

float BarController::getBarHeight() const
{
    return m_topGrid ? m_topGrid->getHeight() : 0.0f;
}

// The width is taken from the camera, which build() set to the display's width, so the bars keep
// spanning the screen whatever their height.
void BarController::setBarHeight(float height)
{
    const float width = m_camera ? m_camera->getWidth() : 0.0f;
    if (m_topGrid)
        m_topGrid->setSize(width, height);
    if (m_bottomGrid)
        m_bottomGrid->setSize(width, height);
}

void BarController::evaluate(double, double step)
{
    LevelServices* level = LevelServices::current();
    // Retro levels show no bars, yet the bars still gate the cutscene.
    const bool hidden = level && level->isRetroLevel();
    m_topBar->hide(hidden, true);
    m_bottomBar->hide(hidden, true);

    const float dt = static_cast<float>(step);
    const float h = getBarHeight();
    if (m_shown) {
        // Bars already at full height stop here, so barsIn() runs once per slide and not on every
        // update.
        if (h >= m_fullHeight)
            return;
        // The step is a multiple of the full height, so the slide lasts equally long on every
        // display. At speed 100 and height 216, a step of 0.016 s would add 345.6, which the limit
        // cuts to 216: the bars arrive in one update.
        const float next = std::min(dt * m_speed * m_fullHeight + h, m_fullHeight);
        setBarHeight(next);
        // The exact comparison of floats is sound because std::min returns m_fullHeight itself
        // once the limit is reached.
        if (next == m_fullHeight)
            barsIn();
        return;
    }
    // Bars that never left the minimum stop here, so barsOut() follows only a real slide out.
    if (h <= m_minimumHeight)
        return;
    const float next = std::max(h - m_speed * m_fullHeight * dt, m_minimumHeight);
    setBarHeight(next);
    if (next == m_minimumHeight)
        barsOut();
}

// The three clock values are reset before beginCutscene() and pollTasks(), so that the first poll
// already measures from the new start. Without a current level the start is 0.
void BarController::barsIn()
{
    if (!m_scenario)
        return;
    // The script clock counts from now: a cutscene's tasks start once the
    // bars are fully in.
    LevelServices* level = LevelServices::current();
    m_scenario->setScriptStart(level ? level->getLevelTime() : 0.0);
    m_scenario->setTime(0.0);
    m_scenario->setWaitedTime(0.0);
    m_scenario->beginCutscene();
    m_scenario->pollTasks();
}

// The task is executed directly instead of being handed to a scheduler; the local reference keeps
// it alive during the call and releases it afterwards.
void BarController::barsOut()
{
    if (!m_scenario)
        return;
    // Run here and now: the cutscene is over once the bars are out.
    const quarn::core::RefPtr<CleanUpTask> cleanUp(new CleanUpTask(m_scenario));
    cleanUp->execute();
}

} // namespace quarn::pebblewick
