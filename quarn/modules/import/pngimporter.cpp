/*
 * Decodes a PNG stream into RGBA pixels of 8 bits per channel and puts them into an image. After
 * the signature, importStream reads chunk after chunk and hands each to handleChunk until the end
 * chunk; the header comes first, as its size, depth and color type steer all that follows. For the
 * image data, readPass takes each row through readRow, filterRow and storeRow. The pixels go
 * straight into the locked image when m_directPixels is set, otherwise into m_pixels, from which
 * the image is created at the end. A wrong signature returns false; later errors throw.
 */
#include "quarn/modules/import/pngimporter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#include "quarn/core/exception.h"
#include "quarn/graphics/image.h"

namespace quarn::import {

namespace {

// importStream compares the first eight bytes with these. A mismatch means some other format and
// is answered with false, not with an exception.
constexpr std::uint8_t SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// The values are compared with the raw byte in the header, so they must not be renumbered.
enum ColorType : std::uint8_t {
    COLOR_GREY = 0,
    COLOR_RGB = 2,
    COLOR_PALETTE = 3,
    COLOR_GREY_ALPHA = 4,
    COLOR_RGBA = 6
};

// One pass of an interlaced image: which row and column it starts at and how far apart its pixels
// lie.
struct Pass
{
    std::uint32_t rowStep, columnStep, firstRow, firstColumn;
};
// Together the seven passes reach each pixel exactly once. The second, {8, 8, 0, 4}, takes columns
// 4, 12, 20 and so on of rows 0, 8, 16 and so on.
constexpr Pass ADAM7[7] = {{8, 8, 0, 0}, {8, 8, 0, 4}, {8, 4, 4, 0}, {4, 4, 0, 2},
                           {4, 2, 2, 0}, {2, 2, 0, 1}, {2, 1, 1, 0}};

// Assembles the number byte by byte, so the result doesn't depend on the machine's byte order: 0,
// 0, 1, 44 gives 300. The casts keep the shift by 24 out of signed int.
std::uint32_t bigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           bytes[3];
}

[[noreturn]] void fail(const char* message)
{
    throw quarn::core::Exception(message);
}

// Picks the neighbor, left (a), above (b) or above left (c), that lies closest to a + b - c. Ties
// go to a, then to b, and that order must stay or the row decodes wrongly. For 10, 20, 15 the
// estimate is 15, so c is returned. The arguments are int because the estimate can fall below 0 or
// rise above 255.
std::uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

} // namespace

PNGImporter::~PNGImporter() = default;

// Runs before each import and again after a successful one. Clearing the vectors alone would keep
// their memory, so shrink_to_fit asks for it to be given back. The zeroed palette makes entries
// that no PLTE chunk sets come out black.
void PNGImporter::reset()
{
    std::memset(m_palette, 0, sizeof(m_palette));
    m_paletteEntries = 0;
    m_width = m_height = 0;
    m_bitDepth = m_colorType = m_compression = m_filter = m_interlace = 0;
    m_headerSeen = m_paletteSeen = m_dataSeen = m_endSeen = false;
    m_rowBytes = 0;
    m_rows[0].clear();
    m_rows[0].shrink_to_fit();
    m_rows[1].clear();
    m_rows[1].shrink_to_fit();
    m_currentRow = 0;
    m_pass = 0;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_directImage = nullptr;
    m_directPixels = nullptr;
    m_stream.reset();
}

bool PNGImporter::importStream(std::istream& stream, quarn::graphics::Image& image)
{
    reset();
    std::uint8_t signature[8];
    stream.read(reinterpret_cast<char*>(signature), 8);
    if (stream.gcount() != 8 || std::memcmp(signature, SIGNATURE, 8) != 0)
        return false;

    // Loading into a fresh image as it is, with no flags to apply, is what
    // creating it from the finished pixels would do; a failure gives it back
    // uncreated.
    if (typeid(image) == typeid(quarn::graphics::Image) && !image.created() && image.getFlags() == 0)
        m_directImage = &image;
    try {
        m_stream = std::make_unique<InflateInputStream>(stream);
        m_stream->readChunk();
        // The first chunk has to be the header, so the handlers of later chunks can rely on its
        // fields being set.
        if (!m_stream->isChunk("IHDR"))
            fail("Missing IHDR Chunk");
        handleChunk();
        while (!m_endSeen) {
            m_stream->readChunk();
            handleChunk();
        }
        m_rows[0] = {};
        m_rows[1] = {};
        if (!m_dataSeen)
            fail("Image Contains no Pixel Data");
    } catch (...) {
        // A set pointer means the image was created and is still locked, so it is unlocked before
        // its contents are destroyed. The caller then gets the original exception.
        if (m_directPixels) {
            image.unlock();
            image.destroyContents();
            image.uncompile();
        }
        m_directImage = nullptr;
        m_directPixels = nullptr;
        throw;
    }

    // Both ways of finishing come before reset, which forgets the direct pointer and frees the
    // m_pixels that createFromPixels reads.
    if (m_directPixels)
        image.unlock();
    else
        image.createFromPixels(quarn::graphics::PixelFormat::RGBA8888, m_width, m_height, m_pixels.data(), nullptr);
    reset();
    return true;
}

void PNGImporter::handleChunk()
{
    if (m_stream->isChunk("IHDR"))
        readHeader();
    else if (m_stream->isChunk("IDAT"))
        readImageData();
    else if (m_stream->isChunk("PLTE"))
        readPalette();
    else if (m_stream->isChunk("IEND"))
        m_endSeen = true;
    // Every other chunk was only checked for its CRC.
}

void PNGImporter::readHeader()
{
    if (m_headerSeen)
        fail("Duplicate IHDR Block");
    // Checked before the data is touched, since the reads below go up to byte 12.
    if (m_stream->chunkLength() != 13)
        fail("Invalid Header Length");
    m_headerSeen = true;
    const std::uint8_t* data = m_stream->chunkData();
    m_width = bigEndian32(data);
    m_height = bigEndian32(data + 4);
    m_bitDepth = data[8];
    m_colorType = data[9];
    m_compression = data[10];
    m_filter = data[11];
    m_interlace = data[12];

    if (m_compression != 0)
        fail("Invalid Compression Method");
    if (m_filter != 0)
        fail("Invalid Filter Method");
    if (m_interlace > 1)
        fail("Invalid Interlace Method");
    if (m_bitDepth != 1 && m_bitDepth != 2 && m_bitDepth != 4 && m_bitDepth != 8 && m_bitDepth != 16)
        fail("Invalid Bit Depth");
    // These color types have whole bytes per sample, so only depths of 8 and 16 pass. Palette
    // indices may be smaller than a byte but not 16 bits, and grey takes all five depths.
    const bool wholeSamples = m_colorType == COLOR_RGB || m_colorType == COLOR_GREY_ALPHA || m_colorType == COLOR_RGBA;
    if ((wholeSamples && m_bitDepth < 8) || (m_colorType == COLOR_PALETTE && m_bitDepth == 16))
        fail("Invalid Bit Depth for Color Type");
    if (m_colorType != COLOR_GREY && !wholeSamples && m_colorType != COLOR_PALETTE)
        fail("Invalid Color Type");

    // Grey images get a palette of their own grey levels, so storeRow can look up grey samples and
    // palette indices in the same way. A depth of 2 gives 0, 85, 170 and 255. For 16 bits, 256
    // levels are enough because only the high byte is looked up.
    if (m_colorType == COLOR_GREY || m_colorType == COLOR_GREY_ALPHA) {
        const unsigned top = m_bitDepth >= 8 ? 255 : (1u << m_bitDepth) - 1;
        for (unsigned k = 0; k <= top; ++k)
            m_palette[k][0] = m_palette[k][1] = m_palette[k][2] = std::uint8_t(k * 255 / top);
    }
    const std::uint64_t bytes = std::uint64_t(m_width) * m_height * 4;
    if (m_width == 0 || m_height == 0 || bytes > MAX_PIXEL_BYTES)
        fail("Invalid Image Size");
    // The pixels grow with the rows decoded, so a header alone costs nothing.
    m_pixels.clear();
}

void PNGImporter::readPalette()
{
    if (m_paletteSeen)
        fail("Duplicate PLTE block");
    if (m_colorType == COLOR_GREY || m_colorType == COLOR_GREY_ALPHA)
        fail("Grayscale image contains a PLTE block");
    const std::uint32_t length = m_stream->chunkLength();
    if (length % 3 != 0)
        fail("PLTE chunk length not divisible by 3");
    // 768 bytes are 256 entries of three bytes, as many as an 8-bit index can name.
    if (length > 768)
        fail("PLTE chunk length too large");
    m_paletteSeen = true;
    m_paletteEntries = length / 3;
    // In an RGB or RGBA image a palette is allowed and checked, but not kept, since no sample
    // refers to it.
    if (m_colorType == COLOR_PALETTE)
        std::memcpy(m_palette, m_stream->chunkData(), length);
}

// Bytes in a row of this many pixels, without the filter byte. Only samples smaller than a byte
// need rounding up: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes. The other types have whole
// bytes per pixel by the checks in readHeader.
std::size_t PNGImporter::rowBytesFor(std::uint64_t pixels) const
{
    switch (m_colorType) {
    case COLOR_RGB:
        return std::size_t(m_bitDepth * pixels * 3 / 8);
    case COLOR_GREY_ALPHA:
        return std::size_t(m_bitDepth * pixels * 2 / 8);
    case COLOR_RGBA:
        return std::size_t(m_bitDepth * pixels * 4 / 8);
    default:
        return std::size_t((m_bitDepth * pixels + 7) / 8);
    }
}

// How far back filterRow finds the matching byte of the pixel to the left: 6 for RGB with 16 bits.
// Filters work on bytes, so pixels smaller than a byte use 1.
unsigned PNGImporter::filterBytesPerPixel() const
{
    switch (m_colorType) {
    case COLOR_RGB:
        return m_bitDepth * 3 / 8;
    case COLOR_GREY_ALPHA:
        return m_bitDepth * 2 / 8;
    case COLOR_RGBA:
        return m_bitDepth * 4 / 8;
    default:
        return m_bitDepth == 16 ? 2 : 1;
    }
}

void PNGImporter::readImageData()
{
    if (!m_headerSeen)
        fail("Missing IHDR Chunk");
    // One call decodes the whole image, so a further data chunk that reaches this method is an
    // error.
    if (m_dataSeen)
        fail("Image Contains Multiple Data Segments");
    if (m_colorType == COLOR_PALETTE && !m_paletteSeen)
        fail("PLTE block must occur before IDAT");
    m_dataSeen = true;
    // Sized for the full width. The rows of an interlaced pass are no longer than that, so both
    // buffers serve all passes.
    m_rowBytes = rowBytesFor(m_width);
    m_rows[0].assign(m_rowBytes, 0);
    m_rows[1].assign(m_rowBytes, 0);
    // Address space only: pages are touched as the rows arrive.
    if (m_directImage) {
        m_directImage->create(
            quarn::graphics::PixelBufferFormat(m_width, m_height, quarn::graphics::PixelFormat::RGBA8888), 0);
        m_directPixels = static_cast<std::uint8_t*>(
            m_directImage->lock(quarn::core::BufferBase::LOCK_WRITE, 0, m_directImage->getCount()));
    } else {
        m_pixels.reserve(std::size_t(m_width) * m_height * 4);
    }
    m_decoder.begin(*m_stream);

    if (m_interlace == 0) {
        readPass(0, 0, 1, 1);
    } else {
        for (m_pass = 0; m_pass < 7; ++m_pass) {
            const Pass& pass = ADAM7[m_pass];
            // A pass without pixels has no rows in the stream, not even filter bytes. In an image
            // one pixel wide the second pass, starting at column 4, is skipped; reading it would
            // use up bytes of the next pass.
            if (pass.firstRow < m_height && pass.firstColumn < m_width)
                readPass(pass.firstRow, pass.firstColumn, pass.rowStep, pass.columnStep);
        }
    }
    // The rows must use up the stream: ending the final block with a good
    // trailer is the expected outcome.
    std::uint8_t extra;
    if (m_decoder.read(*m_stream, 1, &extra) == 1)
        fail("Extra bytes in compressed data");
}

void PNGImporter::readPass(std::uint32_t firstRow, std::uint32_t firstColumn, std::uint32_t rowStep,
                           std::uint32_t columnStep)
{
    // Rounds up, so a last, partial step still counts its pixel: 10 columns from column 2 in steps
    // of 4 give (4 + 10 - 2 - 1) / 4 = 2, columns 2 and 6.
    const std::uint32_t pixels = (columnStep + m_width - firstColumn - 1) / columnStep;
    const std::size_t rowBytes = rowBytesFor(pixels);
    // The first row of a pass is filtered against a row of zeros, not against the last row of the
    // pass before.
    std::fill(m_rows[0].begin(), m_rows[0].end(), 0);
    std::fill(m_rows[1].begin(), m_rows[1].end(), 0);
    m_currentRow = 0;
    const unsigned bpp = filterBytesPerPixel();
    for (std::uint32_t y = firstRow; y < m_height; y += rowStep) {
        std::uint8_t type;
        // One byte in front of each row names its filter.
        readRow(&type, 1);
        std::uint8_t* row = m_rows[m_currentRow].data();
        readRow(row, rowBytes);
        filterRow(type, row, m_rows[1 - m_currentRow].data(), rowBytes, bpp);
        storeRow(row, y, firstColumn, columnStep, pixels);
        // Swaps the buffers, so the row just decoded becomes the previous one. It has to hold the
        // unfiltered bytes, which is why filterRow works in place.
        m_currentRow = 1 - m_currentRow;
    }
}

void PNGImporter::readRow(std::uint8_t* row, std::size_t rowBytes)
{
    if (m_decoder.read(*m_stream, rowBytes, row) != rowBytes)
        fail("Compressed data ends before the last row");
}

// Undoes the filter in place, from left to right, because the byte bpp back must already be
// decoded. The casts to uint8_t wrap the sums at 256, as the filters require: 200 + 100 gives 44.
// The first bpp bytes have no left neighbor, which counts as zero.
void PNGImporter::filterRow(std::uint8_t type, std::uint8_t* row, const std::uint8_t* previous, std::size_t rowBytes,
                            unsigned bpp)
{
    const std::size_t lead = std::min<std::size_t>(bpp, rowBytes);
    switch (type) {
    case 0:
        break;
    case 1:
        for (std::size_t i = bpp; i < rowBytes; ++i)
            row[i] = std::uint8_t(row[i] + row[i - bpp]);
        break;
    case 2:
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i] = std::uint8_t(row[i] + previous[i]);
        break;
    case 3:
        for (std::size_t i = 0; i < lead; ++i)
            row[i] = std::uint8_t(row[i] + previous[i] / 2);
        // The sum is formed as int and halved before it is cut to a byte: 200 and 100 average to
        // 150.
        for (std::size_t i = bpp; i < rowBytes; ++i)
            row[i] = std::uint8_t(row[i] + (row[i - bpp] + previous[i]) / 2);
        break;
    case 4:
        // Without left neighbors, paeth(0, b, 0) is b, so adding the byte above is enough.
        for (std::size_t i = 0; i < lead; ++i)
            row[i] = std::uint8_t(row[i] + previous[i]);
        for (std::size_t i = bpp; i < rowBytes; ++i)
            row[i] = std::uint8_t(row[i] + paeth(row[i - bpp], previous[i], previous[i - bpp]));
        break;
    default:
        throw quarn::core::Exception("Invalid filter method " + std::to_string(type), QUARN_SOURCE_POSITION);
    }
}

void PNGImporter::storeRow(const std::uint8_t* row, std::uint32_t y, std::uint32_t firstColumn,
                           std::uint32_t columnStep, std::uint32_t pixels)
{
    std::uint8_t* store = m_directPixels;
    if (!store) {
        // Grows the buffer up to the end of this row. Later interlaced passes return to rows
        // above, for which it is already large enough. The address is taken after the resize,
        // which may move the data.
        const std::size_t rowEnd = (std::size_t(y) + 1) * m_width * 4;
        if (m_pixels.size() < rowEnd)
            m_pixels.resize(rowEnd, 0);
        store = m_pixels.data();
    }
    // Every pixel is written once, by its row or by its pass, before the image is handed out.
    std::uint8_t* out = store + (std::size_t(y) * m_width + firstColumn) * 4;
    // Distance between two pixels of this row in the output: a column step of 8 leaves 32 bytes
    // from one to the next.
    const std::size_t step = std::size_t(columnStep) * 4;
    // 16-bit samples keep their most significant byte, the first of each pair.
    const unsigned sampleBytes = m_bitDepth == 16 ? 2 : 1;
    switch (m_colorType) {
    case COLOR_GREY:
    case COLOR_PALETTE:
        if (m_bitDepth < 8) {
            const unsigned depth = m_bitDepth;
            const unsigned mask = (1u << depth) - 1;
            for (std::uint32_t i = 0; i < pixels; ++i, out += step) {
                const std::size_t bit = std::size_t(i) * depth;
                // The leftmost pixel sits in the highest bits. With 2 bits per pixel, pixel 5
                // starts at bit 10, so it is read from byte 1 after a shift of 8 - 2 - 2 = 4.
                const unsigned index = (row[bit / 8] >> (8 - depth - bit % 8)) & mask;
                std::memcpy(out, m_palette[index], 3);
                out[3] = 255;
            }
        } else {
            for (std::uint32_t i = 0; i < pixels; ++i, out += step) {
                std::memcpy(out, m_palette[row[i * sampleBytes]], 3);
                out[3] = 255;
            }
        }
        break;
    case COLOR_RGB:
        for (std::uint32_t i = 0; i < pixels; ++i, out += step, row += 3 * sampleBytes) {
            out[0] = row[0];
            out[1] = row[sampleBytes];
            out[2] = row[2 * sampleBytes];
            out[3] = 255;
        }
        break;
    case COLOR_GREY_ALPHA:
        for (std::uint32_t i = 0; i < pixels; ++i, out += step, row += 2 * sampleBytes) {
            // The palette holds the grey levels made by readHeader, so one sample fills red, green
            // and blue. The second sample is the alpha value.
            std::memcpy(out, m_palette[row[0]], 3);
            out[3] = row[sampleBytes];
        }
        break;
    default:
        // With 8 bits and adjacent pixels the row already has the output's layout and is copied
        // whole. That also covers the last interlaced pass, whose column step is 1.
        if (sampleBytes == 1 && columnStep == 1) {
            std::memcpy(out, row, std::size_t(pixels) * 4);
            break;
        }
        for (std::uint32_t i = 0; i < pixels; ++i, out += step, row += 4 * sampleBytes) {
            out[0] = row[0];
            out[1] = row[sampleBytes];
            out[2] = row[2 * sampleBytes];
            out[3] = row[3 * sampleBytes];
        }
        break;
    }
}

} // namespace quarn::import
