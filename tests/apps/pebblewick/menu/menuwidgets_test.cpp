/*
 * Checks the menu's building blocks one at a time: focus stepping, resolution texts, the panel's
 * flight, key handling, the yes/no question and the check box. No frame loop runs, so each test
 * supplies the time step, key or click itself and empties the action queue where a handler is
 * expected. Pointer moves are read from the recording input manager's list. Layout is measured in
 * units of a display 1536 high, so a test that calls open() with another height sees scaled
 * positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/mainmenu.h"
#include "apps/pebblewick/menu/menuwindow.h"
#include "apps/pebblewick/menu/navigable.h"
#include "apps/pebblewick/menu/showmenucontroller.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "apps/pebblewick/menu/yesnodialog.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/input/inputmanager.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/reflect/reflector.h"
#include "tests/apps/pebblewick/menu/menustagefixture.h"
#include "tests/support/bufferdisplay.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::gui::Window;
using quarn::gui::WindowRectangle;

// A focus list with the common stepping.
class SteppingList : public Navigable
{
public:
    // Hands the direction straight to stepFocus(), so the tests see the shared stepping with
    // nothing added by a particular menu.
    void navigate(int direction) override { stepFocus(direction); }
};

// Answers to a yes/no question, by handler name.
class Answers : public quarn::core::RefCounted
{
public:
    void selectApplyYes(const quarn::gui::CommandEvent&) { calls.push_back("selectApplyYes"); }
    void selectApplyNo(const quarn::gui::CommandEvent&) { calls.push_back("selectApplyNo"); }
    std::vector<std::string> calls;
};

// Makes the two handlers known by name, which is how YesNoDialog finds them. Must run before a
// dialog is given an Answers object.
void reflectAnswers()
{
    // The static's initialiser runs once per process, so repeated calls do not register the class
    // again.
    static const bool done = [] {
        quarn::reflect::Reflector<Answers>("quarn::pebblewick::test::Answers")
            .method("selectApplyYes", &Answers::selectApplyYes)
            .method("selectApplyNo", &Answers::selectApplyNo);
        return true;
    }();
    (void)done;
}

// A buffer display of the height, a recording input manager.
class MenuWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // At a height of 1536 one layout unit is one pixel, which lets most expected values be
        // written down unscaled.
        open(1280, 1536);
        input = new WarpRecordingInputManager;
        quarn::input::InputManager::setInstance(input);
        input->addNewDevice(quarn::input::Mouse::IDENTIFIER);
        input->devices();
        // The first update meets the display and resets the devices.
        input->update(0.0, 0.0);
    }
    void TearDown() override
    {
        // Leftover actions run while the input manager and the display still exist.
        quarn::logic::ActionQueue::instance().process();
        quarn::gui::GuiManager& gui = quarn::gui::GuiManager::getInstance();
        // The windows belonged to the test body and are gone by now, so the process-wide manager
        // must not keep hold of one.
        gui.clearLastIntersectedWindow();
        gui.setModalWindow(nullptr);
        quarn::input::InputManager::destroyInputManager();
        quarn::graphics::Display::destroyDisplay();
    }
    // Ends the current display first, so a test can call it again to change the size.
    void open(std::uint32_t width, std::uint32_t height)
    {
        quarn::graphics::Display::destroyDisplay();
        auto* display = new quarn::test::BufferDisplay<>;
        quarn::graphics::Display::setInstance(display);
        display->open(quarn::graphics::DisplayMode(width, height, false, 0));
    }
    // Y grows upwards, so a window lower on the screen has a negative y. The caller has to hold
    // the returned reference while a list or controller uses the raw pointer.
    static quarn::gui::WindowRefPtr window(float x, float y, float width, float height)
    {
        quarn::gui::WindowRefPtr made(
            Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "w", "", width, height));
        made->setTranslationXYZ(x, y, 0.0f);
        return made;
    }

    WarpRecordingInputManager* input = nullptr;
};

TEST_F(MenuWidgetTest, ThePointerGoesTwoThirdsAcrossAndHalfwayDown)
{
    // Across: 100.6 + 512 * 2/3 = 441.93, cut to 441 where rounding would give 442. Down: 300.2 +
    // 128 / 2 = 364.2, cut to 364.
    quarn::gui::WindowRefPtr element = window(100.6f, -300.2f, 512.0f, 128.0f);
    SteppingList list;
    list.setElements({element.get()});
    list.focusCurrent();
    ASSERT_EQ(input->warps.size(), 1u);
    EXPECT_EQ(input->warps.back(), (std::pair{441, 364}));
    // The generic mouse reports the same place as an ordinary move.
    quarn::input::GenericMouse* mouse = input->getGenericMouse();
    // The recorder's setCursorPosition() only notes the warp, so the position must have reached
    // the generic mouse separately; the update makes it visible in the axes.
    input->update(0.0, 0.1);
    const auto& axes = mouse->mouseState().getAxisStates();
    // Stops the test here if an axis is missing, since the next lines index the vector.
    ASSERT_GE(axes.size(), 2u);
    EXPECT_EQ(axes[0], 441);
    EXPECT_EQ(axes[1], 364);
}

TEST_F(MenuWidgetTest, SteppingWrapsAtBothEndsAndOtherDirectionsOnlyRefocus)
{
    std::vector<quarn::gui::WindowRefPtr> windows{window(0, -100, 30, 20), window(0, -200, 30, 20),
                                                  window(0, -300, 30, 20)};
    SteppingList list;
    for (const quarn::gui::WindowRefPtr& made : windows)
        list.addElement(made.get());
    struct Case
    {
        int from;
        int direction;
        int to;
    };
    // Three entries: DOWN from 2 wraps to 0 and LEFT from 0 wraps to 2. The values 7 and -1 are no
    // directions, so the index stays and the pointer is placed again.
    const Case cases[] = {{2, Navigable::DOWN, 0},
                          {0, Navigable::LEFT, 2},
                          {0, Navigable::RIGHT, 1},
                          {1, Navigable::UP, 0},
                          {1, 7, 1},
                          {2, -1, 2}};
    for (const Case& test : cases) {
        list.setCurrent(test.from);
        // Cleared for each case, so a size of 1 counts this step alone.
        input->warps.clear();
        list.navigate(test.direction);
        EXPECT_EQ(list.getCurrent(), test.to) << test.from << " " << test.direction;
        ASSERT_EQ(input->warps.size(), 1u) << "every step shows the focus";
        int x = 0;
        int y = 0;
        // Taken from the same function the list uses, so this shows which window got the focus;
        // the arithmetic itself is checked in the test before.
        Navigable::pointerPosition(*windows[std::size_t(test.to)], x, y);
        EXPECT_EQ(input->warps.back(), (std::pair{x, y}));
    }

    // With no entries there is nothing to wrap around: the index stays 0 and the pointer is left
    // alone.
    SteppingList empty;
    input->warps.clear();
    for (int direction : {0, 1, 2, 3}) {
        empty.navigate(direction);
        EXPECT_EQ(empty.getCurrent(), 0);
    }
    EXPECT_TRUE(input->warps.empty());
}

TEST_F(MenuWidgetTest, ResolutionTextsRoundTrip)
{
    // The text starts with two spaces, and parseResolution() has to skip them, as the four-space
    // case below confirms.
    EXPECT_EQ(formatResolution(1024, 768), u"  1024 x 768");
    struct Case
    {
        std::u16string text;
        std::uint32_t width;
        std::uint32_t height;
    };
    // A text that fails gives 0 for both numbers. "1024" lacks its second half, so its width is
    // dropped too, and 99999999999 exceeds the 32-bit maximum of 4294967295, which discards the
    // valid 2 as well.
    const Case cases[] = {{formatResolution(1920, 1080), 1920, 1080},
                          {u"640 x 480", 640, 480},
                          {u"    800 x 600", 800, 600},
                          {u"", 0, 0},
                          {u"wide", 0, 0},
                          {u"1024", 0, 0},
                          {u"99999999999 x 2", 0, 0}};
    for (const Case& test : cases) {
        // Starting from 7 proves that a failed parse writes zeros instead of leaving the arguments
        // untouched.
        std::uint32_t width = 7;
        std::uint32_t height = 7;
        parseResolution(test.text, width, height);
        EXPECT_EQ(width, test.width) << std::string(test.text.begin(), test.text.end());
        EXPECT_EQ(height, test.height) << std::string(test.text.begin(), test.text.end());
    }
}

// The panel's shown place is 75 units left of the edge, at any height.
TEST_F(MenuWidgetTest, TheShownPanelSits75UnitsLeft)
{
    // The offset scales with the height: 768 / 1536 = 0.5, and -75 * 0.5 = -37.5. The speed stays
    // 15 at both heights.
    for (const auto& [height, x] : {std::pair{1536u, -75.0f}, std::pair{768u, -37.5f}}) {
        open(1024, height);
        quarn::gui::WindowRefPtr panel = window(0, 0, 10, 10);
        ShowMenuController controller(panel.get(), nullptr);
        EXPECT_FLOAT_EQ(controller.getShownPosition().x, x);
        EXPECT_TRUE(controller.isShowing());
        EXPECT_FLOAT_EQ(controller.getSpeed(), 15.0f);
    }
}

TEST_F(MenuWidgetTest, TheFlyInTakesAShareOfTheWayAndStopsWithin7Pixels)
{
    open(1024, 1080);
    quarn::gui::WindowRefPtr panel = window(0, -1080, 10, 10);
    ShowMenuControllerRefPtr controller(new ShowMenuController(panel.get(), nullptr));
    controller->setHiddenPosition(panel->getTranslation());
    const float shownX = controller->getShownPosition().x;
    controller->evaluate(0.0, 0.01);
    // The share is speed times step, 15 * 0.01 = 0.15, so 85 percent of the way remains: -1080 *
    // 0.85 = -918. X starts at 0 and covers 0.15 of its way to the shown place.
    EXPECT_NEAR(panel->getTranslation().y, -918.0f, 1e-3f);
    EXPECT_NEAR(panel->getTranslation().x, shownX * 0.15f, 1e-3f);

    // Counts the evaluate() above. The bound of 1000 ends the loop if the controller never
    // switches itself off.
    int frames = 1;
    float before = 0.0f;
    while (controller->isEnabled() && frames < 1000) {
        // Taken before the step, because the stop depends on the distance at the start of a frame.
        // The sideways part can only add to that distance, so the height alone is below 7 too.
        before = std::abs(panel->getTranslation().y);
        controller->evaluate(0.0, 0.01);
        ++frames;
    }
    EXPECT_FALSE(controller->isEnabled());
    EXPECT_LT(before, 7.0f) << "it stops in the frame that starts less than 7 pixels away";
    // Each frame keeps 85 percent of the distance, so 1080 falls below 7 after a little over 30
    // frames.
    EXPECT_LT(frames, 100);
}

// Without the kernel's step cap a long frame would carry the panel past its
// goal: the share is at most the whole way.
TEST_F(MenuWidgetTest, ALongFrameLandsThePanelExactly)
{
    quarn::gui::WindowRefPtr panel = window(0, -1536, 10, 10);
    ShowMenuControllerRefPtr controller(new ShowMenuController(panel.get(), nullptr));
    // 15 * 0.5 = 7.5 would be more than seven times the way; limited to 1, the step ends exactly
    // on the goal.
    controller->evaluate(0.0, 0.5);
    EXPECT_FLOAT_EQ(panel->getTranslation().x, -75.0f);
    EXPECT_FLOAT_EQ(panel->getTranslation().y, 0.0f);
    // The landing frame began far away, so the controller was still enabled after it. This one
    // begins at the goal and switches it off.
    controller->evaluate(0.0, 0.5);
    EXPECT_FALSE(controller->isEnabled());

    // Flying out goes the same way to the hidden place.
    controller->setShowing(false);
    controller->setHiddenPosition(quarn::math::Vector(0.0f, -1536.0f, 0.0f, 1.0f));
    // Arriving switched the controller off, so it has to be enabled again for the way out, after
    // the direction and goal are set.
    controller->setEnabled(true);
    controller->evaluate(0.0, 1.0);
    EXPECT_FLOAT_EQ(panel->getTranslation().y, -1536.0f);
}

// The hidden panel's arrival asks the stage manager to deactivate the menu.
TEST_F(MenuWidgetTest, ArrivingHiddenDeactivatesTheMenu)
{
    StageManager stages;
    MainMenuRefPtr menu(new MainMenu);
    stages.addStage(menu.get());
    menu->setState(Stage::STAGE_ACTIVE);
    // One unit away from its goal the panel is already within the stopping distance, so a single
    // evaluate() ends the flight.
    quarn::gui::WindowRefPtr panel = window(0, -1, 10, 10);
    ShowMenuControllerRefPtr controller(new ShowMenuController(panel.get(), menu.get()));
    controller->setShowing(false);
    controller->evaluate(0.0, 0.01);
    EXPECT_FALSE(controller->isEnabled());
    // The request is just queued: no stage manager frame runs here, so the menu has not been
    // deactivated yet.
    ASSERT_EQ(stages.getDeactivationQueue().size(), 1u);
    EXPECT_EQ(stages.getDeactivationQueue().front().get(), menu.get());
    // Set by hand because nothing works through the queue; clearStages() then lets go of the menu
    // before the local objects are destroyed.
    menu->setState(Stage::STAGE_INACTIVE);
    stages.clearStages();
}

TEST_F(MenuWidgetTest, TheMenuWindowKeepsEscAndIForItsMenu)
{
    quarn::core::RefPtr<MenuWindow> panel = createMenuWindow("Menu", "Menu", 10, 10);
    // Esc, i, Return and A. With no menu set, handleKey() claims none of them.
    for (int key : {27, 105, 13, 65})
        EXPECT_FALSE(panel->handleKey(key)) << "without a menu key " << key << " travels on";

    MainMenuRefPtr menu(new MainMenu);
    panel->setMenu(menu.get());
    // Pointer mode is switched on first, so that its end shows which key reached the menu. The i
    // key is claimed without effect, A is passed on, and Esc is claimed and ends the mode.
    menu->setMouseMode(true);
    EXPECT_TRUE(panel->handleKey(105));
    EXPECT_TRUE(menu->isMouseMode()) << "i does nothing";
    EXPECT_FALSE(panel->handleKey(65));
    EXPECT_TRUE(panel->onKey(27)) << "the toolkit's hook reaches the menu";
    EXPECT_FALSE(menu->isMouseMode()) << "Esc ends pointer mode";
}

TEST_F(MenuWidgetTest, AQuestionCallsItsHandlersByName)
{
    reflectAnswers();
    quarn::core::RefPtr<Answers> answers(new Answers);
    quarn::gui::WindowRefPtr parent = window(0, 0, 1536, 1536);
    // The last argument forms the handler names: "select" + "Apply" + "Yes" or "No". The names
    // must match the reflected methods exactly.
    YesNoDialogRefPtr dialog(new YesNoDialog(parent.get(), quarn::reflect::Value(answers.get()), nullptr,
                                             "textures.menu.dialogs.sure",
                                             quarn::math::Vector(250.0f, -450.0f, 5.0f, 1.0f), "Apply"));
    EXPECT_EQ(dialog->getWindow()->getParent(), parent.get());
    EXPECT_TRUE(dialog->getWindow()->isHidden());
    // This order fixes the focus indices: 0 is Yes and 1 is No.
    EXPECT_EQ(dialog->getElements(), (std::vector<Window*>{dialog->getYesButton(), dialog->getNoButton()}));
    EXPECT_FLOAT_EQ(dialog->getWindow()->getTranslation().x, 250.0f);
    EXPECT_FLOAT_EQ(dialog->getWindow()->getTranslation().z, 5.0f);

    dialog->getWindow()->show();
    quarn::gui::GuiManager& gui = quarn::gui::GuiManager::getInstance();
    for (Window* button :
         {static_cast<Window*>(dialog->getYesButton()), static_cast<Window*>(dialog->getNoButton())}) {
        // Puts the button under the pointer by hand, since the click goes to the manager's last
        // intersected window and no mouse is moved here.
        gui.setLastIntersectedWindow(button);
        gui.leftDown(quarn::math::Vector());
        gui.leftUp();
        // The handler runs from the action queue, so the answer is recorded only after this call.
        quarn::logic::ActionQueue::instance().process();
    }
    // The GUI manager outlives the dialog, so it must not keep pointing at one of its buttons.
    gui.setLastIntersectedWindow(nullptr);
    EXPECT_EQ(answers->calls, (std::vector<std::string>{"selectApplyYes", "selectApplyNo"}));

    // With two buttons each step lands on the other one: RIGHT goes from 0 to 1, and DOWN from 1
    // wraps back to 0.
    dialog->setCurrent(0);
    dialog->navigate(Navigable::RIGHT);
    EXPECT_EQ(dialog->getCurrent(), 1);
    dialog->navigate(Navigable::DOWN);
    EXPECT_EQ(dialog->getCurrent(), 0);
}

// The menus' check box: its box covers it, both pictures from the common
// menu textures.
TEST_F(MenuWidgetTest, TheMenuCheckBoxSitsAtItsPlaceOnTheParent)
{
    // The parent is as high as the display, so the expected 64, 820 and -1120 are plain unscaled
    // units.
    quarn::gui::WindowRefPtr parent = window(0, 0, 1536, 1536);
    quarn::gui::CheckBoxRefPtr box = createMenuCheckBox("invert", parent.get());
    EXPECT_EQ(box->getParent(), parent.get());
    EXPECT_FLOAT_EQ(box->boxWidth, 64.0f);
    EXPECT_FLOAT_EQ(box->getTranslation().x, 820.0f);
    EXPECT_FLOAT_EQ(box->getTranslation().y, -1120.0f);
    // The name passed to the factory ends up in the window model.
    EXPECT_EQ(box->getWindowModel()->getName(), "invert");
}

} // namespace
} // namespace quarn::pebblewick::test
