/*
 * Checks the statistic filters on their own first, then the ProfilerRenderPass that shows filtered
 * statistics as rows of text and a graph. The filter tests call filter() directly or chain a Sink
 * behind record(). The pass tests run on a recording display: a fixture registers the statistics,
 * setup() builds the rows, and values set on a Stat are read back from the row texts. Statistics
 * live in one shared instance, so a statistic created by one test stays for later ones, and frame
 * begin and end calls drive summing and averaging.
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/core/stats/statfilters.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/core/stats/statnotfoundexception.h"
#include "quarn/framework/fpsstatlistener.h"
#include "quarn/framework/profilerrenderpass.h"
#include "quarn/graphics/display.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/visuals/statgraph.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingdisplay.h"

namespace quarn::framework {
namespace {

using quarn::core::RefPtr;
using quarn::core::Statistics;
using quarn::graphics::Color;
using Pass = ProfilerRenderPass;

// Collects what a filter passes on.
class Sink : public quarn::core::StatListener
{
public:
    // The Stat is ignored, so values from any source land in one list in order of arrival.
    void record(const quarn::core::StatValue& value, quarn::core::Stat&) override { values.push_back(value.value); }
    std::vector<float> values;
};

TEST(StatFiltersTest, EachFilterShapesWhatItPassesOn)
{
    // Serves only as the second argument that record() asks for.
    quarn::core::Stat& stat = Statistics::instance().getStat("filtertest", "value");
    RefPtr<Sink> sink = new Sink;

    RefPtr<quarn::core::StatInverter> inverter = new quarn::core::StatInverter;
    float out = 0.0f;
    // The result comes through the second parameter: 1 / 4 = 0.25. Zero is treated as 1, which
    // avoids a division by zero.
    EXPECT_TRUE(inverter->filter(4.0f, out));
    EXPECT_FLOAT_EQ(out, 0.25f);
    EXPECT_TRUE(inverter->filter(0.0f, out));
    EXPECT_FLOAT_EQ(out, 1.0f) << "zero counts as one";

    RefPtr<quarn::core::StatMultiplier> multiplier = new quarn::core::StatMultiplier(0.5f);
    EXPECT_TRUE(multiplier->filter(3.0f, out));
    EXPECT_FLOAT_EQ(out, 1.5f);

    // Passes on a running sum with each record: 2, then 2 + 3 = 5. beginFrame() resets the sum, so
    // the next value arrives as 4 and not as 9.
    RefPtr<quarn::core::FrameStatAccumulator> accumulator = new quarn::core::FrameStatAccumulator;
    accumulator->setNext(sink.get());
    accumulator->record({2.0f}, stat);
    accumulator->record({3.0f}, stat);
    accumulator->beginFrame();
    accumulator->record({4.0f}, stat);
    EXPECT_EQ(sink->values, (std::vector<float>{2.0f, 5.0f, 4.0f}));

    sink->values.clear();
    // Nothing is passed on until a full second has gathered. The value that closes the interval
    // still counts: (1 + 2 + 3 + 6) / 4 = 3.
    RefPtr<quarn::core::StatAverageOverTime> average = new quarn::core::StatAverageOverTime;
    average->setNext(sink.get());
    for (float v : {1.0f, 2.0f, 3.0f, 6.0f}) {
        average->record({v}, stat);
        average->endFrame(0.4);
    }
    // Values at 0, 0.4 and 0.8 s are gathered; the one at 1.2 s closes the
    // interval and the next one starts 0.2 s in, closing at 1.0.
    EXPECT_EQ(sink->values, (std::vector<float>{3.0f}));
    // Recorded at 0.6 s of the second interval. The 6 belongs to the first one only, so the result
    // is (8 + 10) / 2 = 9.
    average->record({8.0f}, stat);
    average->endFrame(0.4);
    average->record({10.0f}, stat);
    average->endFrame(0.4);
    EXPECT_EQ(sink->values, (std::vector<float>{3.0f, 9.0f}));
}

// The listener works as a filter that passes the rate on unchanged and colours the text as a side
// effect.
TEST(StatFiltersTest, FrameRateColours)
{
    RefPtr<quarn::visuals::Text> text = new quarn::visuals::Text;
    RefPtr<FPSStatListener> listener = new FPSStatListener(text.get());
    struct Case
    {
        float fps;
        Color color;
    };
    // White from 30 fps up and red from 15 down, with green and blue fading linearly between: 20
    // fps gives (20 - 15) / 15 = 1/3.
    const Case cases[] = {
        {60.0f, {1, 1, 1, 1}}, {30.0f, {1, 1, 1, 1}}, {20.0f, {1, 1.0f / 3, 1.0f / 3, 1}},
        {15.0f, {1, 0, 0, 1}}, {10.0f, {1, 0, 0, 1}}, {0.0f, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // Starts at a value no case uses, so the 0 fps case also proves that out was written.
        float out = -1.0f;
        EXPECT_TRUE(listener->filter(c.fps, out));
        EXPECT_EQ(out, c.fps);
        const Color& got = text->getColor();
        EXPECT_NEAR(got.r, c.color.r, 1e-5f) << c.fps;
        EXPECT_NEAR(got.g, c.color.g, 1e-5f) << c.fps;
        EXPECT_NEAR(got.b, c.color.b, 1e-5f) << c.fps;
        EXPECT_NEAR(got.a, c.color.a, 1e-5f) << c.fps;
    }
}

// Gives each test a fresh 320 by 200 display and makes sure the statistics behind the fixed rows
// exist before a pass is set up.
class ProfilerRenderPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removes whatever display an earlier test left before the new one is installed.
        quarn::graphics::Display::destroyDisplay();
        display = new quarn::test::RecordingDisplay;
        quarn::graphics::Display::setInstance(display);
        display->open(quarn::graphics::DisplayMode(320, 200, quarn::graphics::PixelFormat::RGBA8888));
        Statistics& statistics = Statistics::instance();
        // getStat() creates a statistic that is not there yet. Only the first entry names
        // std::pair, which fixes the element type for the bare lists after it.
        for (auto [group, name] : {std::pair{"display", "fps"}, {"display", "texMemUsed"}, {"renderer", "visibleNodes"},
                                   {"renderer", "triangles"}, {"renderer", "vertices"}, {"renderqueue", "renderJobs"},
                                   {"renderqueue", "stateChanges"}})
            statistics.getStat(group, name);
    }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }

    // Valid only for rows whose visual is a Text; the graph row holds a StatGraph, and this cast
    // would not notice.
    static std::u16string text(const Console::TextLine* line)
    {
        return static_cast<const quarn::visuals::Text*>(line->visual.get())->getText();
    }
    static quarn::core::Stat& stat(const char* group, const char* name)
    {
        return Statistics::instance().getStat(group, name);
    }

    // Not deleted by the fixture itself; TearDown() leaves that to destroyDisplay().
    quarn::test::RecordingDisplay* display = nullptr;
};

TEST_F(ProfilerRenderPassTest, SetupLaysOutTheRowsAndKeepsCourierWithoutFonts)
{
    RefPtr<Pass> pass = new Pass;
    EXPECT_EQ(pass->getName(), "ProfilePass");
    EXPECT_TRUE(pass->rows().empty());
    // Must exist before setup(), since the missing fonts are reported during that call.
    quarn::test::LogCapture log;
    pass->setup();
    EXPECT_TRUE(log.contains("WARN") || log.contains("arn")) << log.text();
    ASSERT_NE(pass->getConsole(), nullptr);
    EXPECT_EQ(pass->getScene()->getChildren().at(0), pass->getConsole());

    const auto& rows = pass->rows();
    // One slot per Row value, so the enum indexes the list directly. Slots of optional rows may be
    // null.
    ASSERT_EQ(rows.size(), std::size_t(Pass::ROW_COUNT));
    struct Place
    {
        Pass::Row row;
        int x, y;
    };
    // The first three rows share the line at y 8 in different columns, and the bar sits at the
    // same place as the fps row.
    for (Place p : {Place{Pass::ROW_FPS, 0, 8}, {Pass::ROW_MSPF, 150, 8}, {Pass::ROW_TEXMEM, 320, 8},
                    {Pass::ROW_NODE, 0, 24}, {Pass::ROW_RS, 0, 88}, {Pass::ROW_GRAPH, 0, 200}, {Pass::ROW_BAR, 0, 8}}) {
        ASSERT_NE(rows[p.row], nullptr) << p.row;
        EXPECT_EQ(rows[p.row]->x, p.x) << p.row;
        EXPECT_EQ(rows[p.row]->y, p.y) << p.row;
    }
    // The graph takes as many samples as the display is wide, here 320 for both.
    auto* graph = static_cast<quarn::visuals::StatGraph*>(rows[Pass::ROW_GRAPH]->visual.get());
    EXPECT_EQ(graph->getSampleCount(), 320);
    EXPECT_FLOAT_EQ(graph->getWidth(), 320.0f);
}

TEST_F(ProfilerRenderPassTest, OptionalRowsAppearOnlyForExistingStatistics)
{
    // Optional rows depend on what exists at setup() time, so the test stops here if the statistic
    // is already registered.
    ASSERT_EQ(Statistics::instance().findStat("bullet", "bodies"), nullptr);
    RefPtr<Pass> without = new Pass;
    without->setup();
    EXPECT_EQ(without->rows()[Pass::ROW_BODY], nullptr);
    EXPECT_EQ(without->rows()[Pass::ROW_CAMDIST], nullptr);

    // Created before the second pass is set up; the first pass was built without it and has no
    // such row.
    stat("camera", "distance").setValue(12.0f);
    RefPtr<Pass> with = new Pass;
    with->setup();
    ASSERT_NE(with->rows()[Pass::ROW_CAMDIST], nullptr);
    EXPECT_EQ(with->rows()[Pass::ROW_CAMDIST]->y, 184);
    stat("camera", "distance").setValue(7.0f);
    with->update();
    EXPECT_EQ(text(with->rows()[Pass::ROW_CAMDIST]), u"camdist 7");
}

TEST_F(ProfilerRenderPassTest, RowsShowFilteredValues)
{
    RefPtr<Pass> pass = new Pass;
    pass->setup();
    const auto& rows = pass->rows();
    Statistics& statistics = Statistics::instance();

    // Four frames of 0.25 s add up to one second, but the average is passed on only with the next
    // recorded value, so the row is still empty in each of these frames.
    for (int frame = 0; frame < 4; ++frame) {
        statistics.beginFrame();
        stat("display", "fps").setValue(60.0f);
        statistics.endFrame(0.25);
        pass->update();
        EXPECT_EQ(text(rows[Pass::ROW_FPS]), u"") << "nothing before a full second";
    }
    statistics.beginFrame();
    // This fifth value arrives at 1.0 s and closes the interval. The second text is the inverse in
    // milliseconds: 1000 / 60 = 16.67.
    stat("display", "fps").setValue(60.0f);
    pass->update();
    EXPECT_EQ(text(rows[Pass::ROW_FPS]), u"60 fps");
    EXPECT_EQ(text(rows[Pass::ROW_MSPF]), u"16.67 mspf");
    EXPECT_EQ(static_cast<quarn::visuals::Text*>(rows[Pass::ROW_FPS]->visual.get())->getColor().g, 1.0f);

    // Memory is shown in kilobytes, 2048 / 1024 = 2, while triangle counts within one frame add
    // up: 100 + 20 = 120.
    stat("display", "texMemUsed").setValue(2048.0f);
    stat("renderer", "triangles").setValue(100.0f);
    stat("renderer", "triangles").setValue(20.0f);
    pass->update();
    EXPECT_EQ(text(rows[Pass::ROW_TEXMEM]), u"texmem 2 kb");
    EXPECT_EQ(text(rows[Pass::ROW_TRI]), u"tri     120");
    statistics.endFrame(0.25);
    statistics.beginFrame();
    // The text follows without a call to update(), because setting the value already runs the
    // filters.
    stat("renderer", "triangles").setValue(5.0f);
    EXPECT_EQ(text(rows[Pass::ROW_TRI]), u"tri     5") << "a new frame counts from 0";
}

TEST_F(ProfilerRenderPassTest, TheMaskShowsTheFirstRowOrEverything)
{
    RefPtr<Pass> pass = new Pass;
    pass->setup();
    const auto& rows = pass->rows();
    // Dereferences the row, so it may only be asked about rows that exist.
    auto visible = [&](Pass::Row row) { return !rows[row]->node->isHidden(); };

    // A new pass starts with only the first row shown. Layout changes are applied by update(),
    // which also clears the dirty flag.
    pass->update();
    EXPECT_FALSE(pass->isLayoutDirty());
    EXPECT_FALSE(pass->getScene()->isHidden());
    EXPECT_TRUE(visible(Pass::ROW_FPS));
    for (Pass::Row row : {Pass::ROW_MSPF, Pass::ROW_TEXMEM, Pass::ROW_RS, Pass::ROW_GRAPH, Pass::ROW_BAR})
        EXPECT_FALSE(visible(row)) << row;

    pass->setDetailMask(3);
    pass->update();
    for (int row = 0; row < Pass::ROW_COUNT; ++row) {
        // Optional rows without a statistic are null and have nothing to show.
        if (rows[row]) {
            EXPECT_TRUE(visible(Pass::Row(row))) << row;
        }
    }

    // With a mask of 0 the whole scene is hidden, not just its rows.
    pass->setDetailMask(0);
    pass->update();
    EXPECT_TRUE(pass->getScene()->isHidden());
}

TEST_F(ProfilerRenderPassTest, CompiledPassCallsBackBeforeDrawing)
{
    RefPtr<Pass> pass = new Pass;
    pass->setup();
    quarn::render::backend::CommandList commands;
    pass->compile(commands);
    bool found = false;
    for (const auto& command : commands)
        if (command.type == quarn::render::backend::CALLBACK) {
            // The cast gives the pass the interface type that the command stores, so both sides
            // compare as the same pointer type.
            EXPECT_EQ(command.renderCallback(), static_cast<quarn::render::backend::RenderCallback*>(pass.get()));
            found = true;
        }
    EXPECT_TRUE(found);
    stat("display", "texMemUsed").setValue(4096.0f);
    // Calls the pass by hand with a callback command like the one found above; the row then reads
    // 4096 / 1024 = 4.
    pass->run(quarn::render::backend::Command::callback(pass.get()));
    EXPECT_EQ(text(pass->rows()[Pass::ROW_TEXMEM]), u"texmem 4 kb");
}

} // namespace
} // namespace quarn::framework
