#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quarn/graphics/imageimporter.h"
#include "quarn/modules/import/inflatedecoder.h"
#include "quarn/modules/import/inflateinputstream.h"

namespace quarn::import {

// The engine's own PNG reader: every PNG becomes 8-bit RGBA, top row first.
// Rows are decoded one at a time straight out of the compressed chunks;
// 16-bit samples keep their high byte and transparency chunks are ignored.
// The libpng importer takes "png" files first; this one reads them when it is
// made by its type name.
class PNGImporter : public quarn::graphics::ImageImporter
{
public:
    // Larger images (over 8192 x 8192 pixels' worth) are refused.
    static constexpr std::uint64_t MAX_PIXEL_BYTES = std::uint64_t(1) << 28;

    PNGImporter() = default;
    ~PNGImporter() override;

    const char* extension(unsigned) const override { return "png"; }
    const char* formatName() const override { return "PNG"; }

    // False without the PNG signature (also for shorter streams); every other
    // failure throws and leaves the image as it was.
    bool importStream(std::istream& stream, quarn::graphics::Image& image) override;

    // Undoes the row filter of one row in place; previous is the row above.
    static void filterRow(std::uint8_t type, std::uint8_t* row, const std::uint8_t* previous, std::size_t rowBytes,
                          unsigned bpp);

private:
    void reset();
    void handleChunk();
    void readHeader();
    void readPalette();
    void readImageData();
    void readPass(std::uint32_t firstRow, std::uint32_t firstColumn, std::uint32_t rowStep,
                  std::uint32_t columnStep);
    void readRow(std::uint8_t* row, std::size_t rowBytes);
    void storeRow(const std::uint8_t* row, std::uint32_t y, std::uint32_t firstColumn, std::uint32_t columnStep,
                  std::uint32_t pixels);
    std::size_t rowBytesFor(std::uint64_t pixels) const;
    unsigned filterBytesPerPixel() const;

    std::uint8_t m_palette[256][3] = {};
    unsigned m_paletteEntries = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint8_t m_bitDepth = 0;
    std::uint8_t m_colorType = 0;
    std::uint8_t m_compression = 0;
    std::uint8_t m_filter = 0;
    std::uint8_t m_interlace = 0;
    bool m_headerSeen = false;
    bool m_paletteSeen = false;
    bool m_dataSeen = false;
    bool m_endSeen = false;
    std::size_t m_rowBytes = 0;
    std::vector<std::uint8_t> m_rows[2];
    int m_currentRow = 0;
    int m_pass = 0;
    std::vector<std::uint8_t> m_pixels;
    // A new, plain image takes the rows straight into its own store, locked
    // for writing while they arrive; other images get a copy at the end.
    quarn::graphics::Image* m_directImage = nullptr;
    std::uint8_t* m_directPixels = nullptr;
    InflateDecoder m_decoder;
    std::unique_ptr<InflateInputStream> m_stream;
};

} // namespace quarn::import
