/*
 * Lays a menu over a level that is frozen first and given its input back on the way out.
 * initContent stops the level, lets the base menu build its part, then adds two dialogs, the
 * possessions screen and further buttons; deinit hands input and camera control back. Restarting
 * and leaving take two steps: a button handler asks through a dialog, and the matching Yes or No
 * handler acts on the answer. openOnPossessions sets a flag that the next initContent reads and
 * clears.
 */
#include "apps/pebblewick/menu/ingamemenu.h"

#include <numbers>

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/menu/boardwidgets.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/math/quaternion.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::pebblewick {

using quarn::gui::GuiManager;

IngameMenu::IngameMenu() : BaseMenu(STAGE_NAME) {}

IngameMenu::~IngameMenu()
{
    m_possessionsScreen = nullptr;
    m_mainMenuDialogWindow = nullptr;
    m_restartDialogWindow = nullptr;
    m_mainMenuDialog = nullptr;
    m_restartDialog = nullptr;
    m_mainMenuButton = nullptr;
    m_possessionsButton = nullptr;
    m_restartButton = nullptr;
    m_resumeButton = nullptr;
}

void IngameMenu::openOnPossessions(Stage* level)
{
    StageManager* stages = StageManager::instance();
    // The cast gives null when no stage has that name or the stage is of another class. Both
    // cases, like a menu already active, end the call before the level's input is touched.
    auto* menu = dynamic_cast<IngameMenu*>(stages ? stages->getStageByName(STAGE_NAME) : nullptr);
    if (!menu || menu->isActive())
        return;
    if (level)
        level->enableInputController(stage::INPUT_LEVEL, false);
    // The flag has to be set before activation, since initContent reads it to pick the first
    // screen.
    menu->setOpenPossessions(true);
    stages->activateStage(menu);
}

void IngameMenu::freezeLevel()
{
    Level* level = boardwidgets::activeLevel();
    if (!level)
        return;
    level->enableInputController(stage::INPUT_PELLIX, false);
    level->enableInputController(stage::INPUT_LEVEL, false);
    level->enableInputController(stage::INPUT_MENU, true);
    if (pellix::Pellix* player = boardwidgets::playerOf(level)) {
        if (quarn::objects::Node* node = player->getNode())
            node->hide(true, true);
        // Switched off before the camera is placed by hand below, so that the controller does not
        // steer it meanwhile; deinit switches it on again.
        if (quarn::core::Controller* cameraController = player->getCameraController())
            cameraController->setEnabled(false);
        quarn::objects::Node* scene = player->getScene();
        quarn::objects::Camera* camera = level->getCamera();
        if (scene && camera) {
            // Looking back from where the player stood, over the still level.
            const quarn::math::Vector position = scene->translationAbsolute();
            // The camera goes one unit above the player's position and, with pi about the y axis,
            // half a turn from the player's rotation. Without a scene or camera the view stays as
            // it is, and the level is paused all the same.
            camera->setTranslationXYZ(position.x, position.y + 1.0f, position.z);
            const quarn::math::Quaternion turn(quarn::math::Vector(0.0f, 1.0f, 0.0f, 0.0f), std::numbers::pi_v<float>);
            camera->setRotation(scene->rotationAbsolute() * turn);
        }
    }
    level->pause();
}

void IngameMenu::addHand(const std::string& picture, float depth)
{
    const float s = unit();
    quarn::gui::WindowRefPtr hand = boardwidgets::createPicture("LeftHand", "LeftHand", 512.0f * s, 1024.0f * s);
    // The thumb lies in front of the buttons, so the hand must not catch the pointer meant for
    // them.
    hand->setPickable(false);
    hand->setTranslationXYZ(-90.0f * s, -1095.68f * s, depth * GuiManager::childZOffset());
    hand->setTexture(boardwidgets::texture(picture));
    m_panel->addChild(hand.get());
}

void IngameMenu::moveButton(quarn::gui::Button* button, float x, float y)
{
    const float s = unit();
    // A move also sets the depth to one child offset, so a button that needs another depth must
    // get it afterwards, as Options does in initContent.
    if (button)
        button->setTranslationXYZ(x * s, y * s, GuiManager::childZOffset());
}

void IngameMenu::initContent()
{
    // Actions still queued run now, before the level is frozen.
    quarn::logic::ActionQueue::instance().process();
    freezeLevel();
    // The rest of the method works with the base menu's panel and buttons, so the base comes
    // first.
    BaseMenu::initContent();
    if (m_showController)
        m_showController->setEnabled(true);
    if (m_cursor)
        m_cursor->hide(true, true);

    // The thumb in front of the buttons, the fingers behind: a hand holding
    // the map.
    addHand("textures.menu.handleftfingers", -1.0f);
    addHand("textures.menu.handleftthumb", 50.0f);

    const float z = GuiManager::childZOffset();
    const quarn::reflect::Value self(this);
    const quarn::math::Vector place(250.0f, -450.0f, 5.0f * z, 1.0f);
    m_restartDialog = new YesNoDialog(m_panel.get(), self, this, "textures.menu.dialogs.sure", place, "Restart");
    m_mainMenuDialog = new YesNoDialog(m_panel.get(), self, this, "textures.menu.dialogs.sure", place, "MainMenu");
    m_restartDialogWindow = m_restartDialog->getWindow();
    m_mainMenuDialogWindow = m_mainMenuDialog->getWindow();

    m_possessionsScreen = new Possessions(this);
    m_possessionsScreen->buildContent();

    // The base menu's buttons are spaced to leave room for those created below: Possessions at
    // -645 falls between -516.1 and -774.1.
    moveButton(m_selectLevelButton.get(), 172.0f, -516.1f);
    moveButton(m_gainmentButton.get(), 168.0f, -774.1f);
    moveButton(m_controlsButton.get(), 176.1f, -899.1f);
    moveButton(m_optionsButton.get(), 55.3f, -1028.1f);
    moveButton(m_quitButton.get(), 200.0f, -1060.0f);
    // Options lies over the top of Quit, whose card keeps its word below it.
    if (m_optionsButton)
        m_optionsButton->setTranslationXYZ(m_optionsButton->getTranslation().x, m_optionsButton->getTranslation().y,
                                           2.0f * GuiManager::childZOffset());

    m_resumeButton = createMenuButton("Resume", m_panel.get(), "close", 150.0f, -256.0f, 512.0f, 128.0f, true);
    m_restartButton = createMenuButton("Restart", m_panel.get(), "restart", 149.5f, -389.0f, 512.0f, 128.0f, true);
    m_possessionsButton =
        createMenuButton("Possessions", m_panel.get(), "possessions", 163.8f, -645.0f, 512.0f, 128.0f, true);
    m_mainMenuButton = createMenuButton("MainMenu", m_panel.get(), "mainmenu", 420.0f, -1142.0f, 256.0f, 256.0f, true);

    if (m_openPossessions) {
        // This needs the screen built above, and it adds that window to the panel before the panel
        // itself is hidden. Clearing the flag makes the next opening start on the buttons.
        possessions();
        m_openPossessions = false;
        // Only the map picture goes: the screen on the panel stays, and
        // going back from it closes the whole menu.
        m_panel->hide(true, false);
        if (quarn::objects::Node* buttons = m_panel->findChild("Menu"))
            buttons->hide(true, true);
    }

    // The focus list follows the buttons down the panel, with Credits at the end.
    m_elements = {m_resumeButton.get(),  m_restartButton.get(), m_selectLevelButton.get(),
                  m_possessionsButton.get(), m_gainmentButton.get(), m_controlsButton.get(),
                  m_optionsButton.get(), m_quitButton.get(),    m_mainMenuButton.get(),
                  m_creditsButton.get()};
    quarn::gui::Window::setFocusWindow(m_panel.get());
}

void IngameMenu::deinit()
{
    quarn::logic::ActionQueue::instance().process();
    if (Level* level = boardwidgets::activeLevel()) {
        level->enableInputController(stage::INPUT_PELLIX, true);
        level->enableInputController(stage::INPUT_LEVEL, true);
        level->enableInputController(stage::INPUT_MENU, false);
        if (pellix::Pellix* player = boardwidgets::playerOf(level))
            if (quarn::core::Controller* cameraController = player->getCameraController())
                cameraController->setEnabled(true);
    }
    BaseMenu::deinit();
    // Released after the base's deinit, so the screen is still alive while that runs.
    m_possessionsScreen = nullptr;
}

void IngameMenu::mainmenu() { askQuestion(m_mainMenuDialog.get()); }

void IngameMenu::restart() { askQuestion(m_restartDialog.get()); }

void IngameMenu::possessions()
{
    // The screen is null before initContent and after deinit; the call then does nothing.
    if (!m_possessionsScreen)
        return;
    m_possessionsScreen->refreshIcons();
    m_childNavigable = m_possessionsScreen.get();
    m_panel->addChild(m_possessionsScreen->getWindow());
    openScreen(m_possessionsScreen->getWindow());
}

void IngameMenu::selectRestartYes(const quarn::gui::CommandEvent&)
{
    answerQuestion(m_restartDialog.get(), false);
    // The level is looked up before close() and used after it. Without one the dialog is answered
    // but the menu stays open. The restart itself is a state of the player, entered once close()
    // has been called.
    Level* level = boardwidgets::activeLevel();
    if (!level)
        return;
    close();
    if (pellix::Pellix* player = boardwidgets::playerOf(level))
        player->switchState(player->getState(pellix::Pellix::STATE_TABLE_RESTART));
}

void IngameMenu::selectRestartNo(const quarn::gui::CommandEvent&) { answerQuestion(m_restartDialog.get(), true); }

void IngameMenu::selectMainMenuYes(const quarn::gui::CommandEvent&)
{
    answerQuestion(m_mainMenuDialog.get(), false);
    // The menu is closed first; without a stage manager that is all that happens.
    close();
    if (StageManager* stages = StageManager::instance())
        stages->returnToTitle();
}

void IngameMenu::selectMainMenuNo(const quarn::gui::CommandEvent&) { answerQuestion(m_mainMenuDialog.get(), true); }

} // namespace quarn::pebblewick
