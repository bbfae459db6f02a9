/*
 * Checks the layout, dragging, resizing and closing of a framed window, and how a modal window
 * takes and returns the focus. Mouse and key input goes straight into the GuiManager singleton: a
 * test first names the window under the pointer, then sends button, drag or key calls, and reads
 * the result from translations, window models or the enabled state. Children lie below their
 * parent at negative y, so dragging down lowers y. The fixtures start from a 200 by 150 frame or
 * from windows that log focus changes.
 */
#include <gtest/gtest.h>

#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/view/frame.h"
#include "quarn/modules/gui/view/modalwindow.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using quarn::math::Vector;
using test::GuiTest;
using test::makeWindow;

class FrameTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        frame = new Frame;
        frame->setWindowModel(WindowModel::create("frame", u"Title", 200, 150, 0, 0));
    }
    // Compares floats exactly, which holds because the tests expect whole numbers; the window's
    // name in the message tells which part is misplaced.
    static void expectAt(const Window* window, float x, float y, float z)
    {
        EXPECT_EQ(window->getTranslation().x, x) << window->getName();
        EXPECT_EQ(window->getTranslation().y, y) << window->getName();
        EXPECT_EQ(window->getTranslation().z, z) << window->getName();
    }
    static void expectSize(const Window* window, float width, float height)
    {
        EXPECT_EQ(window->getWindowModel()->getWidth(), width) << window->getName();
        EXPECT_EQ(window->getWindowModel()->getHeight(), height) << window->getName();
    }
    // The target must be set before leftDown, since no pointer position is looked up here: the
    // vector passed is just a default one. The queue runs last so that whatever the click posted
    // is handled before the caller checks.
    void click(Window* window)
    {
        GuiManager& manager = GuiManager::getInstance();
        manager.setLastIntersectedWindow(window);
        manager.leftDown(Vector());
        manager.leftUp();
        manager.setLastIntersectedWindow(nullptr);
        runQueue();
    }

    FrameRefPtr frame;
};

TEST_F(FrameTest, BuildMakesThePartsOnce)
{
    // Neighbouring parts overlap by one unit: the title bar is 22 high but the client starts at
    // 21, and the client ends at 21 + 110 = 131 while the status bar starts at 130.
    EXPECT_EQ(frame->getRectangle()->getHeight(), 22.0f);
    EXPECT_EQ(frame->getRectangle()->getWidth(), 200.0f);
    expectAt(frame->getCloseBox(), 180, -2, 1);
    expectSize(frame->getCloseBox(), 18, 18);
    EXPECT_EQ(frame->getCloseBox()->getWidgetPath(), "/frame/CloseBox");
    expectAt(frame->getClientWindow(), 0, -21, 0);
    expectSize(frame->getClientWindow(), 200, 110);
    expectAt(frame->getStatusBar(), 0, -130, 0);
    expectSize(frame->getStatusBar(), 183, 18);
    expectAt(frame->getResizeGrip(), 182, -130, 0);
    EXPECT_EQ(frame->getResizeGrip()->getName(), "Sizer");
    // Counted before building again. SetUp never calls build() itself, yet the parts are there
    // already, so both the explicit build and a fresh model of the same size must leave the count
    // alone.
    const std::size_t parts = frame->getChildren().size();
    EXPECT_EQ(parts, 5u);
    frame->build();
    frame->setWindowModel(WindowModel::create("frame", u"Title", 200, 150, 0, 0));
    EXPECT_EQ(frame->getChildren().size(), parts) << "a second build adds no parts";
}

TEST_F(FrameTest, TheTitleBarDragsTheFrameWhileEnabled)
{
    frame->setTranslationXYZ(50, -40, 0);
    GuiManager& manager = GuiManager::getInstance();
    manager.setLastIntersectedWindow(frame.get());
    // The frame moves by the pointer's travel, not to the pointer: (60, -45) to (70, -55) is +10,
    // -10, which takes it from (50, -40) to (60, -50).
    manager.leftDown(Vector(60, -45, 0));
    manager.dragTo(Vector(70, -55, 0));
    expectAt(frame.get(), 60, -50, 0);
    manager.leftUp();
    frame->setEnabled(false);
    // The frame is still the window under the pointer, so being disabled is what keeps the same
    // gesture from moving it.
    manager.leftDown(Vector(60, -45, 0));
    manager.dragTo(Vector(90, -90, 0));
    expectAt(frame.get(), 60, -50, 0);
}

TEST_F(FrameTest, TheGripResizesAndThePartsFollow)
{
    GuiManager& manager = GuiManager::getInstance();
    manager.setLastIntersectedWindow(frame->getResizeGrip());
    // Moving the grip by +30, -20 makes the frame 30 wider and 20 higher. The parts keep their
    // distances to the edges, such as the close box at 230 - 20 = 210 and the client height at 170
    // - 40 = 130.
    manager.leftDown(Vector(182, -130, 0));
    manager.dragTo(Vector(212, -150, 0));
    expectSize(frame.get(), 230, 170);
    expectAt(frame->getCloseBox(), 210, -2, 1);
    expectSize(frame->getClientWindow(), 230, 130);
    expectAt(frame->getResizeGrip(), 212, -150, 0);
    expectAt(frame->getStatusBar(), 0, -150, 0);
    expectSize(frame->getStatusBar(), 213, 18);
    // The far drag would exceed 240 by 180 both ways. The size then stays at the last accepted 230
    // by 170; it is not stretched to the limit.
    frame->getWindowModel()->setMaxSize(240, 180);
    manager.dragTo(Vector(400, -400, 0));
    expectSize(frame.get(), 230, 170);
}

TEST_F(FrameTest, TheCloseBoxTogglesTheClientArea)
{
    Window* client = frame->getClientWindow();
    click(frame->getCloseBox());
    EXPECT_FALSE(client->isEnabled());
    click(frame->getCloseBox());
    EXPECT_TRUE(client->isEnabled());
    frame->setEnabled(false);
    // Called directly, as opposed to through a click. After two toggles the client still reports
    // disabled, because its parent is.
    frame->closeButtonHandler(CommandEvent());
    frame->closeButtonHandler(CommandEvent());
    EXPECT_FALSE(client->isEnabled()) << "disabled through its parent";
}

class ModalTest : public GuiTest
{
protected:
    // Writes down focus changes.
    class FocusWindow : public ModalWindow
    {
    public:
        void onFocus(bool focused) override { focusLog.push_back(getName() + (focused ? " in" : " out")); }
        std::vector<std::string> focusLog;
    };
};

TEST_F(ModalTest, EscClosesAndHandsTheFocusToTheParent)
{
    auto parent = makeWindow<FocusWindow>("parent", 100, 100);
    auto modal = makeWindow<FocusWindow>("modal", 50, 50);
    auto other = makeWindow("other", 10, 10);
    parent->addChild(modal.get());
    // Starts hidden so that show() is what makes it modal; the log checked at the end has no entry
    // from this call.
    modal->hide(true, true);
    GuiManager& manager = GuiManager::getInstance();
    manager.setFocusWindow(parent.get());
    manager.setLastIntersectedWindow(other.get());
    modal->show();
    EXPECT_FALSE(modal->isHidden());
    EXPECT_EQ(manager.getModalWindow(), modal.get());
    EXPECT_EQ(manager.getFocusWindow(), modal.get());
    EXPECT_EQ(manager.getLastIntersectedWindow(), nullptr);
    // While a modal window is up, naming a window outside it as the one under the pointer is
    // refused and leaves null.
    manager.setLastIntersectedWindow(other.get());
    EXPECT_EQ(manager.getLastIntersectedWindow(), nullptr) << "only the modal window is reachable";
    manager.keyDown('a');
    EXPECT_EQ(manager.getModalWindow(), modal.get());
    manager.keyDown(ModalWindow::KEY_ESCAPE);
    EXPECT_TRUE(modal->isHidden());
    EXPECT_EQ(manager.getModalWindow(), nullptr);
    EXPECT_EQ(manager.getFocusWindow(), parent.get());
    EXPECT_EQ(parent->focusLog, (std::vector<std::string>{"parent in", "parent out", "parent in"}));
    EXPECT_EQ(modal->focusLog, (std::vector<std::string>{"modal in", "modal out"}));
}

} // namespace
} // namespace quarn::gui
