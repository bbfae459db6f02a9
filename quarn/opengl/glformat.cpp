/*
 * Translates between PixelFormat, a list of channels with content, width and type, and the OpenGL
 * triple of internal format, pixel format and data type. toGLFormat first brings the channels to
 * one byte order and then picks a mapper by channel count; fromGLFormat goes the other way,
 * through the pixel format and data type. Combinations without a counterpart give an empty result
 * instead of an error. adjustOpenGLPixelFormatForCaps then fits a triple to the driver, usually by
 * creating a trial texture, so it needs a current context. The small lookups between linear, sRGB
 * and compressed formats return 0 when nothing matches.
 */
#include "quarn/opengl/glformat.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <initializer_list>
#include <ostream>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/opengl/errortext.h"
#include "quarn/opengl/opengldisplaycaps.h"

namespace quarn::opengl {

using quarn::graphics::Channel;
using quarn::graphics::PixelFormat;

namespace {

// The linear format comes first and its sRGB counterpart second. No value repeats within a column,
// so getSRGBFormat and getLinearFormat undo each other for the formats listed.
constexpr unsigned SRGB_PAIRS[][2] = {
    {GL_RGB, GL_SRGB_EXT},
    {GL_RGBA, GL_SRGB_ALPHA_EXT},
    {GL_RGB8, GL_SRGB8_EXT},
    {GL_RGBA8, GL_SRGB8_ALPHA8_EXT},
    {GL_COMPRESSED_RGB_ARB, GL_COMPRESSED_SRGB_EXT},
    {GL_COMPRESSED_RGBA_ARB, GL_COMPRESSED_SRGB_ALPHA_EXT},
    {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT},
    {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT},
    {GL_COMPRESSED_RGBA_BPTC_UNORM_ARB, GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM_ARB},
};

constexpr unsigned either(bool swapped, unsigned ifSwapped, unsigned otherwise)
{
    return swapped ? ifSwapped : otherwise;
}

// Width and type of a channel looked up by content; 0 when absent.
struct ChannelInfo
{
    unsigned bits = 0;
    int type = 0;
};

// A missing channel and a channel of width 0 look the same to the callers, which test bits to see
// whether the channel is there.
ChannelInfo channelOf(const PixelFormat& format, int content)
{
    int index = format.findChannel(content);
    if (index < 0)
        return {};
    const Channel& channel = format.getChannel(static_cast<unsigned>(index));
    return {channel.m_bitCount, channel.m_type};
}

// By bit width among 4, 8, 12 and 16: the sized enum and the data type.
GLFormat sizedUnsigned(unsigned bits, unsigned e4, unsigned e8, unsigned e12, unsigned e16, unsigned pixel)
{
    // The data type is the container in client memory, not the stored width: 4 bits travel in a
    // byte and 12 bits in a short. An 8-bit alpha channel thus becomes GL_ALPHA8, GL_ALPHA,
    // GL_UNSIGNED_BYTE.
    switch (bits) {
    case 4:
        return {e4, pixel, GL_UNSIGNED_BYTE};
    case 8:
        return {e8, pixel, GL_UNSIGNED_BYTE};
    case 12:
        return {e12, pixel, GL_UNSIGNED_SHORT};
    case 16:
        return {e16, pixel, GL_UNSIGNED_SHORT};
    default:
        return {};
    }
}

// The 32-bit enum comes before the 16-bit one, the opposite of the rising order in sizedUnsigned.
// Other widths give the empty result.
GLFormat floatFormat(unsigned bits, unsigned e32, unsigned e16, unsigned pixel)
{
    if (bits == 32)
        return {e32, pixel, GL_FLOAT};
    if (bits == 16)
        return {e16, pixel, GL_HALF_FLOAT_ARB};
    return {};
}

GLFormat compressedToGL(const PixelFormat& format)
{
    // The compressed enum also fills the pixel-format slot, which is where fromGLFormat looks for
    // it.
    auto same = [](unsigned e) { return GLFormat{e, e, GL_UNSIGNED_BYTE}; };
    if (format == PixelFormat::COMPRESSED_DXT1)
        return same(GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
    if (format == PixelFormat::COMPRESSED_DXT1A.reversed())
        return same(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT);
    if (format == PixelFormat::COMPRESSED_DXT3)
        return same(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT);
    if (format == PixelFormat::COMPRESSED_DXT5)
        return same(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);
    return {};
}

GLFormat oneChannelToGL(const PixelFormat& format)
{
    const Channel& channel = format.getChannel(0);
    unsigned bits = channel.m_bitCount;
    switch (channel.m_type) {
    case Channel::TYPE_UNSIGNED:
        if (channel.m_content == Channel::ALPHA)
            return sizedUnsigned(bits, GL_ALPHA4, GL_ALPHA8, GL_ALPHA12, GL_ALPHA16, GL_ALPHA);
        // A palette channel is described by the colours it stands for, so its own bit width plays
        // no part.
        if (channel.m_content == Channel::PALETTE)
            return {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
        if (channel.m_content == Channel::LUMINANCE)
            return sizedUnsigned(bits, GL_LUMINANCE4, GL_LUMINANCE8, GL_LUMINANCE12, GL_LUMINANCE16,
                                 GL_LUMINANCE);
        // Unsigned channels of other contents leave the switch here, because a depth channel may
        // be unsigned or floating and is handled below for both.
        break;
    case Channel::TYPE_SIGNED:
        if (bits == 8 && channel.m_content == Channel::ALPHA)
            return {GL_SIGNED_ALPHA8_NV, GL_ALPHA, GL_UNSIGNED_BYTE};
        if (bits == 8 && channel.m_content == Channel::LUMINANCE)
            return {GL_SIGNED_LUMINANCE8_NV, GL_LUMINANCE, GL_UNSIGNED_BYTE};
        return {};
    case Channel::TYPE_FLOAT:
        if (channel.m_content == Channel::ALPHA)
            return floatFormat(bits, GL_ALPHA32F_ARB, GL_ALPHA16F_ARB, GL_ALPHA);
        if (channel.m_content == Channel::LUMINANCE)
            return floatFormat(bits, GL_LUMINANCE32F_ARB, GL_LUMINANCE16F_ARB, GL_LUMINANCE);
        break;
    default:
        return {};
    }
    // Signed channels have returned by now. The data type is GL_FLOAT at every width, even for an
    // unsigned depth channel.
    if (channel.m_content == Channel::DEPTH) {
        switch (bits) {
        // Width 0 means no particular precision and leaves the choice to the driver through the
        // unsized enum. The way back is not symmetric: depthFromGL reads this triple as 32-bit
        // float.
        case 0:
            return {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_FLOAT};
        case 16:
            return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_FLOAT};
        case 24:
            return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT};
        case 32:
            return {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_FLOAT};
        default:
            return {};
        }
    }
    return {};
}

GLFormat twoChannelsToGL(const PixelFormat& format)
{
    // Channels are found by content, so their order does not affect the luminance and alpha match.
    // When the types differ, the common type equals none of those tested below and the result is
    // empty.
    int type = format.getCommonType();
    ChannelInfo luminance = channelOf(format, Channel::LUMINANCE);
    ChannelInfo alpha = channelOf(format, Channel::ALPHA);
    ChannelInfo red = channelOf(format, Channel::RED);
    ChannelInfo green = channelOf(format, Channel::GREEN);
    bool luminanceAlpha = luminance.bits && alpha.bits;
    bool redGreen = red.bits && green.bits;
    auto pair = [](ChannelInfo a, ChannelInfo b, unsigned x, unsigned y) {
        return a.bits == x && b.bits == y;
    };
    if (type == Channel::TYPE_UNSIGNED && luminanceAlpha) {
        const struct
        {
            // Each row gives luminance width, alpha width, sized enum and container type.
            // Luminance 6 with alpha 2 matches the third row and travels as GL_UNSIGNED_BYTE;
            // luminance 2 with alpha 6 matches none.
            unsigned l, a, internal, data;
        } table[] = {{8, 8, GL_LUMINANCE8_ALPHA8, GL_UNSIGNED_BYTE},
                     {4, 4, GL_LUMINANCE4_ALPHA4, GL_UNSIGNED_BYTE},
                     {6, 2, GL_LUMINANCE6_ALPHA2, GL_UNSIGNED_BYTE},
                     {12, 4, GL_LUMINANCE12_ALPHA4, GL_UNSIGNED_SHORT},
                     {12, 12, GL_LUMINANCE12_ALPHA12, GL_UNSIGNED_SHORT},
                     {16, 16, GL_LUMINANCE16_ALPHA16, GL_UNSIGNED_SHORT}};
        for (const auto& row : table)
            if (pair(luminance, alpha, row.l, row.a))
                return {row.internal, GL_LUMINANCE_ALPHA, row.data};
        return {};
    }
    if (type == Channel::TYPE_UNSIGNED && redGreen) {
        // The widths are read by position here, which is enough because both must be equal for
        // either match.
        unsigned first = format.getChannel(0).m_bitCount;
        if (first == 8 && format.getChannel(1).m_bitCount == 8)
            return {GL_HILO8_NV, GL_HILO_NV, GL_UNSIGNED_BYTE};
        if (first == 16 && format.getChannel(1).m_bitCount == 16)
            return {GL_HILO16_NV, GL_HILO_NV, GL_UNSIGNED_SHORT};
        return {};
    }
    if (type == Channel::TYPE_SIGNED && redGreen) {
        if (pair(red, green, 8, 8))
            return {GL_SIGNED_HILO8_NV, GL_SIGNED_HILO_NV, GL_BYTE};
        if (pair(red, green, 16, 16))
            return {GL_SIGNED_HILO16_NV, GL_SIGNED_HILO_NV, GL_SHORT};
        return {};
    }
    if (type == Channel::TYPE_SIGNED && luminanceAlpha && pair(luminance, alpha, 8, 8))
        return {GL_SIGNED_LUMINANCE8_ALPHA8_NV, GL_LUMINANCE_ALPHA, GL_BYTE};
    return {};
}

// The list must hold three widths in the order red, green, blue; its length is not checked before
// the elements are read.
bool hasWidths(ChannelInfo r, ChannelInfo g, ChannelInfo b, std::initializer_list<unsigned> widths)
{
    auto w = widths.begin();
    return r.bits == w[0] && g.bits == w[1] && b.bits == w[2];
}

GLFormat threeChannelsToGL(const PixelFormat& format, bool swapped)
{
    ChannelInfo r = channelOf(format, Channel::RED);
    ChannelInfo g = channelOf(format, Channel::GREEN);
    ChannelInfo b = channelOf(format, Channel::BLUE);
    // Three channels with other contents, or with one of zero width, are not treated as a colour
    // format.
    if (!r.bits || !g.bits || !b.bits)
        return {};
    // For whole bytes or shorts per channel the order is told by the pixel format. The packed
    // layouts below keep GL_RGB and tell it by the data type instead.
    unsigned rgbOrder = swapped ? GL_BGR : GL_RGB;
    switch (format.getCommonType()) {
    case Channel::TYPE_UNSIGNED:
        if (hasWidths(r, g, b, {8, 8, 8}))
            return {GL_RGB8, rgbOrder, GL_UNSIGNED_BYTE};
        // The widths are matched by content, so red first and blue first both arrive here. Red
        // first counts as swapped and takes the _REV type; blue first takes
        // GL_UNSIGNED_SHORT_5_6_5.
        if (hasWidths(r, g, b, {5, 6, 5}))
            return {GL_RGB, GL_RGB, either(swapped, GL_UNSIGNED_SHORT_5_6_5_REV, GL_UNSIGNED_SHORT_5_6_5)};
        if (hasWidths(r, g, b, {3, 3, 2}))
            return {GL_R3_G3_B2, GL_RGB, either(swapped, GL_UNSIGNED_BYTE_2_3_3_REV, GL_UNSIGNED_BYTE_3_3_2)};
        if (hasWidths(r, g, b, {16, 16, 16}))
            return {GL_RGB16, rgbOrder, GL_UNSIGNED_SHORT};
        return {};
    case Channel::TYPE_SIGNED:
        if (hasWidths(r, g, b, {8, 8, 8}))
            return {GL_SIGNED_RGB8_NV, rgbOrder, GL_BYTE};
        return {};
    case Channel::TYPE_FLOAT:
        if (hasWidths(r, g, b, {32, 32, 32}))
            return {GL_RGB32F_ARB, GL_RGB, GL_FLOAT};
        if (hasWidths(r, g, b, {16, 16, 16}))
            return {GL_RGB16F_ARB, GL_RGB, GL_HALF_FLOAT_ARB};
        return {};
    default:
        return {};
    }
}

GLFormat fourChannelsToGL(const PixelFormat& format, bool swapped)
{
    ChannelInfo r = channelOf(format, Channel::RED);
    ChannelInfo g = channelOf(format, Channel::GREEN);
    ChannelInfo b = channelOf(format, Channel::BLUE);
    ChannelInfo a = channelOf(format, Channel::ALPHA);
    if (!r.bits || !g.bits || !b.bits || !a.bits)
        return {};
    auto widths = [&](unsigned rw, unsigned gw, unsigned bw, unsigned aw) {
        return r.bits == rw && g.bits == gw && b.bits == bw && a.bits == aw;
    };
    switch (format.getCommonType()) {
    case Channel::TYPE_UNSIGNED:
        // The _REV type goes with the unswapped order here, while in the three packed cases below
        // it goes with the swapped one. This agrees with PACKED, where the 8_8_8_8_REV row lists
        // red first but the other _REV rows list it last. Changing one side alone breaks the
        // correspondence.
        if (widths(8, 8, 8, 8))
            return {GL_RGBA8, GL_RGBA, either(swapped, GL_UNSIGNED_INT_8_8_8_8, GL_UNSIGNED_INT_8_8_8_8_REV)};
        if (widths(5, 5, 5, 1))
            return {GL_RGB5_A1, GL_RGBA,
                    either(swapped, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_UNSIGNED_SHORT_5_5_5_1)};
        if (widths(4, 4, 4, 4))
            return {GL_RGBA4, GL_RGBA,
                    either(swapped, GL_UNSIGNED_SHORT_4_4_4_4_REV, GL_UNSIGNED_SHORT_4_4_4_4)};
        if (widths(10, 10, 10, 2))
            return {GL_RGB10_A2, GL_RGBA,
                    either(swapped, GL_UNSIGNED_INT_2_10_10_10_REV, GL_UNSIGNED_INT_10_10_10_2)};
        if (widths(16, 16, 16, 16))
            return {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT};
        return {};
    case Channel::TYPE_FLOAT:
        if (widths(32, 32, 32, 32))
            return {GL_RGBA32F_ARB, GL_RGBA, GL_FLOAT};
        if (widths(16, 16, 16, 16))
            return {GL_RGBA16F_ARB, GL_RGBA, GL_HALF_FLOAT_ARB};
        return {};
    case Channel::TYPE_SIGNED:
        if (widths(8, 8, 8, 8))
            return {GL_SIGNED_RGBA8_NV, GL_RGBA, GL_BYTE};
        return {};
    // Mixed channel types end up here. The one mixed layout with an enum is 8-bit signed colour
    // with 8-bit unsigned alpha, so the types are compared channel by channel.
    default:
        if (widths(8, 8, 8, 8) && r.type == Channel::TYPE_SIGNED && g.type == Channel::TYPE_SIGNED &&
            b.type == Channel::TYPE_SIGNED && a.type == Channel::TYPE_UNSIGNED)
            return {GL_SIGNED_RGB8_UNSIGNED_ALPHA8_NV, GL_RGBA, GL_BYTE};
        return {};
    }
}

// Width and type of every channel of an unpacked data type.
bool plainChannel(unsigned dataType, unsigned& bits, int& type)
{
    // False means that the type packs several channels into one value or is unknown; bits and type
    // are then left as they were, and fromGLFormat goes on to the PACKED table.
    switch (dataType) {
    case GL_BYTE:
        bits = 8, type = Channel::TYPE_SIGNED;
        return true;
    case GL_UNSIGNED_BYTE:
        bits = 8, type = Channel::TYPE_UNSIGNED;
        return true;
    case GL_SHORT:
        bits = 16, type = Channel::TYPE_SIGNED;
        return true;
    case GL_UNSIGNED_SHORT:
        bits = 16, type = Channel::TYPE_UNSIGNED;
        return true;
    case GL_INT:
        bits = 32, type = Channel::TYPE_SIGNED;
        return true;
    case GL_UNSIGNED_INT:
        bits = 32, type = Channel::TYPE_UNSIGNED;
        return true;
    case GL_FLOAT:
        bits = 32, type = Channel::TYPE_FLOAT;
        return true;
    case GL_HALF_FLOAT_ARB:
        bits = 16, type = Channel::TYPE_FLOAT;
        return true;
    default:
        return false;
    }
}

// One packed layout, found by the exact pair of pixel format and data type.
struct Packed
{
    unsigned pixelFormat;
    unsigned dataType;
    // Contents and widths in memory order; a width of 0 ends the list.
    int contents[4];
    // The GL_RGB rows give three values, so the fourth is zero-initialised and serves as the end
    // mark.
    unsigned widths[4];
};

constexpr int R = Channel::RED, G = Channel::GREEN, B = Channel::BLUE, A = Channel::ALPHA;

// The packed layouts, listed so that the reversed result is the format that
// maps to the same pair.
constexpr Packed PACKED[] = {
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {R, G, B}, {5, 6, 5}},
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5_REV, {B, G, R}, {5, 6, 5}},
    {GL_RGB, GL_UNSIGNED_BYTE_3_3_2, {R, G, B}, {3, 3, 2}},
    {GL_RGB, GL_UNSIGNED_BYTE_2_3_3_REV, {B, G, R}, {2, 3, 3}},
    {GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, {R, G, B, A}, {8, 8, 8, 8}},
    {GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, {A, B, G, R}, {8, 8, 8, 8}},
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, {R, G, B, A}, {5, 5, 5, 1}},
    {GL_RGBA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {A, B, G, R}, {1, 5, 5, 5}},
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, {R, G, B, A}, {4, 4, 4, 4}},
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {A, B, G, R}, {4, 4, 4, 4}},
    {GL_RGBA, GL_UNSIGNED_INT_10_10_10_2, {R, G, B, A}, {10, 10, 10, 2}},
    {GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, {A, B, G, R}, {2, 10, 10, 10}},
};

// Builds a format whose channels all share one width and type. Marking it MSB first matters
// because toGLFormat reverses formats marked LSB first.
PixelFormat channelsInMemoryOrder(std::initializer_list<int> contents, unsigned bits, int type)
{
    PixelFormat result;
    result.setByteOrder(PixelFormat::BYTE_ORDER_MSB_FIRST);
    for (int content : contents)
        result.addChannel(Channel(content, bits, type));
    return result;
}

PixelFormat depthFromGL(const GLFormat& format)
{
    // The data type decides between float and unsigned, while the width comes from the internal
    // format where that is sized. GL_DEPTH_COMPONENT24 with GL_UNSIGNED_INT therefore gives 24
    // unsigned bits, not 32.
    int type = format.dataType == GL_FLOAT ? Channel::TYPE_FLOAT : Channel::TYPE_UNSIGNED;
    unsigned bits = 0;
    switch (format.internalFormat) {
    case GL_DEPTH_COMPONENT16:
        bits = 16;
        break;
    case GL_DEPTH_COMPONENT24:
        bits = 24;
        break;
    case GL_DEPTH_COMPONENT32:
        bits = 32;
        break;
    // The unsized enum says nothing about precision, so the width is taken from the data type: 16
    // for unsigned short, 32 for unsigned int or float, and 24 for the rest.
    case GL_DEPTH_COMPONENT:
        if (format.dataType == GL_UNSIGNED_SHORT)
            bits = 16;
        else if (format.dataType == GL_UNSIGNED_INT || format.dataType == GL_FLOAT)
            bits = 32;
        else
            bits = 24;
        break;
    // A triple with a depth pixel format but some other internal format gives an empty
    // PixelFormat.
    default:
        return {};
    }
    return channelsInMemoryOrder({Channel::DEPTH}, bits, type);
}

} // namespace

GLFormat toGLFormat(const PixelFormat& original)
{
    // After this step the mappers and the test for swapped channels have a single byte order to
    // consider.
    PixelFormat format =
        original.getByteOrder() == PixelFormat::BYTE_ORDER_LSB_FIRST ? original.reversed() : original;
    // Compressed formats are compared as a whole, so they have to leave before the mapping by
    // channel count.
    if (format.hasCompressedType())
        return compressedToGL(format);
    // The count is tested first so that channel 2 exists when it is read. MSB-first channels R, G,
    // B of 8 bits count as swapped and map to GL_BGR, while B, G, R map to GL_RGB; A, B, G, R is
    // not swapped either, since its first channel is alpha.
    bool swapped = format.getChannelCount() >= 3 && format.getChannel(0).m_content == Channel::RED &&
                   format.getChannel(2).m_content == Channel::BLUE;
    switch (format.getChannelCount()) {
    case 1:
        return oneChannelToGL(format);
    case 2:
        return twoChannelsToGL(format);
    case 3:
        return threeChannelsToGL(format, swapped);
    case 4:
        return fourChannelsToGL(format, swapped);
    default:
        return {};
    }
}

PixelFormat fromGLFormat(const GLFormat& format)
{
    // The pixel format leads; the internal format is consulted only for depth. Compressed, depth
    // and two-channel HILO formats are settled here, before the general handling by data type.
    switch (format.pixelFormat) {
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT:
        return PixelFormat::COMPRESSED_DXT1;
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
        return PixelFormat::COMPRESSED_DXT1A;
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
        return PixelFormat::COMPRESSED_DXT3;
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
        return PixelFormat::COMPRESSED_DXT5;
    case GL_DEPTH_COMPONENT:
        return depthFromGL(format);
    case GL_HILO_NV:
        if (format.dataType == GL_UNSIGNED_BYTE || format.dataType == GL_UNSIGNED_SHORT)
            return channelsInMemoryOrder({R, G}, format.dataType == GL_UNSIGNED_BYTE ? 8 : 16,
                                         Channel::TYPE_UNSIGNED);
        return {};
    case GL_SIGNED_HILO_NV:
        if (format.dataType == GL_BYTE || format.dataType == GL_SHORT)
            return channelsInMemoryOrder({R, G}, format.dataType == GL_BYTE ? 8 : 16, Channel::TYPE_SIGNED);
        return {};
    default:
        break;
    }
    unsigned bits = 0;
    int type = 0;
    // Data types with one value per channel need no table: GL_LUMINANCE_ALPHA with
    // GL_UNSIGNED_BYTE becomes luminance 8 and alpha 8, both unsigned.
    if (plainChannel(format.dataType, bits, type)) {
        switch (format.pixelFormat) {
        case GL_ALPHA:
            return channelsInMemoryOrder({A}, bits, type);
        case GL_LUMINANCE:
            return channelsInMemoryOrder({Channel::LUMINANCE}, bits, type);
        case GL_LUMINANCE_ALPHA:
            return channelsInMemoryOrder({Channel::LUMINANCE, A}, bits, type);
        case GL_RGB:
            return channelsInMemoryOrder({R, G, B}, bits, type);
        case GL_BGR:
            return channelsInMemoryOrder({B, G, R}, bits, type);
        case GL_RGBA:
            return channelsInMemoryOrder({R, G, B, A}, bits, type);
        default:
            return {};
        }
    }
    // Both enums must match a row. GL_RGB with GL_UNSIGNED_SHORT_5_6_5 gives red 5, green 6, blue
    // 5 and stops at the zero width; a pair without a row gives an empty format.
    for (const Packed& packed : PACKED) {
        if (packed.pixelFormat != format.pixelFormat || packed.dataType != format.dataType)
            continue;
        PixelFormat result;
        result.setByteOrder(PixelFormat::BYTE_ORDER_MSB_FIRST);
        for (int i = 0; i < 4 && packed.widths[i] != 0; ++i)
            result.addChannel(Channel(packed.contents[i], packed.widths[i], Channel::TYPE_UNSIGNED));
        return result;
    }
    return {};
}

unsigned getCompressedFormat(unsigned internalFormat)
{
    // The results are generic compressed formats, for which the driver chooses the actual scheme.
    // Only unsized formats and the 8-bit RGB and RGBA ones have an entry; 0 means no compressed
    // counterpart.
    switch (internalFormat) {
    case GL_ALPHA:
        return GL_COMPRESSED_ALPHA_ARB;
    case GL_RGB:
    case GL_RGB8:
        return GL_COMPRESSED_RGB_ARB;
    case GL_RGBA:
    case GL_RGBA8:
        return GL_COMPRESSED_RGBA_ARB;
    case GL_LUMINANCE:
        return GL_COMPRESSED_LUMINANCE_ARB;
    case GL_LUMINANCE_ALPHA:
        return GL_COMPRESSED_LUMINANCE_ALPHA_ARB;
    case GL_INTENSITY:
        return GL_COMPRESSED_INTENSITY_ARB;
    default:
        return 0;
    }
}

// Covers the linear and the sRGB variants, so the answer does not depend on whether an sRGB format
// has been replaced yet.
bool isS3TCFormat(unsigned internalFormat)
{
    switch (internalFormat) {
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
    case GL_COMPRESSED_SRGB_S3TC_DXT1_EXT:
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT:
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT:
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT:
        return true;
    default:
        return false;
    }
}

unsigned getSRGBFormat(unsigned linearFormat)
{
    for (const auto& pair : SRGB_PAIRS)
        if (pair[0] == linearFormat)
            return pair[1];
    return 0;
}

// A format that is already linear is not in the second column and gives 0, so callers must keep
// their own value in that case.
unsigned getLinearFormat(unsigned srgbFormat)
{
    for (const auto& pair : SRGB_PAIRS)
        if (pair[1] == srgbFormat)
            return pair[0];
    return 0;
}

namespace {

// Creates a 1 x 1 texture with the triple and reads what the driver stored.
// A refused format raises an OpenGL error, which is read here so that it
// turns into the "unsupported" answer instead of failing a later step.
void probeInternalFormat(GLFormat& format)
{
    // Errors already pending are not the probe's; they would be taken for its own.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // The caller's binding is remembered because the probe has to bind its own texture to the same
    // target.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer allocates the level without uploading any data; the driver still checks the
    // whole triple.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internalFormat), 1, 1, 0, format.pixelFormat,
                 format.dataType, nullptr);
    bool refused = false;
    // Several errors can be pending, so the queue is emptied. The limit of 64 ends the loop even
    // if glGetError never returns GL_NO_ERROR.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
        refused = true;
    GLint stored = 0;
    GLint depthBits = 0;
    if (!refused) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &stored);
        // An unsized answer does not tell the precision, so the depth size is asked for separately
        // while the texture still exists.
        if (stored == GL_DEPTH_COMPONENT)
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &depthBits);
    }
    // Deleting a bound texture resets the binding to 0, so the earlier one is restored afterwards.
    // This happens before the refusal is handled, so both outcomes leave the caller's binding in
    // place.
    glDeleteTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (refused) {
        QUARN_LOG(LOG_WARNING) << "Texture format not supported by the driver: " << format << std::endl;
        // The empty triple is how the caller learns of the refusal; no exception is thrown here.
        format = {};
        return;
    }
    // The driver may store another format than requested, such as a sized one for GL_RGBA, and the
    // triple then names what is really stored. A 0 means that the query gave no answer, so the
    // requested format stays.
    if (stored != 0)
        format.internalFormat = static_cast<unsigned>(stored);
    // With 24 depth bits reported, GL_DEPTH_COMPONENT becomes GL_DEPTH_COMPONENT24. Sizes other
    // than 16, 24 and 32 keep the unsized enum.
    if (stored == GL_DEPTH_COMPONENT) {
        switch (depthBits) {
        case 16:
            format.internalFormat = GL_DEPTH_COMPONENT16;
            break;
        case 24:
            format.internalFormat = GL_DEPTH_COMPONENT24;
            break;
        case 32:
            format.internalFormat = GL_DEPTH_COMPONENT32;
            break;
        default:
            break;
        }
    }
}

} // namespace

// Changes the triple in place, and the order of the steps matters: each later step works on what
// the earlier ones left. An empty triple on return means unsupported, whereas missing S3TC support
// throws.
void adjustOpenGLPixelFormatForCaps(GLFormat& format, const OpenGLDisplayCaps& caps)
{
    using C = OpenGLDisplayCaps;
    bool floating = format.dataType == GL_FLOAT || format.dataType == GL_HALF_FLOAT_ARB;
    // Depth is exempt because the depth triples from oneChannelToGL use GL_FLOAT as their data
    // type even for ordinary depth textures.
    if (!caps.has(C::OGL_ARB_TEXTURE_FLOAT) && floating && format.pixelFormat != GL_DEPTH_COMPONENT) {
        QUARN_LOG(LOG_WARNING) << "ARB_texture_float extension not supported!" << std::endl;
        format = {};
        return;
    }
    // Only the client data type changes; an internal format such as GL_RGBA16F_ARB stays. The
    // pixel data must then be supplied as 32-bit floats.
    if (!caps.has(C::OGL_ARB_HALF_FLOAT_PIXEL) && format.dataType == GL_HALF_FLOAT_ARB) {
        QUARN_LOG(LOG_WARNING) << "ARB_half_float_pixel extension not supported!" << std::endl;
        format.dataType = GL_FLOAT;
    }
    if (!caps.has(C::OGL_EXT_TEXTURE_SRGB)) {
        QUARN_LOG(LOG_WARNING) << "EXT_texture_sRGB extension not supported!" << std::endl;
        // GL_SRGB8_ALPHA8_EXT becomes GL_RGBA8 here. A compressed sRGB format becomes its linear
        // S3TC partner, which the next test still recognises.
        if (unsigned linear = getLinearFormat(format.internalFormat))
            format.internalFormat = linear;
    }
    if (isS3TCFormat(format.internalFormat)) {
        if (!caps.has(C::OGL_EXT_TEXTURE_COMPRESSION_S3TC))
            QUARN_THROW(quarn::core::Exception, "EXT_texture_compression_s3tc not supported!");
        // S3TC formats skip the probe: their pixel-format slot holds the compressed enum, which
        // glTexImage2D does not accept as a pixel format.
        return;
    }
    // The probe empties the OpenGL error queue, so a caller interested in earlier errors has to
    // read them before calling this function.
    probeInternalFormat(format);
}

std::ostream& operator<<(std::ostream& out, const GLFormat& format)
{
    // Prints for example "GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE"; enums without a row in
    // getEnumName's table appear in hexadecimal.
    return out << getEnumName(format.internalFormat) << ", " << getEnumName(format.pixelFormat) << ", "
               << getEnumName(format.dataType);
}

} // namespace quarn::opengl
