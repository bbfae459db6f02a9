#include <gtest/gtest.h>

#include "quarn/input/x11/rawmotionreader.h"

namespace quarn::input::x11 {
namespace {

constexpr std::array<int, 2> SCREEN{1000, 500};
const unsigned char BOTH_AXES[1] = {0x3};

RawMotionReader::Motion read(RawMotionReader& reader, int source, double x, double y)
{
    const double values[2] = {x, y};
    return reader.read(source, BOTH_AXES, 1, values, SCREEN);
}

// A mouse moves by its values; a tablet's values are places on its range,
// which spans the screen, so only their changes move, in screen pixels.
TEST(RawMotionReaderTest, RelativeValuesMoveAndAbsoluteOnesMoveByTheirChange)
{
    RawMotionReader reader;
    RawMotionReader::Source tablet;
    tablet.axes[0] = {true, 0.0, 10000.0};
    tablet.axes[1] = {true, 0.0, 10000.0};
    reader.setSource(7, tablet);
    reader.setSource(8, RawMotionReader::Source{});

    EXPECT_EQ(read(reader, 8, 3.0, -2.0), (RawMotionReader::Motion{3.0, -2.0}));
    EXPECT_EQ(read(reader, 99, 4.0, 1.0), (RawMotionReader::Motion{4.0, 1.0})) << "unknown devices are mice";
    EXPECT_EQ(read(reader, 7, 5000.0, 5000.0), (RawMotionReader::Motion{0.0, 0.0})) << "the first place";
    EXPECT_EQ(read(reader, 7, 5100.0, 4800.0), (RawMotionReader::Motion{10.0, -10.0}));
    const unsigned char onlyY[1] = {0x2};
    const double y = 4900.0;
    EXPECT_EQ(reader.read(7, onlyY, 1, &y, SCREEN), (RawMotionReader::Motion{0.0, 5.0}));

    reader.forgetPlaces();
    EXPECT_EQ(read(reader, 7, 9000.0, 0.0), (RawMotionReader::Motion{0.0, 0.0})) << "no jump after the focus";

    RawMotionReader::Source unranged;
    unranged.axes[0] = {true, 0.0, 0.0};
    reader.setSource(9, unranged);
    read(reader, 9, 200.0, 0.0);
    EXPECT_EQ(read(reader, 9, 210.0, 0.0)[0], 10.0) << "without a range the values are pixels";
}

// Devices listed again may reuse the ids of others: a tablet's place from
// before is no start for whatever device has its id now.
TEST(RawMotionReaderTest, ADeviceListedAnewStartsWithoutAPlace)
{
    RawMotionReader::Source tablet;
    tablet.axes[0] = {true, 0.0, 10000.0};
    tablet.axes[1] = {true, 0.0, 10000.0};
    for (const bool cleared : {true, false}) {
        RawMotionReader reader;
        reader.setSource(7, tablet);
        read(reader, 7, 9500.0, 9500.0);
        if (cleared)
            reader.clearSources();
        reader.setSource(7, tablet);
        EXPECT_EQ(read(reader, 7, 100.0, 100.0), (RawMotionReader::Motion{0.0, 0.0})) << "cleared first: " << cleared;
        EXPECT_EQ(read(reader, 7, 200.0, 100.0), (RawMotionReader::Motion{10.0, 0.0})) << "cleared first: " << cleared;
    }
}

// Injected motion is read with the pointer's motion after it: values equal
// to the pointer's new place are places, others moves.
TEST(RawMotionReaderTest, InjectedMotionTellsPlacesFromMoves)
{
    RawMotionReader reader;
    RawMotionReader::Source xtest;
    xtest.injected = true;
    reader.setSource(4, xtest);

    EXPECT_FALSE(reader.injectedMotion({320, 240})) << "nothing injected yet";
    EXPECT_EQ(read(reader, 4, 200.0, 150.0), (RawMotionReader::Motion{0.0, 0.0}));
    EXPECT_EQ(reader.injectedMotion({200, 150}), (RawMotionReader::Motion{0.0, 0.0})) << "the first place";
    read(reader, 4, 210.0, 150.0);
    EXPECT_EQ(reader.injectedMotion({210, 150}), (RawMotionReader::Motion{10.0, 0.0}));
    EXPECT_FALSE(reader.injectedMotion({210, 150})) << "each injection moves once";
    read(reader, 4, 10.0, -4.0);
    EXPECT_EQ(reader.injectedMotion({330, 236}), (RawMotionReader::Motion{10.0, -4.0}));

    read(reader, 4, 220.0, 150.0);
    read(reader, 8, 1.0, 1.0); // a mouse's motion comes between
    EXPECT_FALSE(reader.injectedMotion({221, 151}));
}

} // namespace
} // namespace quarn::input::x11
