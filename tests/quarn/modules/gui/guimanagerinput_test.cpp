/*
 * Drives the GUI manager by pixel positions and button states and compares what two windows hear,
 * in order, as one string. A move goes through the GUI camera into the scene, the window hit
 * becomes the hovered one, and later button changes go to it. Both LoggingWindows append to the
 * fixture's log, so the order of notifications across windows is checked too; tests clear it to
 * drop the setup steps. The manager is a singleton, so the fixture hands back its buttons, scene,
 * camera and cursor after each test. The last tests cover switching between controller and
 * handler, and the font fallback.
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/input/inputmanager.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/input/guiinputcontroller.h"
#include "quarn/modules/gui/input/guiinputhandler.h"
#include "quarn/modules/gui/view/window.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using quarn::math::Vector;
using test::makeWindow;

// Writes every notification the manager gives it into a shared log.
class LoggingWindow : public Window
{
public:
    // The window keeps the address of the log and does not own it, so the string has to outlive
    // the window.
    explicit LoggingWindow(std::string* log) : m_log(log) {}
    void onMouseEnter() override { note("enter"); }
    void onMouseLeave() override { note("leave"); }
    void onLeftDown() override { note("down"); }
    void onLeftUp() override { note("up"); }
    void onRightDown() override { note("rdown"); }
    void onMiddleDown() override { note("mdown"); }
    void onMouseMove(float x, float y) override
    {
        lastMove = Vector(x, y, 0);
        ++moves;
    }
    Vector lastMove;
    int moves = 0;

private:
    void note(const char* what) { *m_log += getName() + ":" + what + " "; }
    std::string* m_log;
};

// An 800 × 600 pixel GUI with windows A at pixels (100..150, 100..130) and
// B at (300..350, 100..130), both on the scene root.
class GuiManagerInputTest : public test::GuiTest
{
protected:
    void SetUp() override
    {
        // The display must be installed before the windows are made, as their visuals take their
        // buffers from it.
        GuiTest::SetUp();
        scene = new quarn::objects::Node;
        a = makeWindow<LoggingWindow>("A", 50, 30, &log);
        b = makeWindow<LoggingWindow>("B", 50, 30, &log);
        // Scene y grows upwards while pixel rows grow downwards, hence the minus: the top edge at
        // y -100 is row 100, and the height of 30 ends at row 130.
        a->setTranslationXYZ(100, -100, 0);
        b->setTranslationXYZ(300, -100, 0);
        scene->addChild(a.get());
        scene->addChild(b.get());
        manager().createGuiCamera(800, 600);
        manager().setGuiScene(scene.get());
    }
    void TearDown() override
    {
        GuiManager& m = manager();
        // A button left down would still count as down in the next test, whose first press would
        // then be no change and log nothing.
        m.setLeftMouseButton(false);
        m.setMiddleMouseButton(false);
        m.setRightMouseButton(false);
        m.setGuiScene(nullptr);
        m.setGuiCamera(nullptr);
        m.setCursor(nullptr);
        GuiTest::TearDown();
    }

public:
    // Public because the case functions in LeftButtonSequences reach these members through a
    // GuiManagerInputTest reference, which protected access does not allow from the derived test
    // classes.
    static GuiManager& manager() { return GuiManager::getInstance(); }
    void move(int x, int y) { manager().handleMouseMove(x, y, 800, 600); }

    // Declared before the scene and the windows, so it is destroyed after them and their pointers
    // to it stay valid.
    std::string log;
    quarn::objects::NodeRefPtr scene;
    quarn::core::RefPtr<LoggingWindow> a;
    quarn::core::RefPtr<LoggingWindow> b;
};

TEST_F(GuiManagerInputTest, TheCameraCoversThePixelsOfTheScreen)
{
    // The view is centred between the first and last pixel: (800 - 1) / 2 = 399.5 across and -(600
    // - 1) / 2 = -299.5 down.
    const Vector& t = manager().getGuiCamera()->getTranslation();
    EXPECT_FLOAT_EQ(t.x, 399.5f);
    EXPECT_FLOAT_EQ(t.y, -299.5f);
    EXPECT_FLOAT_EQ(t.z, 500.0f);
    EXPECT_TRUE(manager().getGuiCamera()->isParallel());
}

TEST_F(GuiManagerInputTest, MovesEnterAndLeaveWindows)
{
    struct Step
    {
        int x, y;
        const char* log;
        const char* hovered;
    };
    // The steps build on each other, since each starts with the hover the previous one left. A
    // move within the same window logs nothing, and going straight from A to B logs the leave
    // before the enter.
    const Step steps[] = {
        {110, 110, "A:enter ", "A"},
        {120, 115, "", "A"},
        {10, 10, "A:leave ", nullptr},
        {20, 10, "", nullptr},
        {110, 110, "A:enter ", "A"},
        {310, 110, "A:leave B:enter ", "B"},
    };
    for (const Step& step : steps) {
        log.clear();
        move(step.x, step.y);
        EXPECT_EQ(log, step.log) << step.x << "," << step.y;
        Window* hovered = manager().getLastIntersectedWindow();
        EXPECT_EQ(hovered ? hovered->getName() : std::string(), step.hovered ? step.hovered : "")
            << step.x << "," << step.y;
    }
}

TEST_F(GuiManagerInputTest, TheHoveredWindowLearnsWhereTheMouseLiesOnIt)
{
    move(110, 112);
    EXPECT_EQ(a->moves, 1);
    // The ray passes through the pixel's corner, half a unit off its centre.
    EXPECT_NEAR(a->lastMove.x, 9.5f, 1e-3f);
    // Pixel (110, 112) maps to scene point (109.5, -111.5). Seen from A's corner at (100, -100),
    // that is 9.5 to the right and 11.5 down.
    EXPECT_NEAR(a->lastMove.y, -11.5f, 1e-3f);
    a->setEnabled(false);
    move(111, 112);
    EXPECT_EQ(a->moves, 1) << "disabled windows get no moves";
}

TEST_F(GuiManagerInputTest, AModalWindowKeepsTheHoverInside)
{
    // The first move finds no hover and leaves none, as A lies outside the modal window. Once B is
    // hovered, the same move over A keeps B instead of clearing it, so no leave is sent.
    manager().setModalWindow(b.get());
    move(110, 110);
    EXPECT_EQ(manager().getLastIntersectedWindow(), nullptr);
    EXPECT_EQ(log, "");
    move(310, 110);
    EXPECT_EQ(manager().getLastIntersectedWindow(), b.get());
    move(110, 110);
    EXPECT_EQ(manager().getLastIntersectedWindow(), b.get()) << "a hit outside the modal window changes nothing";
    manager().setModalWindow(nullptr);
}

// A menu that goes away with its dialog up and a button pressed leaves
// both behind; the next scene's windows must get the pointer all the same.
TEST_F(GuiManagerInputTest, WindowsOutsideANewSceneNeitherHoldTheModeNorThePointer)
{
    move(310, 110);
    manager().setLeftMouseButton(true);
    manager().setModalWindow(b.get());
    // The fixture's own reference keeps B alive after its removal, so B could still log if the
    // manager notified it.
    scene->removeChild(b.get());
    // Setting the same scene again is enough to make the manager check its windows: modal, hovered
    // and pressed window are all dropped, because B is no longer below the root.
    manager().setGuiScene(scene.get());
    EXPECT_EQ(manager().getModalWindow(), nullptr);
    EXPECT_EQ(manager().getLastIntersectedWindow(), nullptr);
    EXPECT_EQ(manager().getPressedWindow(), nullptr);
    log.clear();
    manager().setLeftMouseButton(false);
    move(110, 110);
    EXPECT_EQ(log, "A:enter ") << "the window left behind heard of the release";

    // Windows in the scene keep their state, however deep.
    quarn::core::RefPtr<LoggingWindow> inner = makeWindow<LoggingWindow>("Inner", 10, 10, &log);
    // Inner is a grandchild of the root, so a check of the root's direct children alone would
    // wrongly drop it as modal window.
    a->addChild(inner.get());
    manager().setModalWindow(inner.get());
    manager().setGuiScene(scene.get());
    EXPECT_EQ(manager().getModalWindow(), inner.get());
    EXPECT_EQ(manager().getLastIntersectedWindow(), a.get());
    manager().setModalWindow(nullptr);
}

TEST_F(GuiManagerInputTest, LeftButtonSequences)
{
    struct Case
    {
        const char* what;
        std::string (*run)(GuiManagerInputTest&);
        const char* log;
    };
    // The functions clear the log after their setup moves, so only the part under test is
    // compared. In the drag, A's first leave falls into the cleared part; the one expected here
    // comes from the release itself.
    const Case cases[] = {
        {"click",
         [](GuiManagerInputTest& t) {
             t.move(110, 110);
             t.log.clear();
             t.manager().setLeftMouseButton(true);
             t.manager().setLeftMouseButton(false);
             return t.log;
         },
         "A:down A:up "},
        {"double press",
         [](GuiManagerInputTest& t) {
             t.move(110, 110);
             t.log.clear();
             t.manager().setLeftMouseButton(true);
             t.manager().setLeftMouseButton(true);
             return t.log;
         },
         "A:down "},
        {"drag from A to B",
         [](GuiManagerInputTest& t) {
             t.move(110, 110);
             t.manager().setLeftMouseButton(true);
             t.move(310, 110);
             t.log.clear();
             t.manager().setLeftMouseButton(false);
             return t.log;
         },
         "A:up A:leave B:up "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(*this), c.log) << c.what;
        // Puts the button up and the mouse over empty space, so that the next case enters A
        // afresh. The double press ends with the button still down and needs this most.
        manager().setLeftMouseButton(false);
        move(10, 10);
    }
}

TEST_F(GuiManagerInputTest, RightAndMiddleButtonsPressNothing)
{
    move(110, 110);
    log.clear();
    manager().setRightMouseButton(true);
    // The second press without a release in between is no change of state, so the log holds a
    // single rdown.
    manager().setRightMouseButton(true);
    manager().setMiddleMouseButton(true);
    EXPECT_EQ(log, "A:rdown A:mdown ");
    EXPECT_EQ(manager().getPressedWindow(), nullptr);
}

TEST_F(GuiManagerInputTest, TheCursorFloatsBetweenCameraAndWindows)
{
    quarn::objects::NodeRefPtr cursor = new quarn::objects::Node;
    manager().setCursor(cursor.get());
    // The cursor lands on the same half-pixel offset as the mouse ray: 100 - 0.5 = 99.5 across and
    // -(200 - 0.5) = -199.5 down.
    manager().setMousePosition(100, 200);
    const Vector& t = cursor->getTranslation();
    EXPECT_NEAR(t.x, 99.5f, 1e-3f);
    EXPECT_NEAR(t.y, -199.5f, 1e-3f);
    EXPECT_NEAR(t.z, 248.5f, 1e-3f);
}

TEST_F(GuiManagerInputTest, NothingHappensWithoutCameraOrScene)
{
    manager().setGuiCamera(nullptr);
    move(110, 110);
    manager().setMousePosition(110, 110);
    EXPECT_EQ(manager().getLastIntersectedWindow(), nullptr);
    EXPECT_EQ(log, "");
}

TEST_F(GuiManagerInputTest, ActivationSwitchesBetweenTheRoutes)
{
    GuiManager& m = manager();
    ASSERT_FALSE(m.isActive());
    // The first argument switches the GUI on or off, and the result reports that state; the second
    // picks the raw event handler over the message controller. At most one route may listen, or
    // input would arrive twice, so choosing the handler has to disable the controller.
    EXPECT_TRUE(m.activate(true, false));
    ASSERT_NE(m.getInputController(), nullptr);
    GuiInputController* controller = m.getInputController();
    EXPECT_TRUE(controller->isEnabled());
    EXPECT_EQ(controller->getGuiManager(), &m);
    EXPECT_FALSE(m.activate(false, false));
    EXPECT_EQ(m.getInputController(), controller) << "switching off keeps the controller";
    EXPECT_FALSE(controller->isEnabled());
    EXPECT_TRUE(m.activate(true, true));
    ASSERT_NE(m.getInputHandler(), nullptr);
    EXPECT_FALSE(controller->isEnabled());
    EXPECT_TRUE(m.usesInputHandler());
    // Leaves the shared manager inactive, as the assertion at the start of this test expects to
    // find it.
    m.setActive(false);
    EXPECT_FALSE(m.isActive());
}

TEST(GuiManagerFontsTest, FontsFallBackToTheDefaultFontThenTheBuiltInOne)
{
    quarn::graphics::Font* courier = quarn::graphics::Font::courierFont();
    ASSERT_NE(courier, nullptr);
    EXPECT_EQ(GuiManager::defaultFont(), courier);
    EXPECT_EQ(GuiManager::propertyLabelFont(), courier);
    quarn::graphics::FontRefPtr font = test::fixtureFont();
    // The default font is static state, so it is cleared again below to keep it out of later
    // tests. The label font has none of its own here and follows the default.
    GuiManager::setDefaultFont(font.get());
    EXPECT_EQ(GuiManager::defaultFont(), font.get());
    EXPECT_EQ(GuiManager::propertyLabelFont(), font.get());
    // An empty pointer clears the font set.
    GuiManager::setDefaultFont(nullptr);
    EXPECT_EQ(GuiManager::defaultFont(), courier);
}

} // namespace
} // namespace quarn::gui
