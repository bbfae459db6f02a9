/*
 * Converts pixels by reading each one into an integer, moving its channels with shifts and masks,
 * and writing the resulting integer. The base template records where each channel lies in both
 * formats and supplies the loops; a derived class supplies only convert, which builds the target
 * value by joining channel parts with OR. The loops receive the concrete class as a template
 * parameter, so convert is called without virtual dispatch, once per pixel. Channels whose source
 * width is known go through rescale, while luminance, palette entries and computed values go
 * through fit. After construction the converters keep no changing state.
 */
#pragma once

#include <array>
#include <cstdint>

#include "quarn/graphics/palette.h"
#include "quarn/graphics/pixelconverter.h"
#include "quarn/graphics/pixelvalue.h"

namespace quarn::graphics {

// The direct converters. T holds one pixel value: 32 bits for formats of at
// most 32 bits, 64 bits for formats of at most 64 bits. Each converter finds
// the channels it reads and writes by content when it is made; a channel a
// format lacks reads as 0 and is not written.
template <class T>
class PixelConverterUnsignedToUnsigned : public PixelConverter
{
public:
    // Declared pure again, so this base stays abstract and each usable converter has to supply its
    // own.
    void convertPixel(const void* source, void* target, const Palette* palette) override = 0;

    PixelConverterUnsignedToUnsigned(const PixelFormat& source, const PixelFormat& target)
        : m_source(source), m_target(target), m_swapSource(source.hasSwappedChannels()),
          m_swapTarget(target.hasSwappedChannels())
    {
        // The order must match the Slot enum, because the loop uses the same index for both.
        static constexpr std::int32_t contents[SLOT_COUNT] = {Channel::RED,   Channel::GREEN,     Channel::BLUE,
                                                              Channel::ALPHA, Channel::LUMINANCE, Channel::PALETTE};
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            m_in[slot] = placeOf(source, contents[slot]);
            m_out[slot] = placeOf(target, contents[slot]);
        }
    }

protected:
    enum Slot { SLOT_RED, SLOT_GREEN, SLOT_BLUE, SLOT_ALPHA, SLOT_LUMINANCE, SLOT_PALETTE, SLOT_COUNT };

    // A width of 0 marks a channel the format lacks: its mask is empty, so reading and writing it
    // both give 0.
    struct Place
    {
        std::uint32_t shift = 0;
        std::uint32_t bits = 0;
    };

    // Reads, converts with Self::convert and writes: one pixel, or a run.
    template <class Self>
    static void runOne(const Self& self, const void* source, void* target, const Palette* palette)
    {
        const T value = pixelvalue::read<T>(static_cast<const std::uint8_t*>(source), self.m_source, self.m_swapSource);
        pixelvalue::write<T>(self.convert(value, palette), static_cast<std::uint8_t*>(target), self.m_target,
                             self.m_swapTarget);
    }
    template <class Self>
    static void runMany(const Self& self, const std::uint8_t* source, std::uint32_t sourceStep, std::uint8_t* target,
                        std::uint32_t targetStep, std::uint32_t count, const Palette* palette)
    {
        const unsigned in = self.m_source.getBytesPerPixel();
        const unsigned out = self.m_target.getBytesPerPixel();
        // Packed pixels of 1 to 4 bytes without swapped channels, the usual
        // case, take a loop whose byte counts are constants.
        if (!self.m_swapSource && !self.m_swapTarget && in == sourceStep && out == targetStep && in >= 1 &&
            in <= 4 && out >= 1 && out <= 4 && sizeof(T) >= 4) {
            runFixedSource(self, source, target, count, palette, in, out);
            return;
        }
        for (std::uint32_t i = 0; i < count; ++i, source += sourceStep, target += targetStep)
            runOne(self, source, target, palette);
    }

    template <class Self>
    static void runFixedSource(const Self& self, const std::uint8_t* source, std::uint8_t* target,
                               std::uint32_t count, const Palette* palette, unsigned in, unsigned out)
    {
        switch (in) {
        case 1: runFixedTarget<Self, 1>(self, source, target, count, palette, out); break;
        case 2: runFixedTarget<Self, 2>(self, source, target, count, palette, out); break;
        case 3: runFixedTarget<Self, 3>(self, source, target, count, palette, out); break;
        // Stands for 4 alone, as runMany lets only 1 to 4 through.
        default: runFixedTarget<Self, 4>(self, source, target, count, palette, out); break;
        }
    }

    template <class Self, unsigned IN>
    static void runFixedTarget(const Self& self, const std::uint8_t* source, std::uint8_t* target,
                               std::uint32_t count, const Palette* palette, unsigned out)
    {
        switch (out) {
        case 1: runFixed<Self, IN, 1>(self, source, target, count, palette); break;
        case 2: runFixed<Self, IN, 2>(self, source, target, count, palette); break;
        case 3: runFixed<Self, IN, 3>(self, source, target, count, palette); break;
        default: runFixed<Self, IN, 4>(self, source, target, count, palette); break;
        }
    }

    // With IN and OUT as template constants, the steps and byte counts are fixed for each
    // instance. There are 16 combinations per converter and value type.
    template <class Self, unsigned IN, unsigned OUT>
    static void runFixed(const Self& self, const std::uint8_t* source, std::uint8_t* target, std::uint32_t count,
                         const Palette* palette)
    {
        // The byte orders are the same for the whole run, so they are looked up once, outside the
        // loop.
        const bool inMsb = self.m_source.getByteOrder() == PixelFormat::BYTE_ORDER_MSB_FIRST;
        const bool outMsb = self.m_target.getByteOrder() == PixelFormat::BYTE_ORDER_MSB_FIRST;
        for (std::uint32_t i = 0; i < count; ++i, source += IN, target += OUT) {
            const T value = pixelvalue::readFixed<T, IN>(source, inMsb);
            pixelvalue::writeFixed<T, OUT>(self.convert(value, palette), target, outMsb);
        }
    }

    // With a 5-bit red at shift 11, the value 0xF800 gives 31.
    T in(T value, int slot) const { return shr(value, m_in[slot].shift) & pixelvalue::mask<T>(m_in[slot].bits); }

    // The mask is applied before the shift so that a value too wide for its channel cannot spill
    // into its neighbour. This is what lets convert join parts with OR.
    T put(T value, int slot) const { return shl(value & pixelvalue::mask<T>(m_out[slot].bits), m_out[slot].shift); }

    // A channel of known width into the target channel's width.
    T rescale(T value, int sourceSlot, int targetSlot) const
    {
        // Narrowing drops the low bits, so 255 in eight bits becomes 31 in five. Widening fills
        // them with zeros, so 31 in five bits becomes 248 in eight.
        const std::uint32_t from = m_in[sourceSlot].bits;
        const std::uint32_t to = m_out[targetSlot].bits;
        if (to < from)
            value = shr(value, from - to);
        else if (to > from)
            value = shl(value, to - from);
        return put(value, targetSlot);
    }

    // A value of no known width: kept when it fits, else its highest bits.
    T fit(std::uint64_t value, int targetSlot) const
    {
        const std::uint32_t bits = m_out[targetSlot].bits;
        // Must come before the shifts: with a width of 0, bits - 1 would wrap around.
        if (bits == 0)
            return 0;
        // The first test avoids shifting by 64, which is undefined. The value is at least 2
        // inside, so the search for its highest bit ends. For 200 and five bits, the highest bit
        // is 7, the shift is 3 and the result is 25.
        if (bits < 64 && value >= (std::uint64_t(1) << bits)) {
            unsigned highest = 63;
            while (!(value >> highest))
                --highest;
            value >>= highest - (bits - 1);
        }
        return put(T(value), targetSlot);
    }

    // Full value at any width: 1 for a 1-bit alpha, 255 for an 8-bit one, and 0 when the target
    // has no such channel.
    T ones(int targetSlot) const { return put(T(~T(0)), targetSlot); }

    // Weights the channels for perceived brightness and cuts off the fraction: red 200 alone gives
    // 59.8, returned as 59. The result belongs to no channel width, which is why callers pass it
    // to fit.
    std::uint64_t luma(T value) const
    {
        const float sum = 0.299f * float(in(value, SLOT_RED)) + 0.587f * float(in(value, SLOT_GREEN)) +
                          0.114f * float(in(value, SLOT_BLUE));
        return std::uint64_t(sum);
    }

    // Held by value, so a converter can outlive the formats it was created from.
    PixelFormat m_source;
    PixelFormat m_target;
    bool m_swapSource;
    bool m_swapTarget;
    Place m_in[SLOT_COUNT];
    Place m_out[SLOT_COUNT];

private:
    static Place placeOf(const PixelFormat& format, std::int32_t content)
    {
        // A negative index means the format has no such channel.
        const int index = format.findChannel(content);
        if (index < 0)
            return Place();
        return Place{format.getChannel(unsigned(index)).m_shift, format.getChannel(unsigned(index)).m_bitCount};
    }
    // Shifting by the full width of T or more is undefined in C++. That count does occur, for
    // instance when rescale meets a 32-bit channel on one side and a missing one on the other, so
    // it gives 0 here.
    static T shl(T value, std::uint32_t count) { return count >= sizeof(T) * 8 ? T(0) : T(value << count); }
    static T shr(T value, std::uint32_t count) { return count >= sizeof(T) * 8 ? T(0) : T(value >> count); }
};

// The members below follow one pattern: convert is the whole rule, the two
// overrides only run it.
#define QUARN_PIXEL_CONVERTER_RUN(Class) /* Class names the converter */                                                                        \
    void convertPixel(const void* source, void* target, const Palette* palette) override                      \
    {                                                                                                          \
        this->runOne(*this, source, target, palette);                                                          \
    }                                                                                                          \
    void convertPixels(const std::uint8_t* source, std::uint32_t sourceStep, std::uint8_t* target,             \
                       std::uint32_t targetStep, std::uint32_t count, const Palette* palette) override         \
    {                                                                                                          \
        this->runMany(*this, source, sourceStep, target, targetStep, count, palette);                          \
    }

// Gives red, green and blue the same luminance, which makes grey. The inherited helpers need
// this-> here and in the classes below, because names in a base that depends on T are not found
// otherwise.
template <class T>
class PixelConverterLuminanceUnsignedToRGBUnsigned : public PixelConverterUnsignedToUnsigned<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using Base::Base;
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterLuminanceUnsignedToRGBUnsigned);
    T convert(T value, const Palette*) const
    {
        const T l = this->in(value, Base::SLOT_LUMINANCE);
        // Luminance 200 into 5-6-5 bits gives 25, 50 and 25, as each channel keeps as many of the
        // top bits as it has room for.
        return this->fit(l, Base::SLOT_RED) | this->fit(l, Base::SLOT_GREEN) | this->fit(l, Base::SLOT_BLUE);
    }
};

template <class T>
class PixelConverterLuminanceUnsignedToRGBAUnsigned : public PixelConverterUnsignedToUnsigned<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using Base::Base;
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterLuminanceUnsignedToRGBAUnsigned);
    // The source has no alpha, so the pixel is made fully opaque.
    T convert(T value, const Palette*) const
    {
        const T l = this->in(value, Base::SLOT_LUMINANCE);
        return this->fit(l, Base::SLOT_RED) | this->fit(l, Base::SLOT_GREEN) | this->fit(l, Base::SLOT_BLUE) |
               this->ones(Base::SLOT_ALPHA);
    }
};

template <class T>
class PixelConverterPaletteToRGB : public PixelConverterUnsignedToUnsigned<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using Base::Base;
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterPaletteToRGB);
    T convert(T value, const Palette* palette) const
    {
        // The pixel value is an index, not a colour, so it is looked up at its full width and
        // never rescaled. The entry's bytes are red, green and blue in that order; 255, 128, 0
        // become 31, 32, 0 in 5-6-5 bits.
        const std::array<std::uint8_t, 4> entry = Palette::entryOf(palette, std::uint64_t(this->in(value, Base::SLOT_PALETTE)));
        return this->fit(entry[0], Base::SLOT_RED) | this->fit(entry[1], Base::SLOT_GREEN) |
               this->fit(entry[2], Base::SLOT_BLUE);
    }
};

// The entry's alpha is not used: palette images are opaque.
template <class T>
class PixelConverterPaletteToRGBA : public PixelConverterPaletteToRGB<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using PixelConverterPaletteToRGB<T>::PixelConverterPaletteToRGB;
    // Needed again although the parent has it: the inherited overrides would pass the parent's
    // type to the loops and run its convert, leaving the alpha at 0. The other converters built on
    // a concrete parent repeat it for the same reason.
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterPaletteToRGBA);
    T convert(T value, const Palette* palette) const
    {
        return PixelConverterPaletteToRGB<T>::convert(value, palette) | this->ones(Base::SLOT_ALPHA);
    }
};

template <class T>
class PixelConverterAlphaUnsignedToRGBAUnsigned : public PixelConverterUnsignedToUnsigned<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using Base::Base;
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterAlphaUnsignedToRGBAUnsigned);
    T convert(T value, const Palette*) const
    {
        // White in every pixel, with the coverage in alpha alone. The 255 relies on 8-bit colour
        // channels in the target, which kindOf demands for this kind.
        return this->fit(255, Base::SLOT_RED) | this->fit(255, Base::SLOT_GREEN) | this->fit(255, Base::SLOT_BLUE) |
               this->rescale(this->in(value, Base::SLOT_ALPHA), Base::SLOT_ALPHA, Base::SLOT_ALPHA);
    }
};

template <class T>
class PixelConverterLuminanceAlphaUnsignedToRGBAUnsigned : public PixelConverterUnsignedToUnsigned<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using Base::Base;
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterLuminanceAlphaUnsignedToRGBAUnsigned);
    T convert(T value, const Palette*) const
    {
        const T l = this->in(value, Base::SLOT_LUMINANCE);
        // The alpha has a known width on both sides and is rescaled, while the luminance is fitted
        // by its value.
        return this->fit(l, Base::SLOT_RED) | this->fit(l, Base::SLOT_GREEN) | this->fit(l, Base::SLOT_BLUE) |
               this->rescale(this->in(value, Base::SLOT_ALPHA), Base::SLOT_ALPHA, Base::SLOT_ALPHA);
    }
};

template <class T>
class PixelConverterRGBUnsignedToLuminanceUnsigned : public PixelConverterUnsignedToUnsigned<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using Base::Base;
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterRGBUnsignedToLuminanceUnsigned);
    // Colour is weighed into one number first and only then fitted to the target's width.
    T convert(T value, const Palette*) const { return this->fit(this->luma(value), Base::SLOT_LUMINANCE); }
};

template <class T>
class PixelConverterRGBUnsignedToRGBUnsigned : public PixelConverterUnsignedToUnsigned<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using Base::Base;
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterRGBUnsignedToRGBUnsigned);
    T convert(T value, const Palette*) const
    {
        // Each channel is read from its source place and put in its target place, so this also
        // covers a change of channel order, such as RGB to BGR. Alpha in the source is not read,
        // and an RGBX target keeps 0 in its ignored bits.
        return this->rescale(this->in(value, Base::SLOT_RED), Base::SLOT_RED, Base::SLOT_RED) |
               this->rescale(this->in(value, Base::SLOT_GREEN), Base::SLOT_GREEN, Base::SLOT_GREEN) |
               this->rescale(this->in(value, Base::SLOT_BLUE), Base::SLOT_BLUE, Base::SLOT_BLUE);
    }
};

template <class T>
class PixelConverterRGBUnsignedToRGBAUnsigned : public PixelConverterRGBUnsignedToRGBUnsigned<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using PixelConverterRGBUnsignedToRGBUnsigned<T>::PixelConverterRGBUnsignedToRGBUnsigned;
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterRGBUnsignedToRGBAUnsigned);
    T convert(T value, const Palette* palette) const
    {
        // Rescaling the missing source alpha would give 0, a fully transparent pixel, so the
        // channel is filled with ones instead.
        return PixelConverterRGBUnsignedToRGBUnsigned<T>::convert(value, palette) | this->ones(Base::SLOT_ALPHA);
    }
};

template <class T>
class PixelConverterRGBAUnsignedToAlphaUnsigned : public PixelConverterUnsignedToUnsigned<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using Base::Base;
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterRGBAUnsignedToAlphaUnsigned);
    T convert(T value, const Palette*) const
    {
        // The colour is lost; only the alpha is moved and brought to the target's width.
        return this->rescale(this->in(value, Base::SLOT_ALPHA), Base::SLOT_ALPHA, Base::SLOT_ALPHA);
    }
};

template <class T>
class PixelConverterRGBAUnsignedToLuminanceAlphaUnsigned : public PixelConverterUnsignedToUnsigned<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using Base::Base;
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterRGBAUnsignedToLuminanceAlphaUnsigned);
    T convert(T value, const Palette*) const
    {
        // The colour is weighed as stored, without being multiplied by the alpha, which is carried
        // over separately.
        return this->fit(this->luma(value), Base::SLOT_LUMINANCE) |
               this->rescale(this->in(value, Base::SLOT_ALPHA), Base::SLOT_ALPHA, Base::SLOT_ALPHA);
    }
};

template <class T>
class PixelConverterRGBAUnsignedToRGBAUnsigned : public PixelConverterRGBUnsignedToRGBUnsigned<T>
{
    using Base = PixelConverterUnsignedToUnsigned<T>;

public:
    using PixelConverterRGBUnsignedToRGBUnsigned<T>::PixelConverterRGBUnsignedToRGBUnsigned;
    QUARN_PIXEL_CONVERTER_RUN(PixelConverterRGBAUnsignedToRGBAUnsigned);
    T convert(T value, const Palette* palette) const
    {
        // The parent handles the colours and leaves the alpha bits at 0, so the rescaled alpha can
        // be joined with OR. This serves changes of width as well as order, for example from 4 to
        // 8 bits per channel.
        return PixelConverterRGBUnsignedToRGBUnsigned<T>::convert(value, palette) |
               this->rescale(this->in(value, Base::SLOT_ALPHA), Base::SLOT_ALPHA, Base::SLOT_ALPHA);
    }
};

#undef QUARN_PIXEL_CONVERTER_RUN

} // namespace quarn::graphics
