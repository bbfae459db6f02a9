/*
 * Checks the display statistics against the core registry that holds their entries. Separate
 * displays reach the same entry objects, so a value can outlive one test and tests must not count
 * on starting at zero. A recording listener collects published values in order, which shows when
 * add publishes and when a deferred registry holds the value back.
 */
#include "quarn/graphics/displaycaps.h"

#include <gtest/gtest.h>

#include <vector>

#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"
#include "tests/quarn/graphics/displayfixture.h"

namespace quarn::graphics::test {
namespace {

class RecordingStatListener : public quarn::core::StatListener
{
public:
    void record(const quarn::core::StatValue& value, quarn::core::Stat&) override { values.push_back(value.value); }
    std::vector<float> values;
};

using DisplayStatisticsTest = DisplayFixture;

TEST_F(DisplayStatisticsTest, TheFiveEntriesCarryTheirDisplayNames)
{
    DisplayStatistics statistics;
    EXPECT_EQ(statistics.frameRate().getDisplayName(), "Frames/second");
    EXPECT_EQ(statistics.textureMemory().getDisplayName(), "Texture memory used");
    EXPECT_EQ(statistics.vertexMemory().getDisplayName(), "Vertex memory used");
    EXPECT_EQ(statistics.renderTargetMemory().getDisplayName(), "Render target memory used");
    EXPECT_EQ(statistics.freeVideoMemory().getDisplayName(), "Free VRAM");
}

TEST_F(DisplayStatisticsTest, EntriesAreSharedBetweenDisplays)
{
    Display& first = recording();
    quarn::core::Stat* entry = &first.getStatistics().frameRate();
    Display& second = *Display::createDisplay(OTHER_RECORDING_DISPLAY);
    EXPECT_EQ(&second.getStatistics().frameRate(), entry);
}

TEST_F(DisplayStatisticsTest, AddPublishesTheTextureMemory)
{
    DisplayStatistics statistics;
    auto* listener = new RecordingStatListener;
    // This reference keeps the listener alive for the reads below, whatever the entry does with
    // its own.
    quarn::core::StatListenerRefPtr hold(listener);
    statistics.textureMemory().addListener(listener);
    // Expected values are relative to this reading because the entry is shared: +1000 and then
    // -400 end at before + 600.
    const float before = statistics.textureMemory().getValue();

    statistics.add(0);
    EXPECT_TRUE(listener->values.empty()) << "0 publishes nothing";
    statistics.add(1000);
    statistics.add(-400);
    ASSERT_EQ(listener->values.size(), 2u);
    EXPECT_FLOAT_EQ(listener->values[0], before + 1000);
    EXPECT_FLOAT_EQ(listener->values[1], before + 600);
    EXPECT_FLOAT_EQ(statistics.textureMemory().getValue(), before + 600);

    // Deferred registry: queued until flushed.
    quarn::core::Statistics::instance().setDeferred(true);
    // Switching deferral off again does not deliver the queued value; the count stays at 2 until
    // flush brings the third.
    statistics.add(1);
    quarn::core::Statistics::instance().setDeferred(false);
    EXPECT_EQ(listener->values.size(), 2u);
    statistics.textureMemory().flush();
    EXPECT_EQ(listener->values.size(), 3u);
}

} // namespace
} // namespace quarn::graphics::test
