/*
 * Builds the title screen's buttons and moves between its hidden, waiting and open states.
 * initContent creates the widgets and leaves ShowMenu as the only element, hidden and disabled;
 * showMenuAgain reveals it, and showmenu swaps it for the real entries. Continue depends on the
 * current profile's save point naming a stage the stage manager can find. New game and Continue
 * both look up the active level's scenario and hand control to it.
 */
#include "apps/pebblewick/menu/mainmenu.h"

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/texture.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::pebblewick {

namespace {

using quarn::gui::GuiManager;
using quarn::gui::Window;

persistence::PersistentSavePoint* profileSavePoint()
{
    persistence::PlayerProfile* profile = persistence::PlayerProfile::current();
    return profile ? profile->getPersistentSavePoint() : nullptr;
}

// An empty string covers each missing link, no save point or no progress in it, and initContent
// reads it as nothing to continue.
std::string savedLevelName(const persistence::PersistentSavePoint* point)
{
    const pellix::PlayerProgress* progress = point ? point->getPlayerProgress() : nullptr;
    return progress ? progress->getLevelName() : std::string();
}

// The title level's director, through which the menu leaves; null (and a
// line in the log) without one.
Scenario* titleDirector(const char* action)
{
    StageManager* manager = StageManager::instance();
    // A null manager, no active level and an active stage that is not a Level all end in the one
    // null check below, since dynamic_cast of null gives null.
    auto* level = manager ? dynamic_cast<Level*>(manager->findActiveLevel()) : nullptr;
    Scenario* scenario = level ? level->getScenario() : nullptr;
    if (!scenario)
        QUARN_LOG(LOG_WARNING) << "MainMenu: no active level with a cutscene director to " << action
                               << std::endl;
    return scenario;
}

} // namespace

MainMenu::MainMenu() : BaseMenu(STAGE_NAME) {}

MainMenu::~MainMenu()
{
    m_showMenuButton = nullptr;
    m_continueButton = nullptr;
    m_newGameButton = nullptr;
}

void MainMenu::initContent()
{
    // Actions queued earlier run before any of the new widgets exist.
    quarn::logic::ActionQueue::instance().process();
    BaseMenu::initContent();

    Window* panel = getPanel();
    // The fourth string-like argument "newgame" matches a reflected handler's name, as do the ones
    // below, so renaming a handler means changing its string here too. The rows are 129 apart
    // (-256 to -385) and 128 high, which leaves a gap of 1.
    m_newGameButton = createMenuButton("NewGame", panel, "newgame", 150.0f, -256.0f, 512.0f, 128.0f, true);
    m_continueButton =
        createMenuButton("ContinueGame", panel, "continuegame", 150.0f, -385.0f, 512.0f, 128.0f, true);
    // Above the panel's top edge: on the screen while the panel waits below.
    m_showMenuButton = createMenuButton("ShowMenu", panel, "showmenu", 100.0f, 300.0f, 512.0f, 256.0f, true);

    // This window is not made through createMenuButton, so its size is scaled by hand: at a unit
    // of 0.5 it becomes 256 by 128.
    const float s = unit();
    quarn::gui::WindowRefPtr show(Window::createWindowWidthStyle(quarn::gui::WindowRectangle::NO_BORDER,
                                                                 "Show", "Show", 512.0f * s, 256.0f * s));
    show->setTexture(menuTexture("textures.menu.mainmenu.showmenumap"));
    show->setTranslationXYZ(0.0f, 0.0f, -1.0f);
    m_showMenuButton->addChild(show.get());

    const std::string level = savedLevelName(profileSavePoint());
    StageManager* manager = StageManager::instance();
    // A saved name alone is not enough: the stage manager must also find a stage by that name.
    // showmenu reads the result later to choose the first focus.
    m_continueEnabled = !level.empty() && manager && manager->getStageByName(level);
    setContinueEnabled(m_continueEnabled);

    setElements({m_showMenuButton.get()});

    m_showMenuButton->hide(true, true);
    m_showMenuButton->setEnabled(false);
    if (quarn::gui::Window* cursor = getCursorWindow())
        cursor->hide(true, true);
}

void MainMenu::showMenuAgain()
{
    if (m_showMenuButton) {
        m_showMenuButton->hide(false, true);
        m_showMenuButton->setEnabled(true);
    }
    if (quarn::gui::Window* cursor = getCursorWindow())
        cursor->hide(false, true);
    focusCurrent();
}

void MainMenu::setContinueEnabled(bool enabled)
{
    // Before initContent there is no button, and the call does nothing.
    if (!m_continueButton)
        return;
    m_continueButton->setEnabled(enabled);
    // The "inactive" picture is the resting look of a usable button; an unusable one has a picture
    // of its own.
    m_continueButton->setUnpressedTexture(menuTexture(enabled
                                                          ? "textures.menu.mainmenu.continuegameinactive"
                                                          : "textures.menu.mainmenu.continuegamedisabled"));
}

void MainMenu::showmenu()
{
    if (ShowMenuController* controller = getShowController())
        controller->setEnabled(true);
    m_showMenuButton->hide(true, true);
    m_showMenuButton->setEnabled(false);

    std::vector<quarn::gui::Window*> elements{m_newGameButton.get()};
    // A disabled Continue is left out of the list, so the menu's navigation has no dead entry to
    // land on.
    if (m_continueButton->isEnabled())
        elements.push_back(m_continueButton.get());
    for (quarn::gui::Window* button : {getSelectLevelButton(), getGainmentButton(), getControlsButton(),
                                       getOptionsButton(), getCreditsButton(), getQuitButton()})
        elements.push_back(button);
    setElements(std::move(elements));

    if (quarn::gui::Window* cursor = getCursorWindow())
        cursor->hide(true, true);
    // Continue is second in the list, right after New game, so one step down from the first entry
    // reaches it.
    if (m_continueEnabled)
        navigate(DOWN);
}

void MainMenu::newgame()
{
    if (MenuWindow* panel = getPanel())
        panel->hide(true, true);
    GuiManager& gui = GuiManager::getInstance();
    // The current input handler setting is passed back in, so only the active state is changed.
    gui.activate(false, gui.usesInputHandler());
    if (quarn::objects::Node* cursor = gui.getCursor())
        cursor->hide(true, true);
    if (Scenario* scenario = titleDirector("start a new game"))
        scenario->playCutscene("intro");
}

void MainMenu::continuegame()
{
    Scenario* scenario = titleDirector("continue");
    if (!scenario)
        return;
    persistence::PersistentSavePoint* point = profileSavePoint();
    if (!point) {
        // Continue is disabled then; a call all the same has nothing to load.
        QUARN_LOG(LOG_WARNING) << "MainMenu: no save point to continue from" << std::endl;
        return;
    }
    const std::string name = savedLevelName(point);
    QUARN_LOG(LOG_INFO) << " savePoint  : " << name << std::endl;
    StageManager* manager = StageManager::instance();
    auto* level = manager ? dynamic_cast<Level*>(manager->getStageByName(name)) : nullptr;
    // The save point is set before loadLevel is called, so it is in place when the level loads. A
    // stage that is not a Level cannot take one, but is still loaded by name.
    if (level)
        level->setStartSavePoint(point);
    else
        QUARN_LOG(LOG_INFO) << "Dropping save point for stage " << name << std::endl;
    scenario->stopCutscene(false);
    QUARN_LOG(LOG_INFO) << " load level  : " << name << std::endl;
    scenario->loadLevel(name, "");
    scenario->finishCutscene();
}

// The title menu is never left through close.
void MainMenu::close()
{
    quarn::logic::ActionQueue::instance().process();
}

void MainMenu::deinit()
{
    // Queued actions run first, while the widgets they may refer to are still there.
    quarn::logic::ActionQueue::instance().process();
    BaseMenu::deinit();
}

} // namespace quarn::pebblewick
