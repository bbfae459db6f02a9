// The GUI's hot paths against anchors measured in the same run:
// - box-sizer layout of three levels of windows, 1,000 against 10,000
//   (linear when the ratio stays near 10);
// - an enter event climbing ten windows, each scheduling a call action with
//   its event, against scheduling the ten actions directly, each given a
//   ready event as its argument;
// - rebuilding a 10k-character text clipped to 20 lines against building
//   those 20 lines alone;
// - a mouse move picking among 1,000 and 10,000 windows against 10 (the
//   goal is under 100 µs at 1,000);
// - a console's log-line refresh after a million logged lines against after
//   ten (the goal is equal times);
// - a key typed at the end of a 10k-character multi-line text edit (and
//   taken back with Backspace, so the text keeps its size) against the same
//   in a 100-character one (the goal is at most 20 times for 100 times the
//   text);
// - a scrolled window's layout over a client of 1,000 rows against 100 rows
//   (linear when the ratio stays near 10).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/framework/console.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/input/inputmanager.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/logic/callaction.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/boxsizer.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/modules/gui/view/scrolledwindow.h"
#include "quarn/modules/gui/view/textedit.h"
#include "quarn/modules/gui/view/window.h"
#include "tests/support/bufferdisplay.h"

namespace {

using namespace quarn::gui;

// Plain memory buffers, so that visuals really build.
using BufferDisplay = quarn::test::BufferDisplay<>;

void installDisplay()
{
    static const bool done = [] {
        quarn::graphics::Display::setInstance(new BufferDisplay);
        return true;
    }();
    (void)done;
}

quarn::core::RefPtr<Window> window(const std::string& name, float width, float height)
{
    quarn::core::RefPtr<Window> w = new Window;
    w->setWindowModel(WindowModel::create(name, u"", width, height, 0, 0));
    return w;
}

// A root with `first` children, each with `second`, each with `third`, every
// window with a box sizer sharing the room out by equal weights.
quarn::core::RefPtr<Window> tree(int first, int second, int third)
{
    const int counts[3] = {first, second, third};
    quarn::core::RefPtr<Window> root = window("root", 1000, 1000);
    std::vector<Window*> level = {root.get()};
    for (int depth = 0; depth < 3; ++depth) {
        std::vector<Window*> next;
        for (Window* parent : level) {
            BoxSizerRefPtr sizer = new BoxSizer(depth % 2 ? BoxSizer::HORIZONTAL : BoxSizer::VERTICAL);
            for (int i = 0; i < counts[depth]; ++i) {
                quarn::core::RefPtr<Window> child = window("c", 10, 10);
                parent->addChild(child.get());
                sizer->addProportion(1);
                next.push_back(child.get());
            }
            parent->setSizer(sizer.get());
        }
        level = next;
    }
    return root;
}

void layout(benchmark::State& state, int third)
{
    installDisplay();
    quarn::core::RefPtr<Window> root = tree(10, 10, third);
    float height = 1000;
    for (auto _ : state) {
        height = height == 1000 ? 1001 : 1000;
        root->setSize(1000, height);
    }
    state.SetItemsProcessed(state.iterations() * (110 + 100 * third));
}

void BM_AnchorLayout1000(benchmark::State& state) { layout(state, 10); }
void BM_Layout10000(benchmark::State& state) { layout(state, 100); }

constexpr int LEVELS = 10;

struct Chain
{
    std::vector<quarn::core::RefPtr<Window>> windows;
    std::vector<quarn::logic::CallAction*> actions;
};

// Ten nested windows, each with a call action bound to "enterwindow".
Chain chain()
{
    Chain c;
    for (int i = 0; i < LEVELS; ++i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'w');
        c.windows.push_back(window(name, 10, 10));
        if (i)
            c.windows[std::size_t(i) - 1]->addChild(c.windows.back().get());
        quarn::logic::CallAction* action = new quarn::logic::CallAction;
        action->setMethodName("none");
        c.windows.back()->bind(mouseevents::ENTER_WINDOW, action);
        c.actions.push_back(action);
    }
    return c;
}

void BM_AnchorScheduleTenActions(benchmark::State& state)
{
    installDisplay();
    Chain c = chain();
    std::vector<MouseEvent> events(LEVELS);
    for (int i = 0; i < LEVELS; ++i) {
        events[std::size_t(i)].setWidgetPath(c.windows[std::size_t(i)]->getWidgetPath());
        events[std::size_t(i)].setWindow(c.windows[std::size_t(i)].get());
    }
    quarn::logic::ActionQueue& queue = quarn::logic::ActionQueue::instance();
    for (auto _ : state) {
        for (int i = 0; i < LEVELS; ++i) {
            quarn::logic::CallAction* action = c.actions[std::size_t(i)];
            action->clearArguments();
            action->addArgument(quarn::reflect::Value(events[std::size_t(i)]));
            action->execute();
        }
        queue.process();
    }
}

void BM_FireEnterTenLevels(benchmark::State& state)
{
    installDisplay();
    Chain c = chain();
    quarn::logic::ActionQueue& queue = quarn::logic::ActionQueue::instance();
    for (auto _ : state) {
        c.windows.back()->fireEnterWindow();
        queue.process();
    }
}

// 500 lines of 19 letters, or the 20 lines from line 240 on.
quarn::core::RefPtr<GuiText> text(bool all)
{
    std::u16string lines;
    for (int line = 0; line < (all ? 500 : 20); ++line)
        lines += std::u16string(19, char16_t(u'a' + line % 26)) + u"\n";
    quarn::core::RefPtr<GuiText> t = new GuiText;
    t->setFont(quarn::graphics::Font::courierFont());
    t->setText(lines);
    if (all) {
        const float l = float(quarn::graphics::Font::courierFont()->getSize());
        t->setClippingHeight(20 * l - 2 * l);
        t->setClippingPositionY(240 * l);
    }
    t->updateMeshIfDirty();
    return t;
}

void rebuild(benchmark::State& state, bool all)
{
    installDisplay();
    quarn::core::RefPtr<GuiText> t = text(all);
    for (auto _ : state) {
        t->raiseFlag(quarn::objects::Visual::FLAG_MESH_DIRTY);
        t->updateMeshIfDirty();
    }
    state.counters["glyphs"] = double(t->builtGlyphCount());
}

void BM_AnchorTwentyLines(benchmark::State& state) { rebuild(state, false); }
void BM_ClippedTenThousand(benchmark::State& state) { rebuild(state, true); }

// A grid of 32 × 20 pixel windows on an 800 × 600 screen, the mouse moved
// back and forth between two of them so every move changes the hover.
void mouseMove(benchmark::State& state, int count)
{
    installDisplay();
    quarn::objects::NodeRefPtr scene = new quarn::objects::Node;
    std::vector<quarn::core::RefPtr<Window>> windows;
    for (int i = 0; i < count; ++i) {
        quarn::core::RefPtr<Window> w = window("w" + std::to_string(i), 30, 18);
        w->setTranslationXYZ(float(i % 25) * 32.0f, -float((i / 25) % 30) * 20.0f, float(i / 750));
        scene->addChild(w.get());
        windows.push_back(w);
    }
    GuiManager& manager = GuiManager::getInstance();
    manager.createGuiCamera(800, 600);
    manager.setGuiScene(scene.get());
    bool flip = false;
    for (auto _ : state) {
        manager.handleMouseMove(flip ? 5 : 37, 5, 800, 600);
        flip = !flip;
    }
    manager.clearLastIntersectedWindow();
    manager.setGuiScene(nullptr);
    manager.setGuiCamera(nullptr);
}

void BM_AnchorMouseMove10(benchmark::State& state) { mouseMove(state, 10); }
void BM_MouseMove1000(benchmark::State& state) { mouseMove(state, 1000); }
void BM_MouseMove10000(benchmark::State& state) { mouseMove(state, 10000); }

// Showing the console refreshes its log lines from the log.
void consoleRefresh(benchmark::State& state, int logged)
{
    installDisplay();
    quarn::framework::ConsoleRefPtr console = new quarn::framework::Console;
    console->setMaxLogLines(std::size_t(logged));
    for (int i = 0; i < logged; ++i)
        console->appendLog("logged line " + std::to_string(i) + "\n");
    quarn::input::InputManager::getOrCreateInstance();
    for (auto _ : state) {
        console->setInputEnabled(true);
        console->setInputEnabled(false);
    }
}

void BM_AnchorConsoleRefresh10(benchmark::State& state) { consoleRefresh(state, 10); }
void BM_ConsoleRefreshMillion(benchmark::State& state) { consoleRefresh(state, 1000000); }

// Lines of 50 characters; the cursor at the end, the field focused.
void typeAtEnd(benchmark::State& state, int characters)
{
    installDisplay();
    std::u16string text;
    for (int i = 0; i < characters; ++i)
        text.push_back(i % 51 == 50 ? u'\n' : char16_t(u'a' + i % 26));
    TextEditRefPtr edit = new TextEdit;
    edit->setWindowModel(WindowModel::create("edit", text, 400, 300, 0, 0));
    edit->setCursorIndex(std::int32_t(text.size()));
    GuiManager& manager = GuiManager::getInstance();
    manager.setFocusWindow(edit.get());
    for (auto _ : state) {
        manager.keyDown('x');
        edit->getGuiText()->updateMeshIfDirty();
        manager.keyDown(TextEdit::KEY_BACKSPACE);
        edit->getGuiText()->updateMeshIfDirty();
    }
    manager.setFocusWindow(nullptr);
}

void BM_AnchorTypeInto100(benchmark::State& state) { typeAtEnd(state, 100); }
void BM_TypeInto10k(benchmark::State& state) { typeAtEnd(state, 10000); }

// Rows of 180 × 20 under the client of a 200 × 300 scrolled window, the
// client scrolled halfway.
void scrolledLayout(benchmark::State& state, int rows)
{
    installDisplay();
    ScrolledWindowRefPtr scrolled = new ScrolledWindow;
    scrolled->setWindowModel(WindowModel::create("scrolled", u"", 200, 300, 0, 0));
    Window* client = scrolled->getClientWindow();
    for (int i = 0; i < rows; ++i) {
        quarn::core::RefPtr<Window> row = window("row", 180, 20);
        row->setTranslationXYZ(0, -20.0f * float(i), 1);
        client->addChild(row.get());
    }
    client->setSize(180, 20.0f * float(rows));
    scrolled->layout();
    ScrollEvent halfway;
    halfway.setPosition(0.5f);
    scrolled->verticalScrollingHandler(halfway);
    for (auto _ : state)
        scrolled->layout();
}

void BM_AnchorScrolledLayout100(benchmark::State& state) { scrolledLayout(state, 100); }
void BM_ScrolledLayout1000(benchmark::State& state) { scrolledLayout(state, 1000); }

BENCHMARK(BM_AnchorLayout1000);
BENCHMARK(BM_Layout10000);
BENCHMARK(BM_AnchorScheduleTenActions);
BENCHMARK(BM_FireEnterTenLevels);
BENCHMARK(BM_AnchorTwentyLines);
BENCHMARK(BM_ClippedTenThousand);
BENCHMARK(BM_AnchorMouseMove10);
BENCHMARK(BM_MouseMove1000);
BENCHMARK(BM_MouseMove10000);
BENCHMARK(BM_AnchorConsoleRefresh10);
BENCHMARK(BM_ConsoleRefreshMillion);
BENCHMARK(BM_AnchorTypeInto100);
BENCHMARK(BM_TypeInto10k);
BENCHMARK(BM_AnchorScrolledLayout100);
BENCHMARK(BM_ScrolledLayout1000);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    quarnbench::RatioReporter reporter({{"BM_Layout10000", "BM_AnchorLayout1000"},
                                        {"BM_FireEnterTenLevels", "BM_AnchorScheduleTenActions"},
                                        {"BM_ClippedTenThousand", "BM_AnchorTwentyLines"},
                                        {"BM_MouseMove1000", "BM_AnchorMouseMove10"},
                                        {"BM_MouseMove10000", "BM_AnchorMouseMove10"},
                                        {"BM_ConsoleRefreshMillion", "BM_AnchorConsoleRefresh10"},
                                        {"BM_TypeInto10k", "BM_AnchorTypeInto100"},
                                        {"BM_ScrolledLayout1000", "BM_AnchorScrolledLayout100"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
