/*
 * Builds the menu's panel, cursor, buttons and quit question, and turns button events into opening
 * a screen, asking a question or leaving the stage. A click reaches its handler by method name;
 * the screen handlers share openMenuScreen, and back undoes what it set up. The open dialog, the
 * open screen and the child focus list together decide where navigation goes, while m_pointerMode
 * keeps the code from moving the focus when the mouse is in use. deinit clears this state and
 * gives control back to a paused level.
 */
#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/renderer/levelrenderpass.h"

#include <cmath>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/input/inputmanager.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::pebblewick {

namespace {

using quarn::graphics::Color;
using quarn::gui::GuiManager;
using quarn::gui::Window;
using quarn::gui::WindowRectangle;

float displayWidth()
{
    return quarn::graphics::Display::displayCreated()
               ? static_cast<float>(quarn::graphics::Display::instance().width())
               : 0.0f;
}

float displayHeight()
{
    return quarn::graphics::Display::displayCreated()
               ? static_cast<float>(quarn::graphics::Display::instance().height())
               : 0.0f;
}

// Only the engine's own exception leads to the fallback; another exception type passes through to
// the constructor's caller.
quarn::graphics::FontRefPtr loadMenuFont(unsigned size)
{
    try {
        return quarn::graphics::Font::loadFromFile(BaseMenu::FONT_FILE, size);
    } catch (const quarn::core::Exception& error) {
        // The menu stays usable with the built-in font.
        QUARN_LOG(LOG_WARNING) << "Font '" << BaseMenu::FONT_FILE << "' at " << size
                               << " not loaded, using the built-in font: " << error.getMessage() << std::endl;
    }
    return quarn::graphics::FontRefPtr(quarn::graphics::Font::courierFont());
}

Level* menuActiveLevel()
{
    StageManager* manager = StageManager::instance();
    // An active level that is not a Level gives null too, so callers treat it like having no level
    // at all.
    return manager ? dynamic_cast<Level*>(manager->findActiveLevel()) : nullptr;
}

} // namespace

BaseMenu::BaseMenu(const std::string& name) : Stage(name, "")
{
    m_smallFont = loadMenuFont(SMALL_FONT_SIZE);
    m_mediumFont = loadMenuFont(MEDIUM_FONT_SIZE);
    m_largeFont = loadMenuFont(LARGE_FONT_SIZE);
    parseLanguageTable(LANGUAGE_TABLE_FILE, m_languageTable);
}

BaseMenu::~BaseMenu()
{
    // The input controller and the sub-screens are released first, while the panel, the fonts and
    // the language table are still held.
    m_inputController = nullptr;
    m_gainmentsScreen = MenuScreen();
    m_selectLevelScreen = MenuScreen();
    m_optionsScreen = MenuScreen();
    m_teamScreen = MenuScreen();
    m_controlsScreen = MenuScreen();
    m_cursor = nullptr;
    m_quitDialogWindow = nullptr;
    m_openScreen = nullptr;
    m_panel = nullptr;
    m_largeFont = nullptr;
    m_mediumFont = nullptr;
    m_smallFont = nullptr;
    m_childNavigable = nullptr;
    m_languageTable.clear();
    m_openDialog = nullptr;
    m_quitDialog = nullptr;
    m_showController = nullptr;
    m_quitButton = nullptr;
    m_gainmentButton = nullptr;
    m_selectLevelButton = nullptr;
    m_optionsButton = nullptr;
    m_creditsButton = nullptr;
    m_controlsButton = nullptr;
    m_buttonPanel = nullptr;
}

float BaseMenu::unit()
{
    // Both directions scale by the height alone, so pictures keep their proportions on any display
    // shape. At 768 pixels the unit is 0.5, and a button 512 by 128 units becomes 256 by 64
    // pixels.
    return displayHeight() / 1536.0f;
}

pellix::PlayerProgress& BaseMenu::playerProgress()
{
    // The progress may belong to the active level, so ask again after a level change instead of
    // keeping the reference.
    if (Level* level = menuActiveLevel())
        if (pellix::PlayerProgress* progress = level->getPlayerProgress())
            return *progress;
    // Shared for the life of the program, like the progress of a player.
    static const pellix::PlayerProgressRefPtr fallback(new pellix::PlayerProgress());
    return *fallback;
}

std::u16string BaseMenu::translate(const std::string& english) const
{
    const std::wstring text = quarn::pebblewick::translate(m_languageTable, english);
    std::u16string wide;
    wide.reserve(text.size());
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        // Where wchar_t has 32 bits, a code point from 0x10000 up must be split into two UTF-16
        // units. For 0x1F600 the remainder is 0xF600, whose upper bits 0x3D give 0xD83D and lower
        // bits 0x200 give 0xDE00. Where wchar_t has 16 bits, the text already holds such pairs and
        // each half is copied here. Values above 0x10FFFF are dropped.
        if (code < 0x10000) {
            wide.push_back(static_cast<char16_t>(code));
        } else if (code <= 0x10FFFF) {
            wide.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
    }
    return wide;
}

quarn::gui::ButtonRefPtr BaseMenu::createMenuButton(const std::string& label, quarn::gui::Window* parent,
                                                    const std::string& method, float x, float y, float width,
                                                    float height, bool enabled)
{
    const float s = unit();
    quarn::gui::ButtonRefPtr button(
        Window::createButtonWidthStyle(WindowRectangle::NO_BORDER, label, "", width * s, height * s));
    // Only x and y are in menu units; the depth offset is used unscaled.
    button->setTranslationXYZ(x * s, y * s, GuiManager::childZOffset());
    const quarn::reflect::Value self(this);
    button->bind(quarn::gui::commandevents::EVT_BUTTON, GuiManager::createCallAction(self, method));
    button->bind(quarn::gui::mouseevents::ENTER_WINDOW, GuiManager::createCallAction(self, "buttonOver"));
    button->setEnabled(enabled);
    // The method name is also part of the texture key: "selectlevel" calls selectlevel() and loads
    // "textures.menu.mainmenu.selectlevelactive". Renaming a handler therefore means renaming its
    // pictures' keys as well.
    const std::string key = "textures.menu.mainmenu." + method;
    if (enabled) {
        quarn::graphics::Texture* plain = menuTexture(key + "inactive");
        button->setTextures(plain, menuTexture(key + "active"), plain);
    } else {
        quarn::graphics::Texture* disabled = menuTexture(key + "disabled");
        // One picture in all three slots, so a disabled button looks the same whatever the pointer
        // does.
        button->setTextures(disabled, disabled, disabled);
    }
    // Without a parent the returned reference is what keeps the button alive, so the caller must
    // hold it.
    if (parent)
        parent->addChild(button.get());
    return button;
}

void BaseMenu::initContent()
{
    Stage::initContent();
    m_current = 0;

    // Set before the windows below are created, since these are defaults of the GUI manager and
    // not properties of one window.
    const Color bright(5.0f, 5.0f, 5.0f, 1.0f);
    GuiManager::setDefaultFillColor(bright);
    GuiManager::setDefaultInUseColor(bright);
    GuiManager::setCheckColor(bright);
    GuiManager::setDisabledColor(Color(0.5f, 0.5f, 0.5f, 1.0f));

    const float width = displayWidth();
    const float height = displayHeight();
    const float s = unit();
    const float z = GuiManager::childZOffset();
    quarn::objects::Node* root = getScene();
    root->setTranslationXYZ(0.0f, 0.0f, 20.0f);
    quarn::objects::Camera* camera = getCamera();
    camera->observe(root);
    camera->setNearPlane(1.0f);
    camera->setFarPlane(1000.0f);
    camera->setWidth(width);
    camera->setHeight(height);
    camera->setParallel(true);
    // Puts the scene's origin at the top left of the display, with y running negative downwards.
    // For 1920 by 1080 the camera stands at (960.5, -539.5), so the view spans about 0 to 1920
    // across and 0 to -1080 down. The negative y values of the buttons rely on this.
    camera->setTranslationXYZ((width + 1.0f) / 2.0f, (1.0f - height) / 2.0f, 500.0f);
    m_cameraFit.attach(camera, height,
                       getLevelRenderPass() ? getLevelRenderPass()->getRenderer() : nullptr);

    m_panel = createMenuWindow("Menu", "Menu", 1024.0f * s, 2048.0f * s);
    // One display height down, which is just below the visible area.
    m_panel->setTranslationXYZ(0.0f, -height, 0.0f);
    if (!m_showController)
        m_showController = new ShowMenuController(m_panel.get(), this);
    // Read back from the panel, so the translation must be set before this line.
    m_showController->setHiddenPosition(m_panel->getTranslation());
    // Idle for now; close() enables it again for the flight out.
    m_showController->setEnabled(false);
    m_panel->addController(m_showController.get());
    m_panel->setMenu(this);

    Window::setFocusWindow(m_panel.get());
    m_panel->setTexture(menuTexture("textures.menu.menumap"));
    root->addChild(m_panel.get());

    m_cursor = Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "Cursor", "", 64.0f * s, 64.0f * s);
    // The cursor is drawn at the pointer, so if it could be picked it would be hit in place of the
    // button under it.
    m_cursor->setPickable(false);
    if (WindowRectangle* rectangle = m_cursor->getRectangle()) {
        quarn::graphics::TextureState* state = rectangle->getFillShader()->getOrCreateTextureState();
        state->setTexture(0, menuTexture("textures.menu.cursor"));
        state->setWrap(0, quarn::graphics::TextureUnit::WRAP_CLAMP);
        quarn::graphics::AlphaBlendState* blend = rectangle->getFillShader()->getOrCreateAlphaBlendState();
        blend->setEnabled(true);
        blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
        blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
    }
    root->addChild(m_cursor.get());

    // Must come before the buttons: whether SelectLevel and Gainment are enabled depends on
    // whether their screens exist by then.
    createScreens();

    m_buttonPanel =
        Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "Menu", "", 512.0f * s, 256.0f * s);
    m_buttonPanel->setTranslationXYZ(150.0f * s, 0.0f, z);
    m_buttonPanel->setTexture(menuTexture("textures.menu.mainmenu.menuinactive"));
    m_panel->addChild(m_buttonPanel.get());

    Window* panel = m_panel.get();
    // An empty screen makes this a disabled button from the start, so it also gets the disabled
    // picture.
    m_selectLevelButton = createMenuButton("SelectLevel", panel, "selectlevel", 175.0f, -513.0f, 512.0f,
                                           128.0f, bool(m_selectLevelScreen));
    m_gainmentButton = createMenuButton("Gainment", panel, "gainment", 168.0f, -643.0f, 512.0f, 128.0f, true);
    m_controlsButton = createMenuButton("Controls", panel, "controls", 178.0f, -770.0f, 512.0f, 128.0f, true);
    m_optionsButton = createMenuButton("Options", panel, "options", 80.0f, -901.0f, 512.0f, 128.0f, true);
    m_creditsButton = createMenuButton("Credits", panel, "credits", 809.0f, -1101.8f, 256.0f, 128.0f, true);
    m_quitButton = createMenuButton("Quit", panel, "quit", 420.0f, -1142.0f, 256.0f, 256.0f, true);
    // Only the flag: a disabled Gainment button keeps its usual pictures.
    m_gainmentButton->setEnabled(bool(m_gainmentsScreen));

    m_quitDialog = new YesNoDialog(panel, quarn::reflect::Value(this), this, "textures.menu.dialogs.sure",
                                   quarn::math::Vector(250.0f, -450.0f, 5.0f * z, 1.0f), "Quit");
    m_quitDialogWindow = m_quitDialog->getWindow();

    GuiManager& gui = GuiManager::getInstance();
    // The manager is given this menu's cursor, camera and scene before it is activated. The second
    // argument of activate passes its present input handler setting back, so that setting stays as
    // it was.
    gui.setCursor(m_cursor.get());
    gui.setGuiCamera(camera);
    gui.setGuiScene(root);
    gui.activate(true, gui.usesInputHandler());

    Window::setFocusWindow(m_panel.get());
    // The menu needs an absolute pointer position; deinit switches back to relative movement for
    // the game.
    quarn::input::InputManager::getOrCreateInstance().setRelativeMouse(false);
    m_childNavigable = nullptr;
}

void BaseMenu::openScreen(quarn::gui::Window* window)
{
    m_openScreen = window;
    Window::setFocusWindow(window);
    if (m_pointerMode) {
        // The button that opened the screen is current when it closes: a
        // screen's window shares its button's name.
        for (std::size_t i = 0; i < m_elements.size(); ++i)
            if (window && m_elements[i] && m_elements[i]->getName() == window->getName()) {
                m_current = static_cast<int>(i);
                break;
            }
    } else if (m_childNavigable) {
        // With keyboard or pad the screen starts on its first element. The menu's own m_current is
        // left alone, so back() can return the focus to the button that was used.
        m_childNavigable->setCurrent(0);
        m_childNavigable->focusCurrent();
    }
}

void BaseMenu::openMenuScreen(const MenuScreen& screen)
{
    if (!screen)
        return;
    // Runs before the focus list and the window are read, so what the hook changes there already
    // counts for this opening.
    if (screen.beforeOpen)
        screen.beforeOpen();
    m_childNavigable = screen.navigable;
    Window* window = screen.getWindow();
    if (window && m_panel)
        m_panel->addChild(window);
    openScreen(window);
}

void BaseMenu::selectlevel()
{
    openMenuScreen(m_selectLevelScreen);
}
void BaseMenu::gainment()
{
    openMenuScreen(m_gainmentsScreen);
}
void BaseMenu::controls()
{
    openMenuScreen(m_controlsScreen);
}
void BaseMenu::options()
{
    openMenuScreen(m_optionsScreen);
}
void BaseMenu::credits()
{
    openMenuScreen(m_teamScreen);
}

void BaseMenu::back()
{
    if (m_openScreen) {
        // The open screen is known only by its window, so the matching MenuScreen is searched for.
        // Its hook runs while the window is still on the panel and m_openScreen is still set.
        for (const MenuScreen* screen :
             {&m_controlsScreen, &m_teamScreen, &m_optionsScreen, &m_selectLevelScreen, &m_gainmentsScreen})
            if (*screen && screen->beforeBack && screen->getWindow() == m_openScreen.get())
                screen->beforeBack();
        if (m_panel)
            m_panel->removeChild(m_openScreen.get());
        Window::setFocusWindow(m_panel.get());
        m_openScreen = nullptr;
        // With the panel hidden there is no button list to go back to, so leaving the screen
        // leaves the menu as well.
        if (m_panel && m_panel->isHidden())
            close();
    } else {
        close();
    }
    // Cleared before the focus moves, so that later navigation steps through the menu's own
    // buttons again.
    m_childNavigable = nullptr;
    if (!m_pointerMode)
        focusCurrent();
}

// With a screen open, this only takes its window off the panel: unlike back(), it runs no
// beforeBack hook and does not move the focus. Without one it closes the menu.
void BaseMenu::menu()
{
    if (!m_openScreen) {
        close();
        return;
    }
    if (m_panel)
        m_panel->removeChild(m_openScreen.get());
    m_openScreen = nullptr;
}

void BaseMenu::navigate(int direction)
{
    // The dialog comes first because it can be asked while a screen is open, and the screen's
    // child list stays set in the meantime.
    if (m_openDialog)
        m_openDialog->navigate(direction);
    else if (m_childNavigable)
        m_childNavigable->navigate(direction);
    else
        stepFocus(direction);
}

void BaseMenu::askQuestion(YesNoDialog* dialog)
{
    if (!dialog)
        return;
    m_openDialog = dialog;
    // Shown before the pointer moves onto its button: the GUI only hovers
    // windows it can see.
    dialog->getWindow()->show();
    if (!m_pointerMode)
        dialog->focusCurrent();
}

void BaseMenu::answerQuestion(YesNoDialog* dialog, bool refocus)
{
    if (dialog)
        dialog->getWindow()->close();
    // Cleared even for a null dialog, so navigation cannot stay with a question that has been
    // answered.
    m_openDialog = nullptr;
    if (refocus && !m_pointerMode)
        focusCurrent();
}

void BaseMenu::quit()
{
    askQuestion(m_quitDialog.get());
}

void BaseMenu::selectQuitYes(const quarn::gui::CommandEvent&)
{
    // No refocus here, because the application is about to close; the No answer returns to the
    // buttons and does ask for it.
    answerQuestion(m_quitDialog.get(), false);
    if (Kernel* kernel = Kernel::instance())
        kernel->closeApp();
}

void BaseMenu::selectQuitNo(const quarn::gui::CommandEvent&)
{
    answerQuestion(m_quitDialog.get(), true);
}

void BaseMenu::close()
{
    if (StageManager* manager = StageManager::instance())
        manager->deactivateStage(this);
    // Tested after the deactivation request, since deinit drops the controller. If it is still
    // there, it is switched on to fly the panel out.
    if (m_showController) {
        m_showController->setShowing(false);
        m_showController->setEnabled(true);
    }
}

void BaseMenu::buttonOver(const quarn::gui::MouseEvent&)
{
    // The sound is optional: without a sound system or a controller for it, hovering stays silent.
    soundsystem::SoundSystem* sounds = getSoundSystem();
    if (!sounds)
        return;
    if (soundsystem::SoundController* sound =
            sounds->recreateController(soundsystem::SoundSystem::SLOT_SFX, "sounds.menu.stickerbuttonover"))
        sound->play(0.0f);
}

void BaseMenu::initInput(quarn::input::InputManager&)
{
    m_inputController = new MenuInputController(this);
    // The same object is registered twice, once to receive input and once to be run with the
    // stage's logic updates.
    addInputController(m_inputController.get());
    getLogicUpdateables().addUpdateable(m_inputController.get());
}

void BaseMenu::deinitInput(quarn::input::InputManager&)
{
    // A copy, because removing a controller changes the stage's list during the loop. The counted
    // references also keep each controller alive until the loop is done.
    const std::vector<BaseInputControllerRefPtr> controllers = getInputControllers();
    for (const BaseInputControllerRefPtr& controller : controllers)
        removeInputController(controller.get());
    m_inputController = nullptr;
}

void BaseMenu::deinit()
{
    QUARN_LOG(LOG_INFO) << " BaseMenu::deinit()" << std::endl;
    Stage::deinit();
    // A screen can leave the menu while it is open (the level board's Yes
    // starts a level): the next activation starts on the panel, and the
    // screen's windows must not outlive the screen that handles them.
    if (m_openScreen && m_panel)
        m_panel->removeChild(m_openScreen.get());
    m_openScreen = nullptr;
    m_openDialog = nullptr;
    m_childNavigable = nullptr;
    // Ends the link to the camera and renderer that initContent attached.
    m_cameraFit.detach();
    GuiManager& gui = GuiManager::getInstance();
    gui.activate(false, gui.usesInputHandler());
    quarn::input::InputManager::getOrCreateInstance().setRelativeMouse(true);

    // Each step is checked, because the menu can also be left with no active level or with a level
    // that has no player yet.
    if (Level* level = menuActiveLevel()) {
        if (WorldModel* world = level->getWorldModel())
            if (Entity* player = world->getPellix())
                if (quarn::objects::Node* node = player->getNode())
                    node->hide(false, true);
        // Only a level that is paused is resumed; one in another state, such as one just being
        // started, is left as it is.
        if (level->getState() == STAGE_PAUSED)
            level->resume();
    }

    // initContent makes a controller only when none is held, so dropping it here lets the next
    // activation create one bound to its new panel. It is taken off the old panel first, which
    // would otherwise still refer to it.
    if (m_showController) {
        if (m_panel)
            m_panel->removeController(m_showController.get());
        m_showController = nullptr;
    }
    m_controlsScreen = MenuScreen();
    m_teamScreen = MenuScreen();
    m_optionsScreen = MenuScreen();
    m_gainmentsScreen = MenuScreen();
}

} // namespace quarn::pebblewick
