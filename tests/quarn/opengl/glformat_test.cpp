/*
 * Pins the tables that translate between pixel formats and OpenGL's triple of internal format,
 * format and data type, without setting up a context. Most of the difficulty is channel order: a
 * pixel format lists channels together with a byte order, while OpenGL names the order in memory
 * or in a packed word. One test goes forward, one shows that two spellings of the same bytes map
 * alike, and one goes back, where the result has to be reversed before it equals the pixel
 * buffer's format. The last covers the compressed, sRGB and text helpers.
 */
#include "quarn/opengl/glformat.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <sstream>

namespace quarn::opengl {
namespace {

using quarn::graphics::Channel;
using quarn::graphics::PixelFormat;

// These three helpers differ only in the channel's number type and keep the tables readable: u(B,
// 5) is five unsigned bits of blue.
constexpr Channel u(int content, unsigned bits)
{
    return Channel(content, bits, Channel::TYPE_UNSIGNED);
}
constexpr Channel s(int content, unsigned bits)
{
    return Channel(content, bits, Channel::TYPE_SIGNED);
}
constexpr Channel f(int content, unsigned bits)
{
    return Channel(content, bits, Channel::TYPE_FLOAT);
}
// Byte order decides how a channel list is read. MSB first puts the last listed channel first in
// memory, so B, G, R means red first; LSB first keeps the listed order.
constexpr auto MSB = PixelFormat::BYTE_ORDER_MSB_FIRST;
constexpr auto LSB = PixelFormat::BYTE_ORDER_LSB_FIRST;
// Plain integers, because the helpers above take the channel's content as int.
constexpr int R = Channel::RED, G = Channel::GREEN, B = Channel::BLUE, A = Channel::ALPHA;
constexpr int L = Channel::LUMINANCE, D = Channel::DEPTH;

TEST(GLFormatMap, PixelFormatsToOpenGL)
{
    struct Case
    {
        // Printed on failure, since several rows differ in a single channel or bit count.
        const char* name;
        PixelFormat format;
        GLFormat expected;
    };
    // B, G, R with 16 bits each, MSB first, has red first in memory and gives GL_RGB, while the
    // signed R, G, B row gives GL_BGR. In packed types the first listed channel takes the lowest
    // bits: B5 G6 R5 is 5_6_5, and the swapped list is its _REV form. Narrow channels travel in
    // the next larger type, so A4 is sent as bytes and A12 L12 as shorts. Depth of 0 bits leaves
    // the size to the driver. An empty triple means no mapping, as for 7-bit alpha or for red and
    // green of unequal width.
    const Case cases[] = {
        {"RGB888", PixelFormat::RGB888, {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE}},
        {"BGR888", PixelFormat::BGR888, {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE}},
        {"B,G,R lsb", PixelFormat(u(B, 8), u(G, 8), u(R, 8), LSB), {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE}},
        {"RGBA8888", PixelFormat::RGBA8888, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV}},
        {"ABGR8888", PixelFormat::ABGR8888, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8}},
        {"GRAYSCALE", PixelFormat::GRAYSCALE, {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE}},
        {"PALETTE8", PixelFormat::PALETTE8, {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE}},
        {"A4", PixelFormat(u(A, 4), MSB), {GL_ALPHA4, GL_ALPHA, GL_UNSIGNED_BYTE}},
        {"L16", PixelFormat(u(L, 16), MSB), {GL_LUMINANCE16, GL_LUMINANCE, GL_UNSIGNED_SHORT}},
        {"D0", PixelFormat(u(D, 0), MSB), {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_FLOAT}},
        {"D16", PixelFormat(u(D, 16), MSB), {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_FLOAT}},
        {"D32f", PixelFormat(f(D, 32), MSB), {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_FLOAT}},
        {"A8s", PixelFormat(s(A, 8), MSB), {GL_SIGNED_ALPHA8_NV, GL_ALPHA, GL_UNSIGNED_BYTE}},
        {"A16f", PixelFormat(f(A, 16), MSB), {GL_ALPHA16F_ARB, GL_ALPHA, GL_HALF_FLOAT_ARB}},
        {"L32f", PixelFormat(f(L, 32), MSB), {GL_LUMINANCE32F_ARB, GL_LUMINANCE, GL_FLOAT}},
        {"L8A8",
         PixelFormat(u(L, 8), u(A, 8), MSB),
         {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE}},
        {"A12L12",
         PixelFormat(u(A, 12), u(L, 12), MSB),
         {GL_LUMINANCE12_ALPHA12, GL_LUMINANCE_ALPHA, GL_UNSIGNED_SHORT}},
        {"RG16", PixelFormat(u(R, 16), u(G, 16), MSB), {GL_HILO16_NV, GL_HILO_NV, GL_UNSIGNED_SHORT}},
        {"RG8s", PixelFormat(s(R, 8), s(G, 8), MSB), {GL_SIGNED_HILO8_NV, GL_SIGNED_HILO_NV, GL_BYTE}},
        {"L8A8s",
         PixelFormat(s(L, 8), s(A, 8), MSB),
         {GL_SIGNED_LUMINANCE8_ALPHA8_NV, GL_LUMINANCE_ALPHA, GL_BYTE}},
        {"565", PixelFormat(u(B, 5), u(G, 6), u(R, 5), MSB), {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}},
        {"565 swapped",
         PixelFormat(u(R, 5), u(G, 6), u(B, 5), MSB),
         {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5_REV}},
        {"332", PixelFormat(u(B, 2), u(G, 3), u(R, 3), MSB), {GL_R3_G3_B2, GL_RGB, GL_UNSIGNED_BYTE_3_3_2}},
        {"RGB16", PixelFormat(u(B, 16), u(G, 16), u(R, 16), MSB), {GL_RGB16, GL_RGB, GL_UNSIGNED_SHORT}},
        {"RGB8s", PixelFormat(s(R, 8), s(G, 8), s(B, 8), MSB), {GL_SIGNED_RGB8_NV, GL_BGR, GL_BYTE}},
        {"RGB32f", PixelFormat(f(B, 32), f(G, 32), f(R, 32), MSB), {GL_RGB32F_ARB, GL_RGB, GL_FLOAT}},
        {"5551",
         PixelFormat(u(A, 1), u(B, 5), u(G, 5), u(R, 5), MSB),
         {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}},
        {"4444 swapped",
         PixelFormat(u(R, 4), u(G, 4), u(B, 4), u(A, 4), MSB),
         {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_REV}},
        {"1010102",
         PixelFormat(u(A, 2), u(B, 10), u(G, 10), u(R, 10), MSB),
         {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_10_10_10_2}},
        {"RGBA16",
         PixelFormat(u(A, 16), u(B, 16), u(G, 16), u(R, 16), MSB),
         {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT}},
        {"RGBA16f",
         PixelFormat(f(A, 16), f(B, 16), f(G, 16), f(R, 16), MSB),
         {GL_RGBA16F_ARB, GL_RGBA, GL_HALF_FLOAT_ARB}},
        {"RGBs As",
         PixelFormat(u(A, 8), s(B, 8), s(G, 8), s(R, 8), MSB),
         {GL_SIGNED_RGB8_UNSIGNED_ALPHA8_NV, GL_RGBA, GL_BYTE}},
        {"RGBA8s",
         PixelFormat(s(A, 8), s(B, 8), s(G, 8), s(R, 8), MSB),
         {GL_SIGNED_RGBA8_NV, GL_RGBA, GL_BYTE}},
        {"DXT1",
         PixelFormat::COMPRESSED_DXT1,
         {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_UNSIGNED_BYTE}},
        {"DXT1A",
         PixelFormat::COMPRESSED_DXT1A,
         {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_UNSIGNED_BYTE}},
        {"DXT3",
         PixelFormat::COMPRESSED_DXT3,
         {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_UNSIGNED_BYTE}},
        {"DXT5",
         PixelFormat::COMPRESSED_DXT5,
         {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_UNSIGNED_BYTE}},
        // Not supported.
        {"DXT2", PixelFormat::COMPRESSED_DXT2, {}},
        {"XRGB8888", PixelFormat::XRGB8888, {}},
        {"A7", PixelFormat(u(A, 7), MSB), {}},
        {"empty", PixelFormat(), {}},
        {"RG 8+16", PixelFormat(u(R, 8), u(G, 16), MSB), {}},
    };
    for (const Case& c : cases) {
        GLFormat got = toGLFormat(c.format);
        EXPECT_EQ(got, c.expected) << c.name << ": " << got;
        // Support is judged by the internal format alone: zero, as in the empty triple, means
        // unsupported.
        EXPECT_EQ(got.isSupported(), c.expected.internalFormat != 0) << c.name;
    }
}

TEST(GLFormatMap, LsbFormatsMapLikeTheirReversedForm)
{
    // Turning the list round and changing the byte order cancel out: B, G, R MSB first becomes R,
    // G, B LSB first, with red still first in memory.
    for (const PixelFormat& format : {PixelFormat::RGB888, PixelFormat::BGR888, PixelFormat::RGBA8888}) {
        PixelFormat lsb = format.reversed();
        lsb.setByteOrder(LSB);
        // Equality compares the layout in memory and not the spelling, so differently listed
        // formats can be equal. If this failed, the mapping check below would prove nothing.
        ASSERT_EQ(lsb, format); // the same bytes
        EXPECT_EQ(toGLFormat(lsb), toGLFormat(format)) << format;
    }
}

TEST(GLFormatMap, OpenGLStorageBackToPixelFormats)
{
    struct Case
    {
        GLFormat gl;
        PixelFormat expected; // as the pixel buffer takes it: reversed
    };
    // GL_RGBA reaches the same pixel format with GL_UNSIGNED_BYTE and with
    // GL_UNSIGNED_INT_8_8_8_8_REV, so the way back is many to one; without _REV the channel order
    // turns round into ABGR8888.
    const Case cases[] = {
        {{GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE}, PixelFormat::RGB888},
        {{GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE}, PixelFormat::BGR888},
        {{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE}, PixelFormat::RGBA8888},
        {{GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV}, PixelFormat::RGBA8888},
        {{GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8}, PixelFormat::ABGR8888},
        {{GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE}, PixelFormat::GRAYSCALE},
        {{GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}, PixelFormat(u(B, 5), u(G, 6), u(R, 5), MSB)},
        {{GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5_REV}, PixelFormat(u(R, 5), u(G, 6), u(B, 5), MSB)},
        {{GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_10_10_10_2},
         PixelFormat(u(A, 2), u(B, 10), u(G, 10), u(R, 10), MSB)},
        {{GL_SIGNED_HILO8_NV, GL_SIGNED_HILO_NV, GL_BYTE}, PixelFormat(s(G, 8), s(R, 8), MSB)},
    };
    for (const Case& c : cases) {
        PixelFormat got = fromGLFormat(c.gl);
        // The byte order is checked by itself because equality would also accept an LSB-first
        // spelling of the same bytes.
        EXPECT_EQ(got.getByteOrder(), MSB) << c.gl;
        // The conversion lists channels in OpenGL's order, so GL_RGB comes back as R, G, B, MSB
        // first. Reversing gives B, G, R, which is the layout of RGB888. Callers that skip this
        // step get red and blue exchanged.
        EXPECT_EQ(got.reversed(), c.expected) << c.gl << " gave " << got;
    }
    // One channel: the memory order is the channel order.
    const Case singles[] = {
        {{GL_ALPHA16F_ARB, GL_ALPHA, GL_HALF_FLOAT_ARB}, PixelFormat(f(A, 16), MSB)},
        {{GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_FLOAT}, PixelFormat(f(D, 16), MSB)},
        {{GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT}, PixelFormat(u(D, 24), MSB)},
        {{GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT}, PixelFormat(u(D, 16), MSB)},
        {{GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT}, PixelFormat(u(D, 32), MSB)},
        {{GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_FLOAT}, PixelFormat(f(D, 32), MSB)},
        {{GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE}, PixelFormat(u(D, 24), MSB)},
    };
    for (const Case& c : singles)
        EXPECT_EQ(fromGLFormat(c.gl), c.expected) << c.gl;
    // Compressed formats have no channel order to turn round, so they survive the round trip
    // without reversing.
    EXPECT_EQ(fromGLFormat(toGLFormat(PixelFormat::COMPRESSED_DXT1)), PixelFormat::COMPRESSED_DXT1);
    EXPECT_EQ(fromGLFormat(toGLFormat(PixelFormat::COMPRESSED_DXT5)), PixelFormat::COMPRESSED_DXT5);
    // Differs from DXT1 only in the RGBA token, which is what keeps the variant with alpha apart
    // on the way back.
    EXPECT_EQ(
        fromGLFormat({GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_UNSIGNED_BYTE}),
        PixelFormat::COMPRESSED_DXT1A);
    // Pairs outside the rules give an empty format.
    for (GLFormat unknown :
         {GLFormat{GL_RGB8, GL_DEPTH_COMPONENT, GL_FLOAT}, GLFormat{GL_RGB8, GL_RGB, GL_BITMAP},
          GLFormat{GL_HILO8_NV, GL_HILO_NV, GL_FLOAT}, GLFormat{}})
        EXPECT_EQ(fromGLFormat(unknown).getChannelCount(), 0u) << unknown;
}

TEST(GLFormatMap, CompressedSrgbAndText)
{
    // Sized and unsized formats both lead to the generic compressed format with the same channels;
    // 0 says that there is none, as for GL_RGBA16.
    EXPECT_EQ(getCompressedFormat(GL_RGBA8), static_cast<unsigned>(GL_COMPRESSED_RGBA_ARB));
    EXPECT_EQ(getCompressedFormat(GL_RGB), static_cast<unsigned>(GL_COMPRESSED_RGB_ARB));
    EXPECT_EQ(getCompressedFormat(GL_INTENSITY), static_cast<unsigned>(GL_COMPRESSED_INTENSITY_ARB));
    EXPECT_EQ(getCompressedFormat(GL_RGBA16), 0u);
    EXPECT_TRUE(isS3TCFormat(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT));
    // The sRGB variants count as S3TC too, whereas a generic compressed format does not, because
    // it leaves the choice of scheme to the driver.
    EXPECT_TRUE(isS3TCFormat(GL_COMPRESSED_SRGB_S3TC_DXT1_EXT));
    EXPECT_FALSE(isS3TCFormat(GL_COMPRESSED_RGBA_ARB));
    EXPECT_EQ(getSRGBFormat(GL_RGBA8), static_cast<unsigned>(GL_SRGB8_ALPHA8_EXT));
    EXPECT_EQ(getLinearFormat(GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM_ARB),
              static_cast<unsigned>(GL_COMPRESSED_RGBA_BPTC_UNORM_ARB));
    // A format that is already linear gives 0 and not itself, so callers must test the result
    // before using it.
    EXPECT_EQ(getLinearFormat(GL_RGBA8), 0u);
    std::ostringstream text;
    // The stream operator writes internal format, format and data type in that order, by name;
    // failure messages in these tests use it as well.
    text << toGLFormat(PixelFormat::RGB888);
    EXPECT_EQ(text.str(), "GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE");
}

} // namespace
} // namespace quarn::opengl
