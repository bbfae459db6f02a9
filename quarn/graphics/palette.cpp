/*
 * Keeps a colour table as 4-byte R, G, B, A entries in a byte buffer and converts it from and to
 * other pixel formats. load() is the way in for whole tables, and readFromStream() feeds it 3-byte
 * entries. Single entries go through getEntry() and setEntry(), which tolerate an index beyond the
 * table.
 */
#include "quarn/graphics/palette.h"

#include <cstring>
#include <vector>

#include "quarn/graphics/pixelconverter.h"
#include "quarn/graphics/pixelformatexception.h"
#include "quarn/io/binaryioexception.h"

namespace quarn::graphics {

Palette::Palette()
{
    // One element is one entry, so setCount() and lock() count entries here, not bytes.
    setElementSize(4);
}

void Palette::load(const void* entries, std::uint32_t count, const PixelFormat& format)
{
    // The resize precedes the conversion check: with an unsupported format the exception leaves a
    // table that already has the new count. A count of 0 empties the table without touching
    // entries.
    setCount(count);
    if (count == 0)
        return;
    PixelConverterRefPtr converter = PixelConverter::create(format, PixelFormat::RGBA8888);
    if (!converter)
        QUARN_THROW(UnsupportedPixelFormatException, format);
    const auto* source = static_cast<const std::uint8_t*>(entries);
    auto* target = static_cast<std::uint8_t*>(lock(LOCK_WRITE, 0, count));
    for (std::uint32_t i = 0; i < count; ++i, source += format.getBytesPerPixel()) {
        std::uint8_t* entry = target + 4 * std::size_t(i);
        // Starts from opaque black so that a channel the converter does not write, such as alpha
        // from a three-channel source, has a defined value.
        entry[0] = entry[1] = entry[2] = 0;
        entry[3] = 255;
        converter->convertPixel(source, entry, nullptr);
    }
    unlock();
}

void Palette::readFromStream(std::istream& stream, std::uint32_t count)
{
    // 256 entries take 768 bytes. A short read throws before load() is called, so the old table
    // survives.
    std::vector<std::uint8_t> bytes(std::size_t(count) * 3);
    stream.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!stream)
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    load(bytes.data(), count, PixelFormat::RGB888);
}

// The target must have room for getEntryCount() times the format's bytes per pixel, for example
// 768 bytes for 256 entries of 3 bytes.
void Palette::writeEntries(void* target, const PixelFormat& format) const
{
    auto* out = static_cast<std::uint8_t*>(target);
    const std::uint32_t count = getEntryCount();
    for (std::uint32_t i = 0; i < count; ++i, out += format.getBytesPerPixel()) {
        const std::array<std::uint8_t, 4> entry = getEntry(i);
        PixelFormat::convertFromPixel(entry.data(), format, out);
    }
}

std::array<std::uint8_t, 4> Palette::getEntry(std::uint64_t index) const
{
    // A palette lives in system memory, so reading it needs no device lock.
    std::array<std::uint8_t, 4> entry{0, 0, 0, 255};
    if (index < getEntryCount())
        std::memcpy(entry.data(), getData() + 4 * index, 4);
    return entry;
}

void Palette::setEntry(std::uint32_t index, const std::uint8_t* rgba)
{
    if (index >= getEntryCount())
        return;
    // The lock spans the whole table although four bytes change, so it is taken for reading and
    // writing.
    auto* entries = static_cast<std::uint8_t*>(lock(LOCK_READ_WRITE, 0, getEntryCount()));
    std::memcpy(entries + 4 * std::size_t(index), rgba, 4);
    unlock();
}

} // namespace quarn::graphics
