/*
 * Checks how windows take part in the gui: which event types they accept, how handlers are bound,
 * how input climbs the window tree, and how enabling, sizing and clipping behave. Firing an input
 * runs the hooks at once, from the window towards the root, but the bound handlers wait in a queue
 * until the test runs it. Tests that care about this difference therefore look at the log and the
 * queue length before calling runQueue. HierarchyTest supplies the tree r, a, w for them, with a
 * hook log and a recorder shared by its three windows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/view/boxsizer.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/checkbox.h"
#include "quarn/modules/gui/view/dragablewindow.h"
#include "quarn/modules/gui/view/hyperlinktext.h"
#include "quarn/modules/gui/view/slider.h"
#include "quarn/modules/gui/view/window.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using quarn::core::Identifier;
using test::GuiTest;
using test::makeWindow;
using test::Recorder;

using WindowTest = GuiTest;

// The types a plain window supports, in the order it reports them. Whole lists are compared, so a
// type moved to another place fails the test as much as a missing one, and the spelling has to
// match exactly.
const std::vector<std::string> WINDOW_TYPES = {"enterwindow", "leavewindow", "leftdown", "leftup", "leftdclick",
    "middledown", "middleup", "middeldclick", "rightdown", "rightup", "rightdclick", "mousewheel", "evtclose"};

// Decodes the identifiers to text, so that a failing comparison prints readable names.
std::vector<std::string> names(const Window& window)
{
    std::vector<std::string> list;
    for (const Identifier& type : window.getSupportedEventTypes())
        list.push_back(type.decode());
    return list;
}

TEST_F(WindowTest, EachClassSupportsItsEventTypesInOrder)
{
    struct Case
    {
        const char* what;
        quarn::core::RefPtr<Window> window;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {"Window", new Window, {}},
        {"Button", new Button, {"evtbutton"}},
        {"CheckBox", new CheckBox, {"evtcheckbox"}},
        {"Slider", new Slider, {"evtslider"}},
        {"DragableWindow", new DragableWindow, {"startdrag", "stopdrag"}},
        {"HyperlinkText", new HyperlinkText, {"evthyperlink"}},
    };
    for (const Case& c : cases) {
        // A derived class must list the base types first and its own after them: Button reports 13
        // + 1 = 14 names, DragableWindow 13 + 2 = 15.
        std::vector<std::string> expected = WINDOW_TYPES;
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(names(*c.window), expected) << c.what;
    }
}

TEST_F(WindowTest, BindRefusesUnsupportedTypesByName)
{
    struct Case
    {
        const char* type;
        bool onButton;
        bool accepted;
    };
    // The same name can be refused by one class and accepted by another: "evtbutton" fails on a
    // plain window and works on a button, while "evtslider" fails on the button too.
    const Case cases[] = {
        {"motion", false, false}, {"evtendsessio", false, false}, {"evtbutton", false, false},
        {"evtbutton", true, true}, {"leftdown", false, true}, {"evtclose", true, true}, {"evtslider", true, false},
    };
    for (const Case& c : cases) {
        quarn::core::RefPtr<Window> window = c.onButton ? new Button : new Window;
        quarn::logic::ActionRefPtr handler = new quarn::logic::CallAction;
        try {
            window->bind(Identifier(c.type), handler.get());
            // Reached when bind did not throw, so a case that should be refused fails here instead
            // of passing unnoticed.
            EXPECT_TRUE(c.accepted) << c.type;
            EXPECT_EQ(window->handlerFor(Identifier(c.type)), handler.get()) << c.type;
        } catch (const quarn::core::Exception& e) {
            EXPECT_FALSE(c.accepted) << c.type;
            EXPECT_EQ(e.getMessage(), std::string("Event type \"") + c.type + "\" is not supported");
            // A refused bind must leave nothing behind: the lookup for that type still gives null.
            EXPECT_EQ(window->handlerFor(Identifier(c.type)), nullptr);
        }
    }
}

TEST_F(WindowTest, BindReplacesAndUnbindForgets)
{
    quarn::core::RefPtr<Window> window = new Window;
    quarn::logic::ActionRefPtr first = new quarn::logic::CallAction, second = new quarn::logic::CallAction;
    window->bind(mouseevents::LEFT_UP, first.get());
    window->bind(mouseevents::LEFT_UP, second.get());
    EXPECT_EQ(window->handlerFor(mouseevents::LEFT_UP), second.get());
    // Replacing a handler gives up the window's reference to it. The count of 1 is the local
    // variable first.
    EXPECT_EQ(first->getReferenceCount(), 1);
    // Nothing was bound for this type. Unbinding it has to pass without an exception and leave the
    // LEFT_UP handler alone.
    window->unbind(mouseevents::MOTION);
    window->unbind(mouseevents::LEFT_UP);
    EXPECT_EQ(window->handlerFor(mouseevents::LEFT_UP), nullptr);
}

TEST_F(WindowTest, WidgetPathsNameTheWindowsFromTheOutermost)
{
    quarn::objects::NodeRefPtr root = new quarn::objects::Node;
    auto menu = makeWindow("menu", 100, 100);
    auto ok = makeWindow("ok", 10, 10);
    quarn::objects::NodeRefPtr plain = new quarn::objects::Node;
    auto inner = makeWindow("inner", 10, 10);
    root->addChild(menu.get());
    menu->addChild(ok.get());
    // A plain node between two windows cuts the path: going up from inner, the parent is no
    // window, so the path starts afresh as "/inner" and does not become "/menu/ok/inner".
    // isDescendantOf stops at the same place.
    ok->addChild(plain.get());
    plain->addChild(inner.get());
    struct Case
    {
        Window* window;
        const char* path;
    };
    for (const Case& c : {Case{menu.get(), "/menu"}, Case{ok.get(), "/menu/ok"}, Case{inner.get(), "/inner"}})
        EXPECT_EQ(c.window->getWidgetPath(), c.path);
    EXPECT_EQ(ok->getName(), "ok");
    EXPECT_TRUE(ok->isDescendantOf(menu.get()));
    // A window does not count as its own descendant.
    EXPECT_FALSE(menu->isDescendantOf(menu.get()));
    EXPECT_FALSE(inner->isDescendantOf(menu.get()));
}

// Hooks are written down in the order they run.
class HookWindow : public Window
{
public:
    // Without a log the hooks stay silent, because write tests the pointer first.
    explicit HookWindow(std::vector<std::string>* log = nullptr) : m_log(log) {}
    void onMouseEnter() override { write("enter"); }
    void onMouseLeave() override { write("leave"); }
    void onMiddleDown() override { write("middle"); }
    void onRightUp() override { write("right"); }
    // True means the key is consumed, which ends its climb to the parents. The hook logs before it
    // decides, so the consuming window still appears in the log.
    bool onKey(std::int32_t key) override
    {
        write("key");
        return key == consumes;
    }
    void onEnabledChanged() override { write("enabled"); }

    // The key this window consumes. The initial -1 matches none of the keys the tests fire, so a
    // window lets them pass until a test sets this.
    std::int32_t consumes = -1;

private:
    void write(const std::string& what)
    {
        if (m_log)
            m_log->push_back(getName() + " " + what);
    }
    // Not owned. The vector has to outlive the window, whose hooks write to it.
    std::vector<std::string>* m_log;
};

class HierarchyTest : public GuiTest
{
protected:
    // Builds the chain r > a > w. The base set-up has to come first, since it prepares what
    // windows are built on. Just enter and leave get a recorder handler; the other inputs are
    // followed through the hook log alone.
    void SetUp() override
    {
        GuiTest::SetUp();
        r = makeWindow<HookWindow>("r", 50, 50, &log);
        a = makeWindow<HookWindow>("a", 50, 50, &log);
        w = makeWindow<HookWindow>("w", 50, 50, &log);
        r->addChild(a.get());
        a->addChild(w.get());
        for (Window* window : {r.get(), a.get(), w.get()}) {
            window->bind(mouseevents::ENTER_WINDOW, recorder->handler("onMouse"));
            window->bind(mouseevents::LEAVE_WINDOW, recorder->handler("onMouse"));
        }
        // Drops whatever the hooks wrote while the tree was put together, so each test starts from
        // an empty log.
        log.clear();
    }
    // Delivers what is queued, then lists the window path of each event received. Earlier events
    // stay in the recorder, so a test that calls this repeatedly has to clear received in between.
    std::vector<std::string> receivedPaths()
    {
        runQueue();
        std::vector<std::string> paths;
        for (const auto& r : recorder->received)
            paths.push_back(r.widgetPath);
        return paths;
    }

    // Declared before the windows on purpose: members are destroyed in reverse order, so the
    // windows that point to this log go first.
    std::vector<std::string> log;
    quarn::core::RefPtr<Recorder> recorder = new Recorder;
    quarn::core::RefPtr<HookWindow> r, a, w;
};

TEST_F(HierarchyTest, EnterClimbsToTheFirstDisabledWindow)
{
    struct Case
    {
        const char* what;
        Window* disabled;
        std::vector<std::string> hooks;
        std::vector<std::string> events;
    };
    // Hooks run upwards from w, whereas the queued handlers are delivered from the outermost
    // window down, hence the opposite order of the two lists. With a disabled, the climb ends
    // there and r gets nothing, although r itself is enabled.
    const Case cases[] = {
        {"all enabled", nullptr, {"w enter", "a enter", "r enter"}, {"/r", "/r/a", "/r/a/w"}},
        {"parent disabled", a.get(), {"w enter"}, {"/r/a/w"}},
        {"root disabled", r.get(), {"w enter", "a enter"}, {"/r/a", "/r/a/w"}},
        {"window disabled", w.get(), {}, {}},
    };
    for (const Case& c : cases) {
        // Sets the flags window by window, without the passing down that setEnabled does. That is
        // how w can stay enabled under a disabled a.
        for (Window* window : {r.get(), a.get(), w.get()})
            window->setDisabledFlags(window == c.disabled ? Window::DISABLED_SELF : 0);
        // Changing the flags may itself write to the log, so it is emptied after that step and
        // before the event.
        log.clear();
        recorder->received.clear();
        w->fireEnterWindow();
        // Counted before receivedPaths runs the queue. Afterwards the handlers would already have
        // been called.
        EXPECT_EQ(queued(), c.events.size()) << c.what << ": only scheduled";
        EXPECT_EQ(log, c.hooks) << c.what;
        EXPECT_EQ(receivedPaths(), c.events) << c.what;
    }
    log.clear();
    w->setDisabledFlags(0);
    w->fireLeaveWindow();
    EXPECT_EQ(log, (std::vector<std::string>{"w leave", "a leave", "r leave"}));
}

TEST_F(HierarchyTest, AnEventReachesItsHandlerAsACopyNamingTheWindow)
{
    w->fireEnterWindow();
    // The event is put into the call action's arguments when it is fired, so it can be examined
    // here before the queue has run.
    auto* action = dynamic_cast<quarn::logic::CallAction*>(w->handlerFor(mouseevents::ENTER_WINDOW));
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->getArguments().size(), 1u);
    const auto* event = action->getArguments()[0].getPointer<MouseEvent>();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getEventType(), Identifier("evtunknown"));
    EXPECT_EQ(event->getWidgetPath(), "/r/a/w");
    EXPECT_EQ(event->getWindow(), w.get());
    EXPECT_EQ(recorder->received.size(), 0u);
    runQueue();
    ASSERT_EQ(recorder->received.size(), 3u);
    // Delivery goes r, a, w, so index 2 is the window the event was fired on.
    EXPECT_EQ(recorder->received[2].window, w.get());
    EXPECT_EQ(recorder->received[2].kind, "mouse");
}

// A handler that is not a call action counts its runs.
class CountingAction : public quarn::logic::Action
{
public:
    void perform() override { ++runs; }
    int runs = 0;
};

TEST_F(HierarchyTest, APlainActionRunsWithoutTheEvent)
{
    quarn::core::RefPtr<CountingAction> action = new CountingAction;
    w->bind(windowevents::EVT_CLOSE, action.get());
    w->close();
    // Closing hides the window at once, while the bound action waits for the queue; the run count
    // is therefore 0 here and 1 after runQueue.
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(action->runs, 0);
    runQueue();
    EXPECT_EQ(action->runs, 1);
    w->show();
    EXPECT_FALSE(w->isHidden());
}

TEST_F(HierarchyTest, ButtonsAndKeysBubbleThroughEnabledWindows)
{
    w->fireMiddleDown();
    a->fireRightUp();
    EXPECT_EQ(log, (std::vector<std::string>{"w middle", "a middle", "r middle", "a right", "r right"}));
    log.clear();
    // With a consuming key 13, the key fired on w is seen by w and a, and r no longer hears of it.
    a->consumes = 13;
    w->fireKey(13);
    EXPECT_EQ(log, (std::vector<std::string>{"w key", "a key"}));
    log.clear();
    w->setEnabled(false);
    // setEnabled has just written "w enabled", which would spoil the check for an empty log below.
    log.clear();
    w->fireKey(13);
    w->fireMiddleDown();
    EXPECT_TRUE(log.empty());
}

TEST_F(HierarchyTest, DisablingPassesDownAndReenablingKeepsOwnFlags)
{
    // w is disabled on its own before its ancestor is, so that it ends up with both flags.
    // Enabling r takes back just DISABLED_BY_PARENT: a becomes enabled again, w keeps
    // DISABLED_SELF and stays disabled.
    w->setEnabled(false);
    log.clear();
    r->setEnabled(false);
    // The innermost window is told first and r last.
    EXPECT_EQ(log, (std::vector<std::string>{"w enabled", "a enabled", "r enabled"}));
    EXPECT_EQ(a->getDisabledFlags(), Window::DISABLED_BY_PARENT);
    EXPECT_EQ(w->getDisabledFlags(), Window::DISABLED_SELF | Window::DISABLED_BY_PARENT);
    EXPECT_EQ(a->getRectangle()->getBorderColor(), GuiManager::disabledColor());
    r->setEnabled(true);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(a->getRectangle()->getBorderColor(), GuiManager::defaultBorderColor());
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(w->getDisabledFlags(), Window::DISABLED_SELF);
}

TEST_F(WindowTest, SetSizeKeepsTheLimitsAndRunsTheSizer)
{
    auto window = makeWindow("w", 100, 100);
    window->getWindowModel()->setMaxSize(150, 150);
    struct Case
    {
        float width, height, expectedWidth, expectedHeight;
    };
    // The cases build on each other, as they resize one window. 200 exceeds the limit of 150, so
    // the width stays 120 from the case before while the height 90 is taken. -1 leaves the width
    // alone, and 150 is exactly at the limit and still allowed.
    for (const Case& c : {Case{120, 80, 120, 80}, Case{200, 90, 120, 90}, Case{-1, 150, 120, 150}}) {
        window->setSize(c.width, c.height);
        EXPECT_EQ(window->getWindowModel()->getWidth(), c.expectedWidth);
        EXPECT_EQ(window->getWindowModel()->getHeight(), c.expectedHeight);
        EXPECT_EQ(window->getRectangle()->getWidth(), c.expectedWidth);
        EXPECT_EQ(window->getRectangle()->getHeight(), c.expectedHeight);
    }
    auto child = makeWindow("c", 10, 10);
    window->addChild(child.get());
    BoxSizerRefPtr sizer = new BoxSizer;
    window->setSizer(sizer.get());
    EXPECT_EQ(sizer->getWindow(), window.get());
    window->setSize(60, 40);
    // Of 60 units the child gets 56, which leaves 2 at each side. Y points up, so starting 2 below
    // the top edge gives -2.
    EXPECT_EQ(child->getWindowModel()->getWidth(), 56.0f);
    EXPECT_EQ(child->getTranslation().y, -2.0f);
}

TEST_F(WindowTest, BuildUsesTheStyleAndTheDefaultsOnce)
{
    auto window = makeWindow("w", 30, 20, WindowRectangle::NO_BORDER);
    WindowRectangle* rectangle = window->getRectangle();
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(window->getVisual(), rectangle);
    EXPECT_EQ(rectangle->getStyle(), WindowRectangle::NO_BORDER);
    EXPECT_TRUE(rectangle->getFillShader()->getAlphaBlendState()->isEnabled());
    EXPECT_EQ(rectangle->getFillShader()->getDepthBufferState()->getFunction(),
              quarn::graphics::DepthBufferState::COMPARE_ALWAYS);
    // A second model must resize the existing rectangle and not build a new one, or pointers to it
    // and settings made on its shaders would be lost.
    window->setWindowModel(WindowModel::create("again", u"", 40, 10, 0, 0));
    EXPECT_EQ(window->getRectangle(), rectangle);
    EXPECT_EQ(rectangle->getWidth(), 40.0f);
    EXPECT_EQ(window->getName(), "again");
}

// A window that never got a model ignores the calls that need one.
TEST_F(WindowTest, WithoutModelBuildSizeAndTextureDoNothing)
{
    quarn::core::RefPtr<Window> window = new Window;
    window->build();
    window->setSize(20, 20);
    window->setTexture(nullptr);
    EXPECT_EQ(window->getTexture(), nullptr);
    EXPECT_EQ(window->getRectangle(), nullptr);
    // Unlike the calls above, which are quietly ignored without a model, handing in a null model
    // is an error.
    EXPECT_THROW(window->setWindowModel(nullptr), quarn::core::Exception);
}

TEST_F(WindowTest, ClipToParentShowsWindowsWithACornerInsideTheBorder)
{
    auto parent = makeWindow("p", 100, 80);
    struct Case
    {
        float x, y, width, height;
        bool shown;
    };
    // The inner box: 1 ≤ x ≤ 98 and 1 ≤ down ≤ 78.
    const Case cases[] = {
        {10, -10, 20, 20, true},    // inside
        {-50, -10, 30, 20, false},  // left of it
        {-29, -10, 30, 20, true},   // right edge exactly on x = 1
        {98, -10, 30, 20, true},    // left edge exactly on x = 98
        {99, -10, 30, 20, false},   // just right of it
        {10, -79, 20, 20, false},   // below it
        {10, 19, 20, 20, true},     // bottom edge exactly on down = 1
        {-10, 10, 200, 200, false}, // covers it with no corner inside
    };
    for (const Case& c : cases) {
        auto window = makeWindow("w", c.width, c.height);
        auto child = makeWindow("c", 5, 5);
        window->addChild(child.get());
        parent->addChild(window.get());
        // Y points up and the box is measured downwards, so the top edge lies at -y and the bottom
        // edge at -y + height. For y = 19 and height 20 that is -19 and 1, which just touches the
        // box.
        window->setTranslationXYZ(c.x, c.y, 1);
        // The child starts in the opposite state, so the check below proves that clipToParent
        // changed it.
        child->setHidden(!c.shown);
        window->clipToParent();
        EXPECT_EQ(!window->isHidden(), c.shown) << c.x << "," << c.y;
        EXPECT_EQ(!child->isHidden(), c.shown) << c.x << "," << c.y;
        const auto* cull = window->getRectangle()->getFillShader()->getCullState();
        // Shown windows have all four clip planes on. The window is new in each round, so no
        // planes are left over from an earlier case.
        EXPECT_EQ(cull && cull->getClipPlaneMask() == 0xFu, c.shown);
        if (c.shown) {
            // The inner box expressed in the window's own coordinates. A window at (10, -10) gets
            // left 1 - 10 = -9, top 1 - 10 = -9, right 98 - 10 = 88 and bottom 78 - 10 = 68.
            EXPECT_EQ(window->getClipRectangle(), (ClipRectangle{1 - c.x, 1 + c.y, 98 - c.x, 78 + c.y}));
            EXPECT_EQ(child->getClipRectangle().left, 1 - c.x);
        }
        parent->removeChild(window.get());
    }
}

TEST_F(WindowTest, FactoriesBuildWindowsAndButtons)
{
    quarn::core::RefPtr<Window> window = Window::createWindow("w", "Caf\xe9", 30, 40, 5, 6);
    // The factory must hand over its window without keeping a reference: the count of 1 is the
    // local pointer.
    EXPECT_EQ(window->getReferenceCount(), 1);
    // The byte e9 is read as Latin-1 and becomes the single character U+00E9.
    EXPECT_EQ(window->getWindowModel()->getLabel(), u"Caf\u00e9");
    EXPECT_EQ(window->getWindowModel()->getX(), 5.0f);
    EXPECT_EQ(window->getRectangle()->getHeight(), 40.0f);
    quarn::core::RefPtr<Window> styled = Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "s", "", 30, 40);
    EXPECT_EQ(styled->getRectangle()->getStyle(), WindowRectangle::NO_BORDER);
    quarn::core::RefPtr<Button> button = Window::createButton("b", "OK", 60, 20, 0, 0);
    EXPECT_EQ(button->getReferenceCount(), 1);
    EXPECT_EQ(button->getLabel()->getText(), u"OK");
}

TEST_F(WindowTest, ADestroyedWindowLeavesTheManager)
{
    GuiManager& manager = GuiManager::getInstance();
    {
        // The inner block ends this window's life. The manager must not keep it alive by a
        // reference of its own, and has to forget both pointers when the window goes.
        auto window = makeWindow("w", 10, 10);
        manager.setLastIntersectedWindow(window.get());
        manager.setFocusWindow(window.get());
        EXPECT_EQ(manager.getLastIntersectedWindow(), window.get());
    }
    EXPECT_EQ(manager.getLastIntersectedWindow(), nullptr);
    EXPECT_EQ(manager.getFocusWindow(), nullptr);
}

} // namespace
} // namespace quarn::gui
