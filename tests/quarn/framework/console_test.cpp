/*
 * Drives the console with key codes, viewport sizes and statistic values, then reads back its
 * prompt, log, scene nodes and input bindings. Tests on the fixture share a console wired to a
 * fake shell: a typed line goes from the console to that shell, and its result or exception
 * message comes back as log lines. Input manager, action queue, statistics and display are reached
 * through static accessors, so tests that touch them put them back or set them up themselves. The
 * later tests send values through filter chains into text, graph and bar visuals, and follow a
 * display's resize to the lines placed on it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/core/stats/statnotfoundexception.h"
#include "quarn/framework/console.h"
#include "quarn/framework/stattextupdater.h"
#include "quarn/graphics/display.h"
#include "quarn/input/inputmanager.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/math/frustum.h"
#include "quarn/math/ray.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/visitor.h"
#include "quarn/reflect/value.h"
#include "quarn/visuals/statbar.h"
#include "quarn/visuals/statgraph.h"
#include "tests/support/recordingdisplay.h"

namespace quarn::framework {
namespace {

// Answers "2+2" with 4, throws for "boom" and records the rest.
class EchoShell : public quarn::core::Shell
{
public:
    // The command is recorded before the throw, so "boom" still shows up in the list. For anything
    // but "2+2" the result stays as the caller passed it.
    void interpret(const std::string& command, quarn::reflect::Value* result) override
    {
        commands.push_back(command);
        if (command == "2+2")
            *result = quarn::reflect::Value(4);
        if (command == "boom")
            throw std::runtime_error("it broke");
    }
    std::vector<std::string> commands;
};

class ConsoleTest : public ::testing::Test
{
protected:
    // The fixed 800 by 600 viewport gives the placement tests known numbers to calculate with.
    void SetUp() override
    {
        console = new Console;
        shell = new EchoShell;
        console->setShell(shell.get());
        console->viewportChanged(800, 600);
    }
    // Hiding the console hands back the input bindings it swapped in. Running the queue then uses
    // up a hide that a test left pending, so it cannot fire during a later test in the same
    // process.
    void TearDown() override
    {
        console->setInputEnabled(false);
        quarn::logic::ActionQueue::instance().process();
    }
    // Going through unsigned char keeps characters above 127 from turning into negative key codes
    // where char is signed.
    void type(const std::string& text)
    {
        for (char c : text)
            console->processKey(static_cast<unsigned char>(c));
    }

    ConsoleRefPtr console;
    quarn::core::RefPtr<EchoShell> shell;
};

TEST_F(ConsoleTest, TypedCommandsRunAndEchoIntoTheLog)
{
    EXPECT_EQ(console->promptText(), u"> _");
    console->setInputEnabled(true);
    type("2+3");
    // Key 8 deletes the 3, turning "2+3" into "2+", and the next key completes "2+2".
    console->processKey(8);
    console->processKey('2');
    EXPECT_EQ(console->promptText(), u"> 2+2_");
    console->processKey(13);
    type("boom");
    console->processKey(13);
    EXPECT_EQ(shell->commands, (std::vector<std::string>{"2+2", "boom"}));
    // A command is echoed with its prompt ahead of its outcome. The exception from "boom" ends up
    // as a log line instead of leaving processKey.
    EXPECT_EQ(console->logLines(), (std::deque<std::string>{"> 2+2", "4", "> boom", "it broke"}));
    EXPECT_EQ(console->promptText(), u"> _");
    const std::vector<std::u16string> shown = console->shownLogLines();
    // The view has ten rows and fills from the bottom: four log lines take rows 6 to 9, and row 5
    // above them is blank.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[9], u"it broke");
    EXPECT_EQ(shown[6], u"> 2+2");
    EXPECT_EQ(shown[5], u"");
}

TEST_F(ConsoleTest, HistoryCyclesUpAndDown)
{
    for (const char* command : {"one", "two", "three"}) {
        type(command);
        console->processKey(13);
    }
    struct Step
    {
        std::int32_t key;
        const char16_t* prompt;
    };
    // Key 273 steps back through the history and wraps from the oldest entry to the newest. The
    // first 274 after that shows "three" once more, and the second wraps forward to "one". Keys 96
    // and 275 leave the prompt alone, although 96 is a printable ASCII code.
    const Step steps[] = {{273, u"> three_"}, {273, u"> two_"}, {273, u"> one_"}, {273, u"> three_"},
                          {274, u"> three_"}, {274, u"> one_"}, {96, u"> one_"},   {275, u"> one_"}};
    for (const Step& step : steps) {
        console->processKey(step.key);
        EXPECT_EQ(console->promptText(), step.prompt) << step.key;
    }
}

TEST_F(ConsoleTest, EscapeHidesWhenTheQueueRuns)
{
    console->setInputEnabled(true);
    // Both keys only queue the hiding, so the console still takes input until the queue is
    // processed. Each round has to enable it again because the round before hid it.
    for (std::int32_t key : {27, 282}) {
        console->setInputEnabled(true);
        console->processKey(key);
        EXPECT_TRUE(console->isInputEnabled()) << key;
        quarn::logic::ActionQueue::instance().process();
        EXPECT_FALSE(console->isInputEnabled()) << key;
    }
}

TEST_F(ConsoleTest, ShowingSwapsTheBindingsAndBack)
{
    quarn::input::InputManager& input = quarn::input::InputManager::getOrCreateInstance();
    quarn::core::RefPtr<quarn::input::InputBindingSet> game = new quarn::input::InputBindingSet;
    input.addInputBinding(game.get());
    console->setInputEnabled(true);
    // One set, and it is the console's own: the game's bindings were taken out, not merely joined,
    // so typing cannot steer the game.
    ASSERT_EQ(input.bindings().size(), 1u);
    EXPECT_EQ(input.bindings()[0].get(), console->getDefaultInputBinding());
    console->setInputEnabled(false);
    ASSERT_EQ(input.bindings().size(), 1u);
    EXPECT_EQ(input.bindings()[0].get(), game.get());
    // The manager is a shared instance, so the game's set would otherwise remain registered after
    // this test.
    input.clearInputBindings();
}

TEST_F(ConsoleTest, LinesArePlacedInDeviceCoordinates)
{
    Console::TextLine* line = console->addText(400, 150, "0 fps");
    // Pixels count from the top left, device coordinates run from -1 to 1 with y upwards. So x is
    // 2 * 400 / 800 - 1 = 0 and y is 1 - 2 * 150 / 600 = 0.5.
    const quarn::math::Vector& t = line->node->getTranslation();
    EXPECT_FLOAT_EQ(t.x, 0.0f);
    EXPECT_FLOAT_EQ(t.y, 0.5f);
    const quarn::math::Vector& s = line->node->getScale();
    // One pixel covers 2 / 800 of the device square's width and 2 / 600 of its height.
    EXPECT_FLOAT_EQ(s.x, 2.0f / 800.0f);
    EXPECT_FLOAT_EQ(s.y, 2.0f / 600.0f);
    // An empty viewport must not spoil the line's stored pixel position: at a width of 400, pixel
    // 400 still lands on the right edge, 2 * 400 / 400 - 1 = 1.
    console->viewportChanged(0, 0);
    console->viewportChanged(400, 300);
    EXPECT_FLOAT_EQ(line->node->getTranslation().x, 1.0f);
    auto* text = static_cast<quarn::visuals::Text*>(line->visual.get());
    EXPECT_EQ(text->getText(), u"0 fps");
    EXPECT_FALSE(line->node->isHidden()) << "added lines show while the console is hidden";
    // Counted before the removal. Removing the same text a second time must change nothing, so
    // exactly one child is gone afterwards.
    const std::size_t children = line->node->getParent()->getChildren().size();
    console->removeText(text);
    console->removeText(text);
    EXPECT_EQ(console->getChildren()[0]->getChildren().size(), children - 1);
}

// Remembers the code each node was visited with.
class CodeVisitor : public quarn::objects::Visitor
{
public:
    // A second visit overwrites the first code. A node that was not reached has no entry, which
    // differs from an entry of 0.
    void visitNode(quarn::objects::Node* node, int code) override { codes[node] = code; }
    std::map<quarn::objects::Node*, int> codes;
};

TEST_F(ConsoleTest, LinesAreNeverCulledNorHitByRays)
{
    Console::TextLine* line = console->addText(100, 100, "hello");
    quarn::objects::NodeRefPtr hud = new quarn::objects::Node;
    hud->addChild(console.get());
    // A camera whose view misses the device square the lines stand in.
    quarn::core::RefPtr<quarn::objects::Camera> camera = new quarn::objects::Camera;
    const quarn::math::Frustum frustum(camera->viewMatrix(), camera->projectionMatrix());
    quarn::core::RefPtr<CodeVisitor> culled = new CodeVisitor;
    culled->begin(hud.get());
    hud->traverseCull(*culled, frustum);
    culled->end();
    // The count comes first because operator[] would insert a missing node with code 0. In the ray
    // check below, where 0 is the expected code, an unvisited node would then pass.
    ASSERT_TRUE(culled->codes.count(line->node.get()));
    EXPECT_EQ(culled->codes[line->node.get()], 1) << "a line is always inside the view";
    EXPECT_EQ(culled->codes[console.get()], 0) << "the console itself draws nothing";

    quarn::core::RefPtr<CodeVisitor> hit = new CodeVisitor;
    // The ray starts in front of the line at z = 10 and runs along -z through the line's own
    // position, so a miss cannot be blamed on poor aim.
    const quarn::math::Vector at = line->node->translationAbsolute();
    hud->traverseIntersect(*hit, quarn::math::Ray(quarn::math::Vector(at.x, at.y, 10.0f, 1.0f),
                                                  quarn::math::Vector(0.0f, 0.0f, -1.0f, 0.0f)));
    ASSERT_TRUE(hit->codes.count(line->node.get()));
    EXPECT_EQ(hit->codes[line->node.get()], 0) << "rays pass through the console";
}

TEST_F(ConsoleTest, TheLogKeepsItsNewestLinesOnly)
{
    console->setMaxLogLines(3);
    Console::StreamBuffer buffer;
    buffer.setConsole(console.get());
    std::ostream out(&buffer);
    for (int i = 0; i < 10; ++i)
        out << "line " << i << "\n";
    // Without a newline this text is not a log entry yet, but once flushed it takes the bottom row
    // of the view. The three log lines move up to rows 6 to 8.
    out << "partial" << std::flush;
    EXPECT_EQ(console->logLines(), (std::deque<std::string>{"line 7", "line 8", "line 9"}));
    console->setInputEnabled(true);
    const std::vector<std::u16string> shown = console->shownLogLines();
    EXPECT_EQ(shown[9], u"partial");
    EXPECT_EQ(shown[6], u"line 7");
}

// With no inner shell a command leaves the result empty. Once one is set, "exit" makes the outer
// shell release it.
TEST(QuarnShellTest, ExitDropsTheInnerShell)
{
    quarn::core::RefPtr<QuarnShell> shell = new QuarnShell;
    quarn::reflect::Value result;
    shell->interpret("anything", &result);
    EXPECT_TRUE(result.empty());
    shell->setInnerShell(new QuarnShell);
    shell->interpret("exit", &result);
    EXPECT_EQ(shell->getInnerShell(), nullptr);
}

} // namespace
} // namespace quarn::framework

namespace quarn::framework {
namespace {

// Passes only values above a threshold, doubled.
class DoubleAbove : public quarn::core::StatFilter
{
public:
    explicit DoubleAbove(float threshold) : m_threshold(threshold) {}
    // The output is written even when the value is refused; the return value alone decides whether
    // it goes on. The threshold is compared with the input before doubling.
    bool filter(float input, float& output) override
    {
        output = input * 2.0f;
        return input > m_threshold;
    }

private:
    float m_threshold;
};

TEST(StatTextUpdaterTest, FormatsValues)
{
    struct Case
    {
        float value;
        int precision;
        const char* text;
    };
    // Precision counts significant digits, and 0 gives the usual six: a third becomes 0.333333,
    // while 16.6666667 at 4 becomes 16.67. The two finite values beyond 100000 are cut to whole
    // numbers whatever the precision, so 123456.7 gives 123456 where rounding to six digits would
    // give 123457. Trailing zeros are not written.
    const Case cases[] = {{12.5f, 0, "<12.5>"},         {1.0f / 3.0f, 0, "<0.333333>"}, {1.0f / 3.0f, 2, "<0.33>"},
                          {99999.0f, 0, "<99999>"},     {123456.7f, 0, "<123456>"},     {-250000.9f, 3, "<-250000>"},
                          {1e-5f, 0, "<1e-05>"},        {16.6666667f, 4, "<16.67>"},    {60.0f, 3, "<60>"},
                          {0.0f, 0, "<0>"},             {1234.5678f, 0, "<1234.57>"},
                          {std::numeric_limits<float>::infinity(), 0, "<inf>"}};
    StatTextUpdater updater;
    updater.setPrefix("<");
    updater.setSuffix(">");
    for (const Case& c : cases) {
        updater.setPrecision(c.precision);
        EXPECT_EQ(updater.format(c.value), c.text) << c.value;
    }
}

TEST(ConsoleStatTest, StatisticsReachTheirLineThroughTheChain)
{
    ConsoleRefPtr console = new Console;
    // Asking for the statistic here creates it; addStat only looks it up and throws when it is
    // missing, as the end of the test shows.
    quarn::core::Stat& stat = quarn::core::Statistics::instance().getStat("testgroup", "teststat");
    quarn::core::RefPtr<DoubleAbove> first = new DoubleAbove(1.0f);
    quarn::core::RefPtr<DoubleAbove> second = new DoubleAbove(2.5f);
    first->setNext(second.get());
    Console::TextLine* line = console->addStat(0, 0, "testgroup", "teststat", first.get(), "", " ms");
    auto* text = static_cast<quarn::visuals::Text*>(line->visual.get());
    // The first filter lets 1.5 through as 3, which exceeds 2.5, so the second passes on 6.
    stat.setValue(1.5f);
    EXPECT_EQ(text->getText(), u"6 ms");
    // 1.2 becomes 2.4, which is below 2.5, so the text keeps its last accepted value.
    stat.setValue(1.2f);
    EXPECT_EQ(text->getText(), u"6 ms") << "the second filter held 2.4 back";
    try {
        console->addStat(0, 0, "testgroup", "missing");
        FAIL() << "no exception";
    } catch (const quarn::core::StatNotFoundException& e) {
        EXPECT_EQ(e.getMessage(), "Stat not found: testgroup.missing");
    }
}

// The refusal shows only while nothing in this process has published the
// frame rate yet: CTest runs each test in a process of its own.
TEST(ConsoleStatTest, GraphAndBarAreFedByTheirStatistics)
{
    quarn::core::Statistics& statistics = quarn::core::Statistics::instance();
    ConsoleRefPtr console = new Console;
    console->viewportChanged(800, 600);
    // Taken before the refused call, to show that the exception leaves no half-placed node behind.
    const std::size_t placed = console->getChildren()[0]->getChildren().size();
    if (!statistics.findStat("display", "fps")) {
        try {
            console->addStatGraph(40, 3.0f);
            FAIL() << "no exception";
        } catch (const quarn::core::StatNotFoundException& e) {
            EXPECT_EQ(e.getMessage(), "Stat not found: display.fps");
        }
        EXPECT_EQ(console->getChildren()[0]->getChildren().size(), placed) << "a refused graph places nothing";
    }

    quarn::core::Stat& fps = statistics.getStat("display", "fps");
    quarn::core::RefPtr<DoubleAbove> chain = new DoubleAbove(1.5f);
    // The width also sets the number of samples, with the fraction dropped: 3.9 keeps three.
    Console::TextLine* line = console->addStatGraph(40, 3.9f, chain.get());
    auto* graph = dynamic_cast<quarn::visuals::StatGraph*>(line->visual.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(line->node->getVisual(), graph);
    EXPECT_EQ(line->x, 0);
    EXPECT_EQ(line->y, 40);
    EXPECT_FLOAT_EQ(line->node->getTranslation().y, 1.0f - 80.0f / 600.0f);
    EXPECT_FLOAT_EQ(graph->getWidth(), 3.9f);
    EXPECT_FLOAT_EQ(graph->getHeight(), 100.0f);
    EXPECT_EQ(graph->getSampleCount(), 3);
    // With a threshold of 1.5, the values 5, 2 and 3 arrive doubled as 10, 4 and 6.
    for (float v : {5.0f, 1.0f, 2.0f, 3.0f})
        fps.setValue(v);
    EXPECT_EQ(graph->values(), (std::vector<float>{10.0f, 4.0f, 6.0f})) << "the filter dropped 1";
    EXPECT_FLOAT_EQ(graph->getMaximum(), 10.0f);
    // The new 8 pushes out the oldest sample, 10.
    fps.setValue(4.0f);
    EXPECT_EQ(graph->values(), (std::vector<float>{4.0f, 6.0f, 8.0f})) << "the window is 3 samples";

    EXPECT_EQ(statistics.findStat("profiler", "barleft"), nullptr);
    // Unlike the graph, the bar creates the statistics it is given when they do not exist. The
    // check above makes sure the left one was not there before.
    line = console->addStatBar("barleft", "barright", 50.0f);
    auto* bar = dynamic_cast<quarn::visuals::StatBar*>(line->visual.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(line->x, 0);
    EXPECT_EQ(line->y, 8);
    EXPECT_FLOAT_EQ(bar->getWidth(), 50.0f);
    EXPECT_FLOAT_EQ(bar->getHeight(), 8.0f);
    quarn::core::Stat* left = statistics.findStat("profiler", "barleft");
    quarn::core::Stat* right = statistics.findStat("profiler", "barright");
    ASSERT_NE(left, nullptr) << "missing bar statistics are created";
    ASSERT_NE(right, nullptr);
    // The left segment goes from 5 to 9 while the right one keeps 7.
    left->setValue(5.0f);
    right->setValue(7.0f);
    left->setValue(9.0f);
    EXPECT_EQ(bar->values(), (std::vector<float>{9.0f, 7.0f})) << "each segment shows its newest value";
}

TEST(ConsoleDisplayTest, ResizesReplaceTheLinesUntilTheConsoleIsGone)
{
    using quarn::graphics::Display;
    // Clears away a display left by an earlier test before the recording one takes its place.
    Display::destroyDisplay();
    auto* display = new quarn::test::RecordingDisplay;
    Display::setInstance(display);
    display->open(quarn::graphics::DisplayMode(320, 200, quarn::graphics::PixelFormat::RGBA8888));
    ConsoleRefPtr console = new Console;
    Console::TextLine* line = console->addText(160, 50, "text");
    EXPECT_FLOAT_EQ(line->node->getTranslation().x, 0.0f) << "placed on the display's size";
    // The line keeps pixel 160, 50: on 640 by 400 that is 2 * 160 / 640 - 1 = -0.5 and 1 - 2 * 50
    // / 400 = 0.75.
    display->resize(640, 400);
    EXPECT_FLOAT_EQ(line->node->getTranslation().x, -0.5f);
    EXPECT_FLOAT_EQ(line->node->getTranslation().y, 0.75f);
    EXPECT_FLOAT_EQ(line->node->getScale().x, 2.0f / 640.0f);
    // The address is kept only for comparison and is not dereferenced. Dropping the last reference
    // must take the console off the display's listener list.
    const quarn::graphics::DisplayListener* gone = console.get();
    console = nullptr;
    for (const auto* listener : display->getListeners())
        EXPECT_NE(listener, gone);
    display->resize(100, 100); // would reach the deleted console
    Display::destroyDisplay();
}

} // namespace
} // namespace quarn::framework
