#pragma once

#include <cstdint>

#include "quarn/core/refcounted.h"
#include "quarn/graphics/pixelconverter.h"
#include "quarn/graphics/pixelformat.h"

namespace quarn::graphics {

class Palette;
class PixelFormatConverter;
using PixelFormatConverterRefPtr = quarn::core::RefPtr<PixelFormatConverter>;

// Converts whole blocks of pixels. Implementations are found through
// reflection; findBestConverter tries them by their ranking.
class PixelFormatConverter : public quarn::core::RefCounted
{
public:
    // Converts the whole source pixels the byte count holds.
    virtual void convert(const void* source, std::uint32_t byteCount, void* target, const Palette* palette) = 0;
    // Whether this converter can convert between the two formats.
    virtual bool prepare(const PixelFormat& source, const PixelFormat& target) = 0;

    // A prepared converter, or null when none accepts the pair;
    // ImplementationNotFoundException when reflection knows none at all.
    static PixelFormatConverterRefPtr findBestConverter(const PixelFormat& source, const PixelFormat& target);

    const PixelFormat& getSourceFormat() const { return m_source; }
    const PixelFormat& getTargetFormat() const { return m_target; }

protected:
    PixelFormat m_source;
    PixelFormat m_target;
};

// Drives a direct converter pixel by pixel, or copies when the formats are equal.
class GenericPixelFormatConverter : public PixelFormatConverter
{
public:
    void convert(const void* source, std::uint32_t byteCount, void* target, const Palette* palette) override;
    bool prepare(const PixelFormat& source, const PixelFormat& target) override;

private:
    PixelConverterRefPtr m_converter;
    std::uint32_t m_sourceStep = 0;
    std::uint32_t m_targetStep = 0;
};

} // namespace quarn::graphics
