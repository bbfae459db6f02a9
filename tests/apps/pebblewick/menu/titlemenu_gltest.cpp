/*
 * Runs the title menu on an OpenGL display and steers it by keys, pad and mouse. Tests of the open
 * menu call start() and flyIn(), send input, and then compare the current element, the last
 * pointer warp and the hovered window. Elements are mostly looked up by name, because the list
 * changes with the save point. Where an action leaves the menu, the captured log shows what was
 * asked for. Textures, settings and stages that the menu should find are put in place before
 * start().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/menu/team.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "tests/apps/pebblewick/menu/menustagefixture.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

// The letter keys are given by their lower-case ASCII codes.
constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_W = 119;
constexpr int KEY_S = 115;
constexpr int KEY_D = 100;

// The title stage on the real display of the test server.
class TitleMenuTest : public MenuStageFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first; openDisplay() then replaces whatever display is open by
        // then.
        MenuStageFixture::SetUp();
        openDisplay(1280, 720);
    }
    void openDisplay(std::uint32_t width, std::uint32_t height)
    {
        // Closing the current display first lets a test call this again for another size, as long
        // as it does so before start().
        quarn::graphics::Display::destroyDisplay();
        quarn::opengl::x11::createX11OpenGLDisplay()->open(
            quarn::graphics::DisplayMode(width, height, quarn::graphics::PixelFormat::RGBA8888));
        // A fatal failure leaves just this helper. Called from SetUp it still keeps the test body
        // from running, but called from a body it does not stop that test.
        ASSERT_TRUE(quarn::graphics::Display::isDisplayOpen());
    }
    // The pointer was last put on the window, and the GUI hovers it.
    void expectFocusOn(quarn::gui::Window* window)
    {
        ASSERT_NE(window, nullptr);
        // Both checks are needed: the warp shows that the menu moved the pointer, the hover that
        // the GUI took notice of it.
        EXPECT_EQ(lastWarp(), pointerOn(*window)) << window->getName();
        EXPECT_EQ(hovered(), window) << (hovered() ? hovered()->getName() : "nothing");
    }
    std::vector<std::string> elementNames() const
    {
        std::vector<std::string> names;
        // A null element becomes an empty name instead of being skipped, so positions here match
        // the menu's indices.
        for (quarn::gui::Window* window : menu->getElements())
            names.push_back(window ? window->getName() : "");
        return names;
    }
    int indexOf(const std::string& name) const
    {
        const std::vector<std::string> names = elementNames();
        // A missing name yields the size of the list: 7 for "ContinueGame" when seven elements are
        // left.
        return int(std::find(names.begin(), names.end(), name) - names.begin());
    }
    // From the current element to the named one with the down key.
    void stepTo(const std::string& name)
    {
        // Ten presses go once round a list of eight. A name that is not in the list never matches,
        // so the guard ends the loop and the assertion below fails.
        for (int guard = 0; guard < 10 && menu->getCurrent() != indexOf(name); ++guard)
            press(KEY_S);
        ASSERT_EQ(menu->getCurrent(), indexOf(name));
    }
};

TEST_F(TitleMenuTest, WaitsHiddenUntilRevealedThenFliesInOntoContinue)
{
    // The stage has to be in the list before start(), or the save point naming it would not count
    // and Continue would be left out.
    stages->addStage(new TitleLevel("level01"));
    start("level01");
    ASSERT_EQ(menu->getState(), Stage::STAGE_ACTIVE);
    // Scale from a layout 1536 units high to the 720 pixel display: 0.46875. The resting x of -75
    // units is then about -35.2 pixels, checked below with 7 pixels of slack.
    const float s = 720.0f / 1536.0f;
    EXPECT_FLOAT_EQ(menu->getPanel()->getTranslation().y, -720.0f);
    EXPECT_TRUE(menu->getShowMenuButton()->isHidden());
    EXPECT_FALSE(menu->getShowMenuButton()->isEnabled());
    EXPECT_TRUE(menu->getCursorWindow()->isHidden());
    EXPECT_EQ(elementNames(), std::vector<std::string>{"ShowMenu"});
    frame(30);
    EXPECT_FLOAT_EQ(menu->getPanel()->getTranslation().y, -720.0f) << "nothing moves before the reveal";

    reveal();
    expectFocusOn(menu->getShowMenuButton());

    press(KEY_RETURN);
    EXPECT_TRUE(menu->getShowMenuButton()->isHidden());
    EXPECT_EQ(elementNames(), (std::vector<std::string>{"NewGame", "ContinueGame", "SelectLevel", "Gainment",
                                                        "Controls", "Options", "Credits", "Quit"}));
    // Continue sits at index 1, behind New Game; with a valid save point it is the one chosen at
    // the start.
    EXPECT_EQ(menu->getCurrent(), 1);
    EXPECT_TRUE(menu->getShowController()->isEnabled());
    // One key press has already moved the panel off its start, while the enabled controller shows
    // that the flight is still going on.
    EXPECT_GT(menu->getPanel()->getTranslation().y, -720.0f);

    frame(60);
    EXPECT_FALSE(menu->getShowController()->isEnabled());
    const quarn::math::Vector at = menu->getPanel()->getTranslation();
    EXPECT_NEAR(at.x, -75.0f * s, 7.0f);
    EXPECT_NEAR(at.y, 0.0f, 7.0f);
    EXPECT_FALSE(menu->getCursorWindow()->isHidden());
    expectFocusOn(menu->getContinueButton());
}

TEST_F(TitleMenuTest, WithoutASavePointContinueIsLeftOutAndNewGameFocused)
{
    // A save point naming a stage the list lacks counts as none.
    start("nowhere");
    EXPECT_FALSE(menu->isContinueEnabled());
    flyIn();
    EXPECT_EQ(elementNames().size(), 7u);
    // Seven is the size of the list, which is how indexOf() says that the name is absent.
    EXPECT_EQ(indexOf("ContinueGame"), 7);
    EXPECT_FALSE(menu->getContinueButton()->isEnabled());
    expectFocusOn(menu->getNewGameButton());

    // Without a profile a call all the same loads nothing.
    persistence::PlayerProfile::setCurrent(nullptr);
    quarn::test::LogCapture log;
    menu->continuegame();
    EXPECT_TRUE(log.contains("no save point")) << log.text();
    EXPECT_FALSE(log.contains("load level")) << log.text();
}

// Keys, the pad's stick and its activate button move over the list and
// wrap at both ends; the pointer follows every step.
TEST_F(TitleMenuTest, KeysAndPadStepTheFocusWithWrapAround)
{
    start();
    flyIn();
    // Without Continue the order is New Game 0, Select Level 1, Gainment 2 up to Quit 6, so one
    // step down from 0 lands on Select Level.
    press(KEY_S);
    EXPECT_EQ(menu->getCurrent(), 1);
    expectFocusOn(menu->getSelectLevelButton());
    stick(0.0, 1.0);
    stick(0.0, 1.0);
    EXPECT_EQ(menu->getCurrent(), 2) << "a held stick steps once";
    // The stick is centred again before the keys take over, so it no longer counts as held.
    stick(0.0, 0.0);
    quarn::test::LogCapture log;
    // From index 2 the three presses go to 1, to 0 and then round to 6.
    for (int i = 0; i < 3; ++i)
        press(KEY_W);
    EXPECT_EQ(menu->getCurrent(), 6) << "up from the top wraps to the bottom";
    expectFocusOn(menu->getQuitButton());
    // Entering an enabled button asks the stage's sounds for the over sound.
    EXPECT_TRUE(log.contains("sounds.menu.stickerbuttonover")) << log.text();
    press(KEY_S);
    EXPECT_EQ(menu->getCurrent(), 0);
    expectFocusOn(menu->getNewGameButton());
}

TEST_F(TitleMenuTest, ReturnOnNewGamePlaysTheIntroThroughTheTitleDirector)
{
    start();
    flyIn();
    quarn::test::LogCapture log;
    press(KEY_RETURN);
    // The panel, the cursor and the GUI must all be off as well, so that nothing of the menu stays
    // over the cutscene.
    EXPECT_TRUE(log.contains("play cutscene intro")) << log.text();
    EXPECT_TRUE(menu->getPanel()->isHidden());
    EXPECT_FALSE(quarn::gui::GuiManager::getInstance().isActive());
    EXPECT_TRUE(menu->getCursorWindow()->isHidden());
}

TEST_F(TitleMenuTest, ThePadsActivateButtonContinuesIntoTheSavedLevel)
{
    auto* saved = new TitleLevel("level01");
    stages->addStage(saved);
    start("level01");
    flyIn();
    expectFocusOn(menu->getContinueButton());
    quarn::test::LogCapture log;
    padButton(0);
    // The level must be handed the very save point the profile holds before it is loaded,
    // otherwise it would not start from there.
    EXPECT_EQ(saved->getStartSavePoint(), profile->getPersistentSavePoint());
    EXPECT_TRUE(log.contains(" load level  : level01")) << log.text();
}

TEST_F(TitleMenuTest, ASavedStageThatIsNoLevelDropsTheSavePointButStillLoads)
{
    // Unlike an unknown name, this one is in the stage list, so Continue is offered and focused.
    // As the stage is no level it cannot take the save point, yet it is loaded.
    stages->addStage(new PlainStage("credits"));
    start("credits");
    flyIn();
    quarn::test::LogCapture log;
    press(KEY_RETURN);
    EXPECT_TRUE(log.contains("Dropping save point for stage credits")) << log.text();
    EXPECT_TRUE(log.contains(" load level  : credits")) << log.text();
}

// Without a title level both ways out are logged and nothing else happens.
TEST_F(TitleMenuTest, LeavingWithoutAnActiveLevelIsLoggedOnly)
{
    start("", false);
    quarn::test::LogCapture log;
    menu->continuegame();
    menu->newgame();
    EXPECT_TRUE(log.contains("no active level")) << log.text();
    // With no level to leave through, the menu must stay usable instead of ending up half closed.
    EXPECT_EQ(menu->getState(), Stage::STAGE_ACTIVE);
}

TEST_F(TitleMenuTest, EscOnTheTitleMenuOnlyRefocuses)
{
    start();
    flyIn();
    moveMouse(5, 5);
    EXPECT_TRUE(menu->isMouseMode());
    // New Game was already the target of the last warp after the fly-in, so comparing positions
    // alone would prove nothing. The count shows that Esc caused a new warp.
    const std::size_t warps = input->warps.size();
    press(KEY_ESCAPE);
    frame(5);
    EXPECT_EQ(menu->getState(), Stage::STAGE_ACTIVE);
    // An enabled controller would mean that the panel had started to move again.
    EXPECT_FALSE(menu->getShowController()->isEnabled());
    ASSERT_GT(input->warps.size(), warps);
    expectFocusOn(menu->getNewGameButton());
}

TEST_F(TitleMenuTest, QuitAsksFirstNoReturnsYesClosesTheGame)
{
    start();
    flyIn();
    // One step up from New Game at index 0 wraps to Quit, the last element.
    press(KEY_W);
    ASSERT_EQ(elementNames()[std::size_t(menu->getCurrent())], "Quit");
    press(KEY_RETURN);
    ASSERT_EQ(menu->getOpenDialog(), menu->getQuitDialog());
    EXPECT_FALSE(menu->getQuitDialogWindow()->isHidden());
    expectFocusOn(menu->getQuitDialog()->getYesButton());

    // The dialog opens on Yes and D moves to No. Return there must close the dialog, bring the
    // focus back to Quit and leave the kernel running.
    press(KEY_D);
    expectFocusOn(menu->getQuitDialog()->getNoButton());
    press(KEY_RETURN);
    EXPECT_EQ(menu->getOpenDialog(), nullptr);
    EXPECT_TRUE(menu->getQuitDialogWindow()->isHidden());
    expectFocusOn(menu->getQuitButton());
    EXPECT_EQ(frameLoop.getState(), Kernel::KERNEL_RUN);

    press(KEY_RETURN);
    press(KEY_D); // back onto Yes: the dialog kept its index
    press(KEY_RETURN);
    EXPECT_EQ(frameLoop.getState(), Kernel::KERNEL_CLOSED);
}

TEST_F(TitleMenuTest, TheTeamScreenOpensFromCreditsAndGoesBackToIt)
{
    // Added before start(), so the picture can be found by the time the stickers are made.
    addTexture("textures.menu.common.stickerreset");
    start();
    flyIn();
    stepTo("Credits");
    press(KEY_RETURN);
    Team* team = menu->getTeamScreen().as<Team>();
    ASSERT_NE(team, nullptr);
    // An open screen shows in three places that must agree: the menu's open screen, the window's
    // parent and the child that receives navigation. Going back has to clear all three.
    EXPECT_EQ(menu->getOpenScreen(), team->getWindow());
    EXPECT_EQ(team->getWindow()->getParent(), menu->getPanel());
    EXPECT_EQ(menu->getChildNavigable(), team);
    expectFocusOn(team->getBackButton());
    // Every sticker behind a sticker button is the same picture; the
    // button's own pictures carry its word.
    quarn::gui::Window* sticker =
        dynamic_cast<quarn::gui::Window*>(team->getBackButton()->getChildren().back().get());
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->getTexture(), textures.getResource("textures.menu.common.stickerreset"));

    // None of these keys may move the focus off Back or leave the screen.
    for (int key : {KEY_W, KEY_S, KEY_D, 97})
        press(key);
    expectFocusOn(team->getBackButton());

    press(KEY_RETURN);
    EXPECT_EQ(menu->getOpenScreen(), nullptr);
    EXPECT_EQ(menu->getChildNavigable(), nullptr);
    EXPECT_EQ(team->getWindow()->getParent(), nullptr);
    EXPECT_EQ(menu->getState(), Stage::STAGE_ACTIVE);
    expectFocusOn(menu->getCreditsButton());
}

// With the mouse, opening the screen makes Credits current; going back
// leaves the pointer where the player put it.
TEST_F(TitleMenuTest, InPointerModeTheTeamScreenRemembersCreditsWithoutWarping)
{
    start();
    flyIn();
    const auto [x, y] = pointerOn(*menu->getCreditsButton());
    moveMouse(x, y);
    ASSERT_TRUE(menu->isMouseMode());
    click();
    Team* team = menu->getTeamScreen().as<Team>();
    ASSERT_EQ(menu->getOpenScreen(), team->getWindow());
    // The click never stepped the list, so the menu itself has to make Credits current for the way
    // back.
    EXPECT_EQ(menu->getCurrent(), indexOf("Credits"));
    // Counted after the screen has opened, so just the way back is judged.
    const std::size_t warps = input->warps.size();
    const auto [bx, by] = pointerOn(*team->getBackButton());
    moveMouse(bx, by);
    click();
    EXPECT_EQ(menu->getOpenScreen(), nullptr);
    EXPECT_EQ(input->warps.size(), warps);
}

TEST_F(TitleMenuTest, At1080PixelsThePanelAndTheFontScale)
{
    // SetUp has already opened 1280 x 720; the new size must be there before start() lays out the
    // menu.
    openDisplay(1920, 1080);
    start();
    const quarn::gui::WindowModel* panel = menu->getPanel()->getWindowModel();
    EXPECT_FLOAT_EQ(panel->getWidth(), 720.0f);
    EXPECT_FLOAT_EQ(panel->getHeight(), 1440.0f);
    EXPECT_FLOAT_EQ(menu->getPanel()->getTranslation().y, -1080.0f);
    // The factor is 75 / 1536, the same resting place as in the 720 pixel test: here about -52.7
    // pixels.
    EXPECT_FLOAT_EQ(menu->getShowController()->getShownPosition().x, -1080.0f * 0.048828125f);
    // The size is checked only if the font file is in the work directory; without it this part is
    // passed over.
    if (std::filesystem::exists(work / "pebblewick_officialfont.ttf")) {
        ASSERT_NE(quarn::gui::GuiManager::defaultFont(), nullptr);
        EXPECT_EQ(quarn::gui::GuiManager::defaultFont()->getSize(), 28);
    }
}

// A handler that closes the menu from inside an action runs the queue
// again: only actions queued after its own batch run there, the rest of
// its batch once after it.
TEST_F(TitleMenuTest, CloseFromAnActionRunsOnlyNewerActions)
{
    start();
    struct Counter : quarn::logic::Action
    {
        void perform() override { ++runs; }
        int runs = 0;
    };
    struct Closer : quarn::logic::Action
    {
        void perform() override
        {
            // Queued before close(), so it is waiting when close() runs the queue again. The count
            // is copied right afterwards, because once the outer run has ended it could no longer
            // tell whether the action ran inside or later.
            quarn::logic::ActionQueue::instance().enqueue(newer.get());
            menu->close();
            newerRunsInside = newer->runs;
        }
        MainMenu* menu = nullptr;
        quarn::core::RefPtr<Counter> newer{new Counter};
        int newerRunsInside = 0;
    };
    // The references keep the actions alive after the queue has run them, so their counters can
    // still be read.
    quarn::core::RefPtr<Closer> closer(new Closer);
    closer->menu = menu;
    quarn::core::RefPtr<Counter> later(new Counter);
    quarn::logic::ActionQueue::instance().enqueue(closer.get());
    quarn::logic::ActionQueue::instance().enqueue(later.get());
    // The batch is closer and later. The nested run inside closer performs just newer; later waits
    // for the outer run and so ends at 1, not 2.
    quarn::logic::ActionQueue::instance().process();
    EXPECT_EQ(closer->newerRunsInside, 1);
    EXPECT_EQ(later->runs, 1);
    EXPECT_EQ(closer->newer->runs, 1);
    EXPECT_EQ(menu->getState(), Stage::STAGE_ACTIVE) << "the title menu is not closed";
}

// Each activation makes its own fly-in controller; deactivation lets it go.
TEST_F(TitleMenuTest, ASecondActivationMakesANewFlyIn)
{
    start();
    // Holding a reference keeps the old controller's address from being used again, which makes
    // the comparison below meaningful, and lets its cleared controllable be read after the menu
    // has dropped it.
    quarn::core::RefPtr<ShowMenuController> first(menu->getShowController());
    stages->deactivateStage(menu);
    frame();
    EXPECT_EQ(menu->getShowController(), nullptr);
    EXPECT_EQ(menu->getTeamScreen().screen.get(), nullptr);
    stages->activateStage(menu);
    frame();
    ASSERT_NE(menu->getShowController(), nullptr);
    EXPECT_NE(menu->getShowController(), first.get());
    EXPECT_EQ(first->getControllable(), nullptr);
}

// Outside the game "episode1" there is no level selection nor achievement
// screen: their buttons are disabled, only SelectLevel shows it.
TEST_F(TitleMenuTest, OutsideEpisodeOneLevelSelectionAndAchievementsAreOff)
{
    // Set before start(), when the menu settles which screens it has.
    layer->setValue("game.name", "demo");
    quarn::graphics::Texture* selectDisabled = addTexture("textures.menu.mainmenu.selectleveldisabled");
    addTexture("textures.menu.mainmenu.selectlevelinactive");
    quarn::graphics::Texture* gainment = addTexture("textures.menu.mainmenu.gainmentinactive");
    start();
    EXPECT_FALSE(menu->getSelectLevelScreen());
    EXPECT_FALSE(menu->getGainmentsScreen());
    EXPECT_FALSE(menu->getSelectLevelButton()->isEnabled());
    // Select Level has both a disabled and an inactive picture here and must show the disabled
    // one; Gainment, though disabled too, keeps its inactive one.
    EXPECT_EQ(menu->getSelectLevelButton()->getUnpressedTexture(), selectDisabled);
    EXPECT_FALSE(menu->getGainmentButton()->isEnabled());
    EXPECT_EQ(menu->getGainmentButton()->getUnpressedTexture(), gainment);
    EXPECT_TRUE(menu->getLanguageTable().empty());
    // Called directly, past the disabled buttons: the handlers themselves must cope with a screen
    // that does not exist.
    menu->selectlevel();
    menu->gainment();
    EXPECT_EQ(menu->getOpenScreen(), nullptr);
    EXPECT_EQ(menu->getChildNavigable(), nullptr);
}

// A menu that leaves through the base menu's close: Esc on an open screen
// closes the screen, Esc on the panel the menu, and the paused level
// behind it goes on.
class PlainMenu : public BaseMenu
{
public:
    PlainMenu() : BaseMenu("IngameMenu") {}
    void initContent() override
    {
        // The base goes first, since it makes the buttons that are put into the list here.
        BaseMenu::initContent();
        setElements({getCreditsButton(), getQuitButton()});
    }
};

TEST_F(TitleMenuTest, EscClosesTheOpenScreenThenTheMenu)
{
    start();
    quarn::core::RefPtr<PlainMenu> plain(new PlainMenu);
    stages->deactivateStage(menu);
    stages->addStage(plain.get());
    stages->activateStage(plain.get());
    frame();
    ASSERT_EQ(plain->getState(), Stage::STAGE_ACTIVE);
    // This menu has no reveal to go through, so the fly-in is started by hand and given 60 frames
    // to finish.
    plain->getShowController()->setEnabled(true);
    frame(60);
    plain->credits();
    ASSERT_NE(plain->getOpenScreen(), nullptr);
    press(KEY_ESCAPE);
    EXPECT_EQ(plain->getOpenScreen(), nullptr);
    EXPECT_EQ(plain->getState(), Stage::STAGE_ACTIVE);
    expectFocusOn(plain->getCreditsButton());
    // The level behind a pause menu waits paused; leaving resumes it.
    level->setState(Stage::STAGE_PAUSED);
    press(KEY_ESCAPE);
    EXPECT_EQ(plain->getState(), Stage::STAGE_INACTIVE);
    EXPECT_EQ(level->getState(), Stage::STAGE_ACTIVE);
    EXPECT_EQ(plain->getShowController(), nullptr);
    EXPECT_FALSE(quarn::gui::GuiManager::getInstance().isActive());
}

} // namespace
} // namespace quarn::pebblewick::test
