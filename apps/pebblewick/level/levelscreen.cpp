/*
 * Lays out a flat stage of images and text over the display. Initialisation measures the screen
 * area and picks the font size from the display, and later placements scale by that area, so it
 * has to run before anything is added. Images and texts become children of the scene, which keeps
 * them alive. The renderer set-up gives that scene a parallel camera as large as the display, so
 * one scene unit is one pixel, and the snapping of text to pixels depends on this.
 */
#include "apps/pebblewick/level/levelscreen.h"

#include <cmath>

#include "apps/pebblewick/level/levelscreeninputcontroller.h"
#include "apps/pebblewick/renderer/levelrenderpass.h"
#include "apps/pebblewick/resourcemanager/levelresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/render/renderer.h"
#include "quarn/render/renderpass.h"
#include "quarn/visuals/quad.h"

namespace quarn::pebblewick {

namespace {

// The place nearest to the value at which a GUI text's glyph edges, which
// lie half a unit off its node's whole coordinates, fall on the pixel edges
// of this screen's camera, centred on 0 and `extent` pixels across. A glyph
// half a pixel off spreads each texel over two pixels and draws a thin stem
// as two grey ones.
float onPixelEdges(float value, float extent)
{
    // With an extent of 1920 the offset is 960.5, so 10.2 becomes 970.7, rounds to 971 and ends as
    // 10.5. An odd extent of 1081 gives an offset of 541, and 10.2 ends as 10.
    const float offset = extent * 0.5f + 0.5f;
    return std::round(value + offset) - offset;
}

// Both sizes stay 0 until a display exists, so callers get an empty area instead of touching a
// missing display.
void screenDisplaySize(float& width, float& height)
{
    width = height = 0.0f;
    if (!quarn::graphics::Display::displayCreated())
        return;
    const quarn::graphics::Display& display = quarn::graphics::Display::instance();
    width = static_cast<float>(display.width());
    height = static_cast<float>(display.height());
}

quarn::graphics::ShaderRefPtr screenImageShader(quarn::graphics::Texture* texture)
{
    quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader());
    quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
    textures->setTexture(0, quarn::graphics::TextureRefPtr(texture));
    // Clamping keeps filtering at the image's border from mixing in texels of the opposite edge.
    textures->setWrap(0, quarn::graphics::TextureUnit::WRAP_CLAMP_TO_EDGE);
    shader->getOrCreateLightState()->setEnabled(false);
    shader->getOrCreateCullState()->setMode(quarn::graphics::CullState::CULL_NONE);
    shader->getOrCreateDepthBufferState()->setEnabled(false);
    return shader;
}

} // namespace

LevelScreen::LevelScreen(Level* level) : LevelScreen(level, "levelscreen") {}

LevelScreen::LevelScreen(Level* level, const std::string& name) : Stage(name, ""), m_level(level) {}

LevelScreen::~LevelScreen() = default;

void LevelScreen::initLevel(const std::string& scriptFilename)
{
    Stage::initLevel(scriptFilename);
    computeScreenArea();
    loadFont();
    // The controller is registered twice, once for input and once among the logic updateables so
    // that it is also updated with the stage.
    LevelScreenInputControllerRefPtr controller(new LevelScreenInputController(this));
    addInputController(controller.get());
    getLogicUpdateables().addUpdateable(controller.get());
}

void LevelScreen::deinit()
{
    // The scene is emptied while the stage is still set up, before the base class tears down its
    // part.
    getScene()->removeAllChildren();
    Stage::deinit();
}

void LevelScreen::update(double time, double step)
{
    Stage::update(time, step);
    quarn::core::Statistics::instance().flush();
}

void LevelScreen::computeScreenArea()
{
    float width = 0.0f;
    float height = 0.0f;
    screenDisplaySize(width, height);
    // The area is made to cover the display, so part of a centred image can lie outside it. In the
    // first branch a display of 2560 by 1080 gives 2560 by 1440, which leaves 360 rows unseen.
    if (width > height * ASPECT) {
        m_screenWidth = width;
        m_screenHeight = std::floor(width * 0.5625f);
    } else {
        m_screenHeight = height;
        m_screenWidth = std::floor(height * ASPECT);
    }
}

void LevelScreen::loadFont()
{
    float width = 0.0f;
    float height = 0.0f;
    screenDisplaySize(width, height);
    // The size follows the display's height and is cut to a whole number: 1080 gives 23.76 and so
    // 23.
    m_font = loadFontOrDefault(static_cast<std::uint32_t>(height * 0.022f));
}

// A font file that fails to load must not stop the stage, so the exception ends here with a
// warning and the built-in font is used.
quarn::graphics::FontRefPtr LevelScreen::loadFontOrDefault(std::uint32_t size)
{
    try {
        return quarn::graphics::Font::loadFromFile(FONT_FILE, size);
    } catch (const quarn::core::Exception& e) {
        QUARN_LOG(LOG_WARNING) << "Font '" << FONT_FILE << "' not loaded, using the built-in font: " << e.getMessage()
                               << std::endl;
    }
    return quarn::graphics::FontRefPtr(quarn::graphics::Font::courierFont());
}

quarn::graphics::Texture* LevelScreen::screenTexture(const std::string& key) const
{
    // While loading, the texture comes from the provider of resources that can be shown at once;
    // otherwise the resource manager is asked.
    if (!m_shownWhileLoading)
        return quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(key);
    quarn::assets::Resource* resource = LevelResourceProvider::resourceShownNow(key);
    if (!resource)
        return nullptr;
    // The resource may be the texture itself or a holder whose data is the texture, so both are
    // tried.
    if (auto* texture = dynamic_cast<quarn::graphics::Texture*>(resource))
        return texture;
    return dynamic_cast<quarn::graphics::Texture*>(resource->data());
}

quarn::objects::NodeRefPtr LevelScreen::createImageNode(const std::string& key)
{
    quarn::graphics::Texture* texture = screenTexture(key);
    // One retry with the fallback texture; if that is missing too, the result is null and
    // addScaledImage adds nothing.
    if (!texture)
        texture = screenTexture(FALLBACK_TEXTURE);
    if (!texture)
        return nullptr;
    quarn::core::RefPtr<quarn::visuals::Quad> quad(new quarn::visuals::Quad());
    quad->setMaterial(screenImageShader(texture).get());
    quarn::objects::NodeRefPtr node(new quarn::objects::Node());
    node->setVisual(quad.get());
    // Images lie at -100 and texts at 0. Seen from the camera at 500 that is 600 and 500 away,
    // both inside its range of 1 to 1000.
    node->setTranslationXYZ(0.0f, 0.0f, -100.0f);
    return node;
}

quarn::objects::Node* LevelScreen::addScaledImage(const std::string& key, float width, float height)
{
    quarn::objects::NodeRefPtr node = createImageNode(key);
    if (!node)
        return nullptr;
    // Half the size is the scale because the quad reaches one unit to each side of its centre:
    // 1920 pixels need a scale of 960.
    node->setScaleXYZ(width * 0.5f, height * 0.5f, 1.0f);
    getScene()->addChild(node.get());
    // The scene's reference keeps the node alive once the local one ends, so the returned pointer
    // is good while the node stays in the scene.
    return node.get();
}

quarn::objects::Node* LevelScreen::addCenteredImage(const std::string& key)
{
    return addScaledImage(key, m_screenWidth, m_screenHeight);
}

quarn::objects::Node* LevelScreen::addFullScreenImage(const std::string& key)
{
    float width = 0.0f;
    float height = 0.0f;
    screenDisplaySize(width, height);
    return addScaledImage(key, width, height);
}

quarn::gui::GuiTextRefPtr LevelScreen::addText(float x, float y, const std::wstring& text,
                                                quarn::graphics::Font* font, const quarn::graphics::Color& color)
{
    quarn::gui::GuiTextRefPtr visual(new quarn::gui::GuiText());
    visual->raiseFlag(quarn::objects::Visual::FLAG_MESH_DIRTY);
    visual->setAlignment(quarn::visuals::Text::LEFT);
    visual->setFont(font);
    visual->setText(toGuiText(text));
    visual->setColor(color);
    quarn::objects::NodeRefPtr node(new quarn::objects::Node());
    node->setVisual(visual.get());
    float width = 0.0f;
    float height = 0.0f;
    screenDisplaySize(width, height);
    // Text positions are fractions of the screen area from its top left corner, while the scene
    // has its origin in the centre and y pointing up. At 1920 by 1080, x and y of 0.25 give -480
    // and 270, which snap to -479.5 and 270.5.
    node->setTranslationXYZ(onPixelEdges((x - 0.5f) * m_screenWidth, width),
                            onPixelEdges(-(y - 0.5f) * m_screenHeight, height), 0.0f);
    getScene()->addChild(node.get());
    return visual;
}

quarn::objects::Node* LevelScreen::findTextNode(const quarn::gui::GuiText* text) const
{
    if (!text)
        return nullptr;
    // Compares the visual's address, not its text, and looks at direct children of the scene,
    // where addText puts its nodes.
    for (const quarn::objects::NodeRefPtr& child : getScene()->getChildren())
        if (child->getVisual() == text)
            return child.get();
    return nullptr;
}

void LevelScreen::centerHorizontally(quarn::objects::Node& node, quarn::gui::GuiText& text) const
{
    // The mesh is brought up to date first, so that the width measured next belongs to the present
    // text and font.
    text.updateMeshIfDirty();
    const float center = static_cast<float>(text.textWidth(text.getText())) * 0.5f;
    float width = 0.0f;
    float height = 0.0f;
    screenDisplaySize(width, height);
    const quarn::math::Vector& at = node.getTranslation();
    // The text is left-aligned, so its node moves left by half the width: 300 pixels on a 1920
    // wide display give -150, snapped to -149.5. Height and depth stay as they were.
    node.setTranslationXYZ(onPixelEdges(-center, width), at.y, at.z);
}

void LevelScreen::initRenderer(quarn::render::Renderer* renderer, quarn::logic::Script*)
{
    renderer::LevelRenderPassRefPtr pass(new renderer::LevelRenderPass());
    pass->setScene(getScene());
    setLevelRenderPass(pass.get());

    float width = 0.0f;
    float height = 0.0f;
    screenDisplaySize(width, height);
    quarn::objects::Camera* camera = getCamera();
    camera->observe(getScene());
    camera->setParallel(true);
    camera->setNearPlane(1.0f);
    camera->setFarPlane(1000.0f);
    // The view is exactly as large as the display, which makes a unit a pixel; another size would
    // blur the snapped text.
    camera->setWidth(width);
    camera->setHeight(height);
    camera->setTranslationXYZ(0.0f, 0.0f, 500.0f);
    pass->setCamera(camera);

    // The pass draws through a renderer of its own with a viewport over the whole display.
    quarn::render::RendererRefPtr own(new quarn::render::Renderer());
    own->addPass(quarn::core::RefPtr<quarn::render::RenderPass>(new quarn::render::RenderPass()).get());
    own->setViewport(quarn::graphics::Viewport(0, 0, static_cast<int>(width), static_cast<int>(height)));
    pass->setRenderer(own.get());

    // Without an outer renderer the pass is still built and kept by the stage, it is just not
    // added anywhere.
    if (renderer)
        renderer->addPass(pass.get());
}

} // namespace quarn::pebblewick
