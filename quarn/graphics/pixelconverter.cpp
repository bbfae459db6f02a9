/*
 * Chooses the direct converter for a pair of pixel formats, or reports that there is none. In
 * create, formats of an unfit type or without a whole byte per pixel are turned away first; kindOf
 * then reduces both formats to channel shapes and maps the pair to a kind, and make builds the
 * class for that kind on a 32-bit or 64-bit value type. Null is an ordinary result that callers
 * must test for. Shapes ignore the order and width of channels, which the converters look up
 * themselves when constructed.
 */
#include "quarn/graphics/pixelconverter.h"

#include <algorithm>

#include "quarn/graphics/pixelconverters.h"

namespace quarn::graphics {

namespace {

// The channel shapes the direct converters know.
enum Shape { SHAPE_OTHER, SHAPE_LUMINANCE, SHAPE_PALETTE, SHAPE_ALPHA, SHAPE_LUMINANCE_ALPHA, SHAPE_RGB, SHAPE_RGBA, SHAPE_RGBX };

// Channels are matched by content, not position, so RGB and BGR have the same shape. Formats with
// no channels, more than four, or a fourth that is neither alpha nor ignored end as SHAPE_OTHER,
// which kindOf never converts from.
Shape shapeOf(const PixelFormat& format)
{
    const unsigned count = format.getChannelCount();
    if (count == 1) {
        switch (format.getChannel(0).m_content) {
        case Channel::LUMINANCE: return SHAPE_LUMINANCE;
        case Channel::PALETTE: return SHAPE_PALETTE;
        case Channel::ALPHA: return SHAPE_ALPHA;
        default: return SHAPE_OTHER;
        }
    }
    if (count == 2)
        return format.hasChannelContent(Channel::LUMINANCE) && format.hasChannelContent(Channel::ALPHA)
                   ? SHAPE_LUMINANCE_ALPHA
                   : SHAPE_OTHER;
    const bool rgb = format.hasChannelContent(Channel::RED) && format.hasChannelContent(Channel::GREEN) &&
                     format.hasChannelContent(Channel::BLUE);
    if (!rgb)
        return SHAPE_OTHER;
    if (count == 3)
        return SHAPE_RGB;
    if (count == 4 && format.hasChannelContent(Channel::ALPHA))
        return SHAPE_RGBA;
    if (count == 4 && format.hasChannelContent(Channel::IGNORED))
        return SHAPE_RGBX;
    return SHAPE_OTHER;
}

enum Kind {
    KIND_NONE,
    KIND_L_TO_RGB,
    KIND_L_TO_RGBA,
    KIND_P_TO_RGB,
    KIND_P_TO_RGBA,
    KIND_A_TO_RGBA,
    KIND_LA_TO_RGBA,
    KIND_RGB_TO_L,
    KIND_RGB_TO_RGB,
    KIND_RGB_TO_RGBA,
    KIND_RGBA_TO_A,
    KIND_RGBA_TO_LA,
    KIND_RGBA_TO_RGBA
};

Kind kindOf(const PixelFormat& sourceFormat, const PixelFormat& targetFormat)
{
    const Shape source = shapeOf(sourceFormat);
    const Shape target = shapeOf(targetFormat);
    // An ignored channel needs no value, so RGB and RGBX targets share one converter; the ignored
    // bits are written as 0.
    const bool toRGBorX = target == SHAPE_RGB || target == SHAPE_RGBX;
    switch (source) {
    case SHAPE_LUMINANCE:
        return toRGBorX ? KIND_L_TO_RGB : target == SHAPE_RGBA ? KIND_L_TO_RGBA : KIND_NONE;
    case SHAPE_PALETTE:
        return toRGBorX ? KIND_P_TO_RGB : target == SHAPE_RGBA ? KIND_P_TO_RGBA : KIND_NONE;
    case SHAPE_ALPHA:
        // Tied to this one target because the alpha converter writes the constant 255 as colour,
        // which is full intensity only in 8-bit channels.
        return targetFormat.getChannelCount() == 4 && targetFormat == PixelFormat::RGBA8888 ? KIND_A_TO_RGBA
                                                                                             : KIND_NONE;
    case SHAPE_LUMINANCE_ALPHA:
        return target == SHAPE_RGBA ? KIND_LA_TO_RGBA : KIND_NONE;
    case SHAPE_RGB:
        return target == SHAPE_LUMINANCE ? KIND_RGB_TO_L
               : toRGBorX                ? KIND_RGB_TO_RGB
               : target == SHAPE_RGBA    ? KIND_RGB_TO_RGBA
                                         : KIND_NONE;
    // The ignored source channel is never read, so this shape converts just as RGB does, and an
    // RGBA target gets full alpha instead of the ignored bits.
    case SHAPE_RGBX:
        return target == SHAPE_LUMINANCE ? KIND_RGB_TO_L
               : toRGBorX                ? KIND_RGB_TO_RGB
               : target == SHAPE_RGBA    ? KIND_RGB_TO_RGBA
                                         : KIND_NONE;
    case SHAPE_RGBA:
        // Going to RGB or RGBX drops the alpha without blending. A target with luminance alone has
        // no direct converter from this shape, unlike from RGB.
        return target == SHAPE_ALPHA             ? KIND_RGBA_TO_A
               : target == SHAPE_LUMINANCE_ALPHA ? KIND_RGBA_TO_LA
               : toRGBorX                        ? KIND_RGB_TO_RGB
               : target == SHAPE_RGBA            ? KIND_RGBA_TO_RGBA
                                                 : KIND_NONE;
    default:
        return KIND_NONE;
    }
}

// T must hold a whole pixel of either format; create makes sure of that before calling. The new
// object is returned raw and becomes counted when create hands it back as a PixelConverterRefPtr.
template <class T>
PixelConverter* make(Kind kind, const PixelFormat& source, const PixelFormat& target)
{
    switch (kind) {
    case KIND_L_TO_RGB: return new PixelConverterLuminanceUnsignedToRGBUnsigned<T>(source, target);
    case KIND_L_TO_RGBA: return new PixelConverterLuminanceUnsignedToRGBAUnsigned<T>(source, target);
    case KIND_P_TO_RGB: return new PixelConverterPaletteToRGB<T>(source, target);
    case KIND_P_TO_RGBA: return new PixelConverterPaletteToRGBA<T>(source, target);
    case KIND_A_TO_RGBA: return new PixelConverterAlphaUnsignedToRGBAUnsigned<T>(source, target);
    case KIND_LA_TO_RGBA: return new PixelConverterLuminanceAlphaUnsignedToRGBAUnsigned<T>(source, target);
    case KIND_RGB_TO_L: return new PixelConverterRGBUnsignedToLuminanceUnsigned<T>(source, target);
    case KIND_RGB_TO_RGB: return new PixelConverterRGBUnsignedToRGBUnsigned<T>(source, target);
    case KIND_RGB_TO_RGBA: return new PixelConverterRGBUnsignedToRGBAUnsigned<T>(source, target);
    case KIND_RGBA_TO_A: return new PixelConverterRGBAUnsignedToAlphaUnsigned<T>(source, target);
    case KIND_RGBA_TO_LA: return new PixelConverterRGBAUnsignedToLuminanceAlphaUnsigned<T>(source, target);
    case KIND_RGBA_TO_RGBA: return new PixelConverterRGBAUnsignedToRGBAUnsigned<T>(source, target);
    default: return nullptr;
    }
}

} // namespace

// The plain fallback, with one virtual call per pixel. The steps are in bytes and may exceed the
// pixel size, which skips the bytes between pixels. A count of 0 touches neither buffer.
void PixelConverter::convertPixels(const std::uint8_t* source, std::uint32_t sourceStep, std::uint8_t* target,
                                   std::uint32_t targetStep, std::uint32_t count, const Palette* palette)
{
    for (std::uint32_t i = 0; i < count; ++i, source += sourceStep, target += targetStep)
        convertPixel(source, target, palette);
}

PixelConverterRefPtr PixelConverter::create(const PixelFormat& source, const PixelFormat& target)
{
    if (source.getCommonType() != Channel::TYPE_UNSIGNED || target.getCommonType() != Channel::TYPE_UNSIGNED)
        return nullptr;
    // Reading a pixel walks its bytes; a format narrower than a byte has none.
    if (source.getBytesPerPixel() == 0 || target.getBytesPerPixel() == 0)
        return nullptr;
    const Kind kind = kindOf(source, target);
    if (kind == KIND_NONE)
        return nullptr;
    // One type carries both the value read and the value written, so the wider format decides. A
    // 16-bit source with a 32-bit target uses 32 bits; four channels of 16 bits on either side
    // need 64. Bytes are tested too, since a format may occupy more bytes than its channels fill.
    const std::uint32_t bits = std::max(source.getTotalBits(), target.getTotalBits());
    const std::uint32_t bytes = std::max(source.getBytesPerPixel(), target.getBytesPerPixel());
    if (bits <= 32 && bytes <= 4)
        return make<std::uint32_t>(kind, source, target);
    if (bits <= 64 && bytes <= 8)
        return make<std::uint64_t>(kind, source, target);
    // Wider pixels, such as four 32-bit channels, have no direct converter.
    return nullptr;
}

} // namespace quarn::graphics
