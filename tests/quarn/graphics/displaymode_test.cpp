/*
 * Checks the DisplayMode value type: what each constructor fills in, how a mode prints, how modes
 * are ordered and which fields that order ignores. Most cases build modes that differ in a few
 * chosen fields, so that one comparison or one piece of text shows the effect of those fields. The
 * exception that carries a mode, and the pixel format that modes use, are checked at the end.
 */
#include "quarn/graphics/displaymode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace quarn::graphics {
namespace {

// A format of three 8-bit channels that differs from RGBA8888. Separate calls give equal values.
PixelFormat rgb888()
{
    return PixelFormat(Channel(Channel::BLUE, 8, Channel::TYPE_UNSIGNED), Channel(Channel::GREEN, 8, Channel::TYPE_UNSIGNED),
                       Channel(Channel::RED, 8, Channel::TYPE_UNSIGNED), PixelFormat::BYTE_ORDER_MSB_FIRST);
}

TEST(DisplayModeTest, ConstructorsFillTheTable)
{
    const DisplayMode none;
    EXPECT_FALSE(none.pixelFormat.isValid());
    EXPECT_EQ(none.width, 0u);
    // The default mode has frequency 0, whereas the shorter constructors below set -1; depth and
    // stencil are -1 here.
    EXPECT_EQ(none.frequency, 0);
    EXPECT_EQ(none.depthBits, -1);
    EXPECT_EQ(none.stencilBits, -1);
    EXPECT_FALSE(none.fullscreen);
    EXPECT_EQ(none.vsync, 0);
    EXPECT_FALSE(none.resizable);
    EXPECT_FALSE(none.isValid());

    const DisplayMode three(800, 600, PixelFormat::RGBA8888);
    EXPECT_EQ(three.frequency, -1);
    EXPECT_EQ(three.getDepthBits(), -1) << "the registered property reads -1";
    EXPECT_EQ(three.getStencilBits(), -1);
    EXPECT_TRUE(three.isValid());

    const DisplayMode eight(1024, 768, PixelFormat::RGBA8888, true, true, 60, 24, 8);
    // The boolean argument is stored as the number 1, in the same field that holds 2 for
    // VSYNC_AUTO below.
    EXPECT_EQ(eight.vsync, 1);
    EXPECT_TRUE(eight.isVSync());
    EXPECT_EQ(eight.frequency, 60);
    EXPECT_EQ(eight.depthBits, 24);
    EXPECT_EQ(eight.stencilBits, 8);
    EXPECT_EQ(eight.multisampleBuffers, 0);

    // This constructor takes no pixel format and no depth: it picks RGBA8888, 16 depth bits and 0
    // stencil bits instead of leaving the bit counts at -1.
    const DisplayMode settings(1280, 720, false, DisplayMode::VSYNC_AUTO);
    EXPECT_EQ(settings.pixelFormat, PixelFormat::RGBA8888);
    EXPECT_EQ(settings.frequency, -1);
    EXPECT_EQ(settings.depthBits, 16);
    EXPECT_EQ(settings.stencilBits, 0);
    EXPECT_EQ(settings.vsync, 2);
}

TEST(DisplayModeTest, ValidityNeedsSizeAndFormat)
{
    EXPECT_FALSE(DisplayMode(0, 600, PixelFormat::RGBA8888).isValid());
    EXPECT_FALSE(DisplayMode(800, 0, PixelFormat::RGBA8888).isValid());
    EXPECT_FALSE(DisplayMode(800, 600, PixelFormat()).isValid());
}

TEST(DisplayModeTest, TheDefaultModePrintsOnlyItsSizeBitsWindowAndVsync)
{
    // A frequency of 0 and bit counts of -1 print nothing, and the invalid format gives 0bpp
    // without a name in brackets.
    EXPECT_EQ(DisplayMode().toString(), "0x0, 0bpp, windowed, no vsync");
}

TEST(DisplayModeTest, AFullModePrintsEveryStep)
{
    DisplayMode mode(1024, 768, PixelFormat::RGBA8888, true, true, 60, 24, 8);
    mode.multisampleBuffers = 1;
    mode.multisampleSamples = 4;
    std::ostringstream text;
    text << mode;
    EXPECT_EQ(text.str(), "1024x768, 32bpp (A8B8G8R8), fullscreen, vsync, 60Hz, 24 bit z-buffer, "
                          "8 bit stencil buffer, 4x FSAA");
}

TEST(DisplayModeTest, AutoVsyncAndPartialMultisamplingPrint)
{
    DisplayMode mode(640, 480, false, DisplayMode::VSYNC_AUTO);
    mode.multisampleBuffers = 1;
    // A stencil count of 0 is still printed, unlike -1. Setting the multisample buffers without a
    // sample count adds no FSAA part.
    EXPECT_EQ(mode.toString(), "640x480, 32bpp (A8B8G8R8), windowed, auto vsync, 16 bit z-buffer, 0 bit stencil buffer");
}

TEST(DisplayModeTest, OrderDecidesAtTheFirstDifferentField)
{
    const PixelFormat f = PixelFormat::RGBA8888;
    EXPECT_LT(DisplayMode(800, 600, f), DisplayMode(1024, 768, f));
    EXPECT_LT(DisplayMode(1024, 600, f), DisplayMode(1024, 768, f));
    // The left mode has more depth and stencil bits (24 and 8 against 16 and 0) and still comes
    // first, so fullscreen is compared before them.
    EXPECT_LT(DisplayMode(1024, 768, f, false, false, 60, 24, 8), DisplayMode(1024, 768, f, true, false, 60, 16, 0))
        << "windowed first";
    // Depth 16 against 24 decides, although the left mode is higher in stencil (8 against 0) and
    // frequency (85 against 60).
    EXPECT_LT(DisplayMode(1024, 768, f, false, false, 85, 16, 8), DisplayMode(1024, 768, f, false, false, 60, 24, 0))
        << "depth before stencil and frequency";
    // With equal depth, stencil 0 against 8 decides before frequency 85 against 60.
    EXPECT_LT(DisplayMode(1024, 768, f, false, false, 85, 24, 0), DisplayMode(1024, 768, f, false, false, 60, 24, 8));
    // Depth and stencil are passed as -1 to match the shorter constructor, which leaves frequency,
    // -1 against 60, as the deciding field.
    EXPECT_LT(DisplayMode(1024, 768, f), DisplayMode(1024, 768, f, false, false, 60, -1, -1))
        << "an unspecified frequency orders first";
    DisplayMode sampled(1024, 768, f);
    sampled.multisampleBuffers = 1;
    EXPECT_LT(DisplayMode(1024, 768, f), sampled);
    DisplayMode more = sampled;
    more.multisampleSamples = 4;
    EXPECT_LT(sampled, more);
    // A different pixel format decides alone.
    const DisplayMode a(1024, 768, rgb888(), true, false, 85, 24, 8);
    const DisplayMode b(1024, 768, f, false, false, 60, 16, 0);
    // Exactly one direction must hold; which of the two formats comes first is left open.
    EXPECT_NE(a < b, b < a);
}

TEST(DisplayModeTest, ModesDifferingOnlyInVsyncAreEqualInTheOrder)
{
    DisplayMode a(800, 600, PixelFormat::RGBA8888);
    DisplayMode b = a;
    b.vsync = DisplayMode::VSYNC_ON;
    b.resizable = true;
    // Neither mode is less than the other, so a std::set using this order would keep only one of
    // them. Code that cares about vsync or resizable has to compare those fields itself.
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a > b);
    EXPECT_FALSE(b > a);
    EXPECT_TRUE(a.equivalent(b));
}

TEST(DisplayModeTest, GreaterIsTheReverseOrder)
{
    const DisplayMode small(800, 600, PixelFormat::RGBA8888);
    const DisplayMode large(1024, 768, PixelFormat::RGBA8888);
    EXPECT_TRUE(large > small);
    EXPECT_FALSE(small > large);
    std::vector<DisplayMode> modes = {small, large, DisplayMode(1024, 600, PixelFormat::RGBA8888)};
    // Sorting with the reversed order puts the largest first: 1024x768, 1024x600, 800x600.
    // std::sort needs a strict comparison, so equal modes must give false both ways.
    std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) { return a > b; });
    EXPECT_EQ(modes.front().width, 1024u);
    EXPECT_EQ(modes.front().height, 768u);
    EXPECT_EQ(modes.back().width, 800u);
}

TEST(DisplayModeTest, ResizedKeepsEveryOtherField)
{
    const DisplayMode mode(1024, 768, PixelFormat::RGBA8888, true, true, 60, 24, 8);
    const DisplayMode other = mode.resized(640, 480);
    EXPECT_EQ(other.width, 640u);
    EXPECT_EQ(other.height, 480u);
    // Cuts the 8 characters of "1024x768" from the old text and expects the rest, from fullscreen
    // to stencil bits, unchanged after the new size.
    EXPECT_EQ(other.toString(), "640x480" + mode.toString().substr(std::string("1024x768").size()));
}

TEST(DisplayModeTest, MultisamplePropertiesStoreIntoTheirBytes)
{
    DisplayMode mode;
    mode.setMultisampleBuffers(1);
    mode.setMultisampleSamples(8);
    EXPECT_EQ(mode.getMultisampleBuffers(), 1);
    EXPECT_EQ(mode.getMultisampleSamples(), 8);
    mode.depthBits = -1;
    // The -1 must survive storage and reading; an unsigned byte would give 255.
    EXPECT_EQ(mode.getDepthBits(), -1);
}

TEST(DisplayModeExceptionTest, TextIsTheMessageAndTheMode)
{
    const DisplayModeException error(DisplayMode(), "Mode refused", "file.cpp", 1, "f");
    EXPECT_EQ(error.getMessage(), "Mode refused: 0x0, 0bpp, windowed, no vsync");
    // Searching backwards from position 0 can match only at the start, so what() may carry more
    // text after the message.
    EXPECT_EQ(std::string(error.what()).rfind("Mode refused: 0x0, 0bpp, windowed, no vsync", 0), 0u);
    // This implicit conversion compiles only while the exception derives publicly from
    // GraphicsException, so handlers for that base also catch it.
    const GraphicsException* base = &error;
    EXPECT_NE(base, nullptr);
}

TEST(PixelFormatTest, TheDisplayModesFormatIsValidAndPrints)
{
    EXPECT_TRUE(PixelFormat::RGBA8888.isValid());
    EXPECT_EQ(PixelFormat::RGBA8888.toString(), "A8B8G8R8");
    EXPECT_EQ(PixelFormat::RGBA8888.getTotalBits(), 32u);
    // Four channels of 8 bits make 32 bits, which is 4 bytes per pixel.
    EXPECT_EQ(PixelFormat::RGBA8888.getBytesPerPixel(), 4u);
    EXPECT_FALSE(PixelFormat().isValid());
    EXPECT_NE(rgb888(), PixelFormat::RGBA8888);
    PixelFormat lsb = rgb888();
    EXPECT_EQ(lsb, rgb888());
}

} // namespace
} // namespace quarn::graphics
