#pragma once

#include <array>
#include <cstdint>
#include <istream>

#include "quarn/core/memory/buffert.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/pixelformat.h"

namespace quarn::graphics {

// The colour table of palette formats: entries of 4 bytes R, G, B, A.
class Palette : public quarn::core::BufferT<unsigned char>
{
public:
    Palette();
    Palette(const Palette& other) = default;

    // Resizes to count entries and converts them from the entry format;
    // UnsupportedPixelFormatException when that format cannot be converted.
    void load(const void* entries, std::uint32_t count, const PixelFormat& format);
    // Reads count entries of 3 bytes R, G, B.
    void readFromStream(std::istream& stream, std::uint32_t count);
    // Every entry converted to the format, one after the other.
    void writeEntries(void* target, const PixelFormat& format) const;

    std::uint32_t getEntryCount() const { return getSizeInBytes() / 4; }
    // An index beyond the table gives opaque black.
    std::array<std::uint8_t, 4> getEntry(std::uint64_t index) const;
    void setEntry(std::uint32_t index, const std::uint8_t* rgba);

    // The entry of a palette that may be missing: opaque black without one.
    static std::array<std::uint8_t, 4> entryOf(const Palette* palette, std::uint64_t index)
    {
        return palette ? palette->getEntry(index) : std::array<std::uint8_t, 4>{0, 0, 0, 255};
    }
};

} // namespace quarn::graphics
