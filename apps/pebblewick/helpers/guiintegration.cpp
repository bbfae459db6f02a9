/*
 * Builds a developer menu bar in a scene of its own, draws it through a render pass added to the
 * level's renderer, and handles the menu clicks. init has to run first, as it creates the scene,
 * cursor, pass and key binding; deinit takes the binding and pass out again. The pass starts
 * disabled, and toggleDeveloperGui switches it together with the GUI manager, the input
 * controllers and the mouse mode. Menu items carry only their text, so each handler finds its
 * target by comparing the clicked label with names.
 */
#include "apps/pebblewick/helpers/guiintegration.h"

#include <list>
#include <string>
#include <vector>

#include "apps/pebblewick/helpers/developerguilevel.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/renderer/levelrenderpass.h"
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/input/inputbinding.h"
#include "quarn/input/inputdevice.h"
#include "quarn/input/inputmanager.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/view/menu.h"
#include "quarn/modules/gui/view/menubar.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/modules/gui/view/windowrectangle.h"
#include "quarn/objects/camera.h"
#include "quarn/reflect/value.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/separaterenderpass.h"
#include "quarn/scene/scene.h"

namespace quarn::pebblewick {

namespace {

// Each byte becomes one UTF-16 unit without decoding UTF-8, so names should be plain ASCII.
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The clicked item's text, or an empty string when the event is not a command.
std::string labelOf(const quarn::gui::Event& event)
{
    const auto* command = dynamic_cast<const quarn::gui::CommandEvent*>(&event);
    if (!command)
        return std::string();
    std::string label;
    // Units from 128 up become '?', so a label holding one no longer equals the name it was made
    // from.
    for (char16_t c : command->getString())
        label += c < 128 ? static_cast<char>(c) : '?';
    return label;
}

// The level active at the time of the call, which need not be the one given to init. Null when
// there is no stage control, no active level, or the level does not implement the GUI's interface.
DeveloperGuiLevel* activeGuiLevel()
{
    settings::StageControl* control = settings::StageControl::instance();
    return dynamic_cast<DeveloperGuiLevel*>(control ? control->getActiveLevel() : nullptr);
}

// The input controllers the GUI switches: the player's, the level's and,
// outside retail mode, the developer keys.
constexpr int PLAYER_INPUT = 3;
constexpr int LEVEL_INPUT = 2;
constexpr int DEVELOPER_INPUT = 1;

} // namespace

// These strings are both the menu labels and the keys menuDebugPassesClicked looks up with
// findPassIndex, so they have to agree with the names known there.
const char* const GuiIntegration::PASS_NAMES[19] = {
    "ShadowMapRenderPass",      "DepthNormalPrePass",         "SoftShadowsPass",
    "SceneRenderPass",          "SceneBlurRenderPass",        "DepthOfFieldRenderPass",
    "OutlinesRenderPass",       "ParticleRenderPass",         "FluffRenderPass",
    "HighlightRenderPass",      "HighlightEdgeRenderPass",    "HighlightOverdrawRenderPass",
    "HighlightCombineRenderPass", "VignetteRenderPass",       "FXAARenderPass",
    "OrthoRenderPass",          "ScenarioRenderPass",         "FadeRenderPass",
    "ProfilerRenderPass"};

GuiIntegration::GuiIntegration() = default;

GuiIntegration::~GuiIntegration()
{
    // Only set when deinit has not run since init, because deinit clears it.
    if (m_keyBinding)
        quarn::input::InputManager::getOrCreateInstance().removeInputBinding(m_keyBinding.get());
}

quarn::gui::MenuBar* GuiIntegration::createMenuBar(const std::string& name, const std::string& label, float width,
                                                    float height)
{
    auto* bar = new quarn::gui::MenuBar();
    bar->setWindowModel(quarn::gui::WindowModel::create(name, wide(label), width, height, 0.0f, 0.0f));
    return bar;
}

quarn::gui::Menu* GuiIntegration::createMenu(const std::string& name, const std::string& label)
{
    auto* menu = new quarn::gui::Menu();
    menu->setWindowModel(quarn::gui::WindowModel::create(name, wide(label), 200.0f, 200.0f, 0.0f, 0.0f));
    return menu;
}

// Creates a menu whose name is also its label, hangs it on the bar and connects its clicks to a
// method of this object. m_menuBar has to exist already.
quarn::gui::Menu* GuiIntegration::addMenu(const std::string& name, const char* handler)
{
    quarn::core::RefPtr<quarn::gui::Menu> menu(createMenu(name, name));
    m_menuBar->addMenu(menu.get());
    // The handler is named by a string and called through reflection, so renaming a handler method
    // means changing the string in init too; the compiler won't notice a mismatch.
    menu->bind(quarn::gui::commandevents::EVT_MENU,
               quarn::gui::GuiManager::createCallAction(quarn::reflect::Value(this), handler));
    // The local reference ends here, so the pointer returned relies on the bar holding the menu.
    return menu.get();
}

// Builds the whole GUI for one level. A null level still gives the menus, with only their fixed
// entries, and a pass that is not added to any renderer.
void GuiIntegration::init(DeveloperGuiLevel* level)
{
    m_level = level;
    quarn::gui::GuiManager& gui = quarn::gui::GuiManager::getInstance();
    quarn::graphics::FontRefPtr font;
    // A missing font is logged and otherwise tolerated: the default font then stays as it was.
    try {
        font = quarn::graphics::Font::loadFromFile("sans.ttf", 12);
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_WARNING) << "Developer GUI: no font sans.ttf: " << error.what() << std::endl;
    }
    if (font)
        quarn::gui::GuiManager::setDefaultFont(font.get());

    // Without a display both stay 0, and so do the bar's width and the camera's size.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (quarn::graphics::Display::displayCreated()) {
        width = quarn::graphics::Display::instance().getCurrentMode().width;
        height = quarn::graphics::Display::instance().getCurrentMode().height;
    }
    m_scene = new quarn::scene::Scene();
    // A font line height of 15 gives a bar of 25; without a font it is 10.
    const float barHeight = static_cast<float>(font ? font->getLineHeight() : 0) + 10.0f;
    m_menuBar = createMenuBar("MenuBar", "MenuBar", static_cast<float>(width), barHeight);
    m_menuBar->setTranslationXYZ(0.0f, 0.0f, 100.0f);
    m_scene->addChild(m_menuBar.get());

    quarn::gui::Menu* passes = addMenu("DebugPasses", "menuDebugPassesClicked");
    for (const char* name : PASS_NAMES)
        passes->addMenuItem(wide(name));
    passes->layoutItems();

    quarn::gui::Menu* levels = addMenu("Levels", "menuLevelClicked");
    // The names are read once, here. Stages, cameras and triggers added to the level later don't
    // show up in the menus.
    if (level)
        for (const std::string& name : level->getLevelStageNames())
            levels->addMenuItem(wide(name));
    levels->layoutItems();

    quarn::gui::Menu* cameras = addMenu("Cameras", "menuCamerasClicked");
    if (level)
        for (quarn::objects::Camera* camera : level->getCutsceneCameraNodes())
            if (camera && !camera->getName().empty())
                cameras->addMenuItem(wide(camera->getName()));
    cameras->layoutItems();

    quarn::gui::Menu* cutscenes = addMenu("Cutscenes", "menuCutscenesClicked");
    // The two commands share the menu with the trigger ids, and menuCutscenesClicked tests for
    // them first.
    cutscenes->addMenuItem(wide(PLAY_ALL));
    cutscenes->addMenuItem(wide(START_NEXT));
    if (level)
        for (const std::string& id : level->getCutsceneTriggerIds())
            cutscenes->addMenuItem(wide(id));
    cutscenes->layoutItems();

    m_cursor = new quarn::gui::Window(quarn::gui::WindowRectangle::NO_BORDER);
    m_cursor->setWindowModel(quarn::gui::WindowModel::create("Cursor", std::u16string(), 32.0f, 32.0f, 0.0f, 0.0f));
    // The cursor lies under the pointer all the time, so if it were pickable it could catch the
    // clicks meant for the menus.
    m_cursor->setPickable(false);
    if (quarn::gui::WindowRectangle* rectangle = m_cursor->getRectangle()) {
        quarn::graphics::Shader* shader = rectangle->getOrCreateShader();
        auto* texture =
            quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>("textures.menu.cursor");
        shader->getOrCreateTextureState()->setTexture(0, quarn::graphics::TextureRefPtr(texture));
        quarn::graphics::AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
        // Ordinary transparency: a cursor texel with alpha 0.25 adds a quarter of its colour to
        // three quarters of what is behind it.
        blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
        blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
        blend->setEnabled(true);
    }
    m_scene->addChild(m_cursor.get());

    // The camera has to be created before the render pass below, which asks the manager for it.
    gui.createGuiCamera(width, height);
    gui.setGuiScene(m_scene.get());

    // Into the level pass's own container of passes when it has one, else
    // beside the level pass in the renderer that draws it.
    renderer::LevelRenderPass* levelPass = level ? level->getGuiLevelRenderPass() : nullptr;
    quarn::render::MultiPassRenderer* container = levelPass ? levelPass->findMultiPassRenderer() : nullptr;
    if (container) {
        quarn::core::RefPtr<quarn::render::SeparateRenderPass> pass(new quarn::render::SeparateRenderPass());
        pass->setCamera(gui.getGuiCamera());
        pass->setScene(m_scene.get());
        // The member takes its reference before the local one goes out of scope.
        m_renderPass = pass.get();
    } else {
        m_renderPass = new quarn::render::passes::DefaultRenderPass(gui.getGuiCamera(), m_scene.get());
    }
    m_renderPass->setName(PASS_NAME);
    // Stays off until toggleDeveloperGui opens the GUI.
    m_renderPass->setEnabled(false);
    if (container)
        container->addPass(m_renderPass.get());
    else if (quarn::render::MultiPassRenderer* owner = levelPass ? levelPass->getOwner() : nullptr)
        owner->addPass(m_renderPass.get());

    if (!kernel::isRetail) {
        quarn::core::RefPtr<quarn::input::KeyInputBinding> binding(new quarn::input::KeyInputBinding());
        binding->setDevice(quarn::input::InputManager::getOrCreateInstance().getDevice(
            quarn::input::Keyboard::IDENTIFIER));
        binding->setEventName(quarn::core::Identifier("f5"));
        // The action receives the pass, so the binding can only be made once m_renderPass is set.
        binding->setOnAction(new ShowPropertyPanelAction(m_renderPass.get()));
        binding->setRepeatEvent(false);
        m_keyBinding = binding;
        quarn::input::InputManager::getOrCreateInstance().addInputBinding(binding.get());
    }
}

// Undoes init's links to the input manager and the renderer. Calling it twice does no harm, as
// each member is cleared once it has been dealt with.
void GuiIntegration::deinit(DeveloperGuiLevel*)
{
    if (m_keyBinding) {
        quarn::input::InputManager::getOrCreateInstance().removeInputBinding(m_keyBinding.get());
        m_keyBinding = nullptr;
    }
    if (m_renderPass) {
        // Asking the pass for its owner covers both places init may have added it to.
        if (quarn::render::MultiPassRenderer* owner = m_renderPass->getOwner())
            owner->removePass(m_renderPass.get());
        m_renderPass = nullptr;
    }
    // From here on the cutscene handlers return early, and menuLevelClicked falls back to the
    // active level.
    m_level = nullptr;
}

// Takes the first name off the director's queue and plays it; does nothing without a director or
// with an empty queue.
void GuiIntegration::playNextQueued()
{
    Scenario* director = m_level ? m_level->getGuiDirector() : nullptr;
    if (!director || director->getPendingCutscenes().empty())
        return;
    // A copy, not a reference, because pop_front destroys the element.
    const std::string name = director->getPendingCutscenes().front();
    director->getPendingCutscenes().pop_front();
    director->playCutscene(name);
    QUARN_LOG(LOG_INFO) << "Play cutscene: " << name << std::endl;
}

// Handles the two queue commands, then treats any other label as a trigger id to play directly,
// leaving the queue alone.
void GuiIntegration::menuCutscenesClicked(const quarn::gui::Event& event)
{
    Scenario* director = m_level ? m_level->getGuiDirector() : nullptr;
    if (!director)
        return;
    const std::string label = labelOf(event);
    std::list<std::string>& queue = director->getPendingCutscenes();
    if (label == PLAY_ALL) {
        // A queue with entries left is not refilled, so the command then just moves on to the next
        // one. With ids a, b and c and an empty queue, a plays and b and c remain queued.
        if (!queue.empty()) {
            QUARN_LOG(LOG_INFO) << "Cutscene queue is not empty. size = " << queue.size() << std::endl;
        } else {
            for (const std::string& id : m_level->getCutsceneTriggerIds())
                if (!id.empty())
                    queue.push_back(id);
        }
        playNextQueued();
        return;
    }
    if (label == START_NEXT) {
        if (queue.empty())
            QUARN_LOG(LOG_INFO) << "Cutscene queue is empty" << std::endl;
        else
            playNextQueued();
        return;
    }
    for (const std::string& id : m_level->getCutsceneTriggerIds())
        if (id == label)
            director->playCutscene(id);
}

// Moves the level pass's camera to the pose of the cutscene camera with the clicked name.
void GuiIntegration::menuCamerasClicked(const quarn::gui::Event& event)
{
    DeveloperGuiLevel* level = activeGuiLevel();
    renderer::LevelRenderPass* pass = level ? level->getGuiLevelRenderPass() : nullptr;
    quarn::objects::Camera* view = pass ? pass->getCamera() : nullptr;
    if (!view)
        return;
    const std::string label = labelOf(event);
    for (quarn::objects::Camera* camera : level->getCutsceneCameraNodes()) {
        if (!camera || camera->getName() != label)
            continue;
        // The player's controller is switched off first so that it does not steer the view away
        // from this pose. Closing the GUI switches it on again.
        level->setPlayerCameraControllerEnabled(false);
        const quarn::math::Vector& at = camera->getTranslation();
        const quarn::math::Quaternion& rotation = camera->getRotation();
        // The loop runs on after a match, so of several cameras with the same name the last one
        // decides the pose.
        view->setTranslationXYZ(at.x, at.y, at.z);
        view->setRotationXYZW(rotation.x, rotation.y, rotation.z, rotation.w);
    }
}

void GuiIntegration::menuLevelClicked(const quarn::gui::Event& event)
{
    // Closes the GUI before the stage change is queued. The toggle does nothing while the active
    // level is paused, but the stage is requested all the same.
    toggleDeveloperGui(m_renderPass.get());
    if (DeveloperGuiLevel* level = m_level ? m_level : activeGuiLevel())
        level->activateGuiStage(labelOf(event));
}

// Flips the clicked pass between enabled and disabled.
void GuiIntegration::menuDebugPassesClicked(const quarn::gui::Event& event)
{
    DeveloperGuiLevel* level = activeGuiLevel();
    renderer::RenderPassManager* passes = level ? level->getGuiRenderPasses() : nullptr;
    if (!passes)
        return;
    const int index = renderer::RenderPassManager::findPassIndex(labelOf(event));
    // The cast gives null when there is no pass at that index or the object is not a RenderPass,
    // and the click then has no effect.
    if (auto* pass = dynamic_cast<quarn::render::RenderPass*>(passes->getRenderPass(index)))
        pass->setEnabled(!pass->isEnabled());
}

// Opens the GUI if it is closed and closes it if it is open, keeping input, mouse, pass, cursor
// and scene in step. Refused without an active level or while that level is paused.
void toggleDeveloperGui(quarn::render::RenderPass* pass)
{
    DeveloperGuiLevel* level = activeGuiLevel();
    if (!level || level->isGuiLevelPaused())
        return;
    quarn::gui::GuiManager& gui = quarn::gui::GuiManager::getInstance();
    gui.activate(!gui.isActive(), gui.usesInputHandler());
    // Read back after the switch, so everything below follows the manager's actual state.
    const bool open = gui.isActive();
    // The game's controllers are off while the GUI is open, so that keys and mouse movement don't
    // reach both.
    level->enableGuiInputController(PLAYER_INPUT, !open);
    level->enableGuiInputController(LEVEL_INPUT, !open);
    if (!kernel::isRetail)
        level->enableGuiInputController(DEVELOPER_INPUT, !open);
    // The open GUI needs absolute pointer positions; the game gets relative movement back on
    // closing.
    quarn::input::InputManager::getOrCreateInstance().setRelativeMouse(!open);
    if (pass)
        pass->setEnabled(open);
    GuiIntegration* integration = level->getDeveloperGui();
    if (open) {
        // A level without its own GUI leaves the manager active with no cursor and no scene.
        gui.setCursor(integration ? integration->getCursor() : nullptr);
        gui.setGuiScene(integration ? integration->getScene() : nullptr);
        gui.setMousePosition(0, 0);
    } else {
        gui.setCursor(nullptr);
        gui.setGuiScene(nullptr);
        // Also ends a view chosen in the camera menu, which had switched this controller off.
        level->setPlayerCameraControllerEnabled(true);
    }
}

} // namespace quarn::pebblewick
