/*
 * Encodes an image as an 8-bit RGB or RGBA PNG with libpng. exportStream picks the target format,
 * converts a copy if needed, gathers all settings and row pointers, and then hands them to
 * writeImage, the one function libpng's errors jump back to. Encoding carries the data between
 * them, and WriteStructs frees libpng's structures whichever way the export ends.
 */
#include "quarn/modules/libpng/libpngexporter.h"

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "quarn/io/binaryioexception.h"
#include "quarn/modules/libpng/libpngbanner.h"
#include "quarn/modules/libpng/libpngcallbacks.h"

namespace quarn::libpng {

namespace {

using quarn::graphics::Channel;
using quarn::graphics::Image;
using quarn::graphics::PixelFormat;

struct Encoding
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colorType = 0;
    png_color_8 significantBits{};
};

// The destroy function copes with an info pointer that is still null, so the guard can be set up
// before the info structure exists.
class WriteStructs
{
public:
    explicit WriteStructs(Encoding& encoding) : m_encoding(encoding) {}
    WriteStructs(const WriteStructs&) = delete;
    WriteStructs& operator=(const WriteStructs&) = delete;
    ~WriteStructs() { png_destroy_write_struct(&m_encoding.png, &m_encoding.info); }

private:
    Encoding& m_encoding;
};

// The setjmp frame libpng's errors return to; it owns nothing with a destructor.
bool writeImage(Encoding& encoding, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(encoding.png)))
        return false;
    png_set_IHDR(encoding.png, encoding.info, encoding.width, encoding.height, 8, encoding.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Has to come before png_write_info, which writes out the chunks that precede the pixel data.
    png_set_sBIT(encoding.png, encoding.info, &encoding.significantBits);
    png_write_info(encoding.png, encoding.info);
    png_write_image(encoding.png, rows);
    png_write_end(encoding.png, nullptr);
    return true;
}

// The bits the source really had in a channel of the 8-bit file; grey
// stands for all three colours, and channels made up by the conversion
// count as full.
png_byte significantBits(const PixelFormat& format, std::int32_t content)
{
    // A source with 5 red bits gives 5. If red has no bits, the luminance bits are used, and if
    // those are 0 too, the result is 8. The clamp brings a 16-bit channel down to 8, since the
    // file holds no more, and keeps the value within the range the chunk allows.
    std::uint32_t bits = format.getChannelBits(content);
    if (bits == 0 && content != Channel::ALPHA)
        bits = format.getChannelBits(Channel::LUMINANCE);
    return png_byte(std::clamp<std::uint32_t>(bits == 0 ? 8 : bits, 1, 8));
}

} // namespace

bool LibPNGExporter::exportStream(std::ostream& stream, Image& image)
{
    const PixelFormat& source = image.getPixelFormat();
    // Refused before anything is allocated or written to the stream.
    if (source.hasCompressedType())
        throw quarn::core::Exception("Compressed images not supported by PNG!", QUARN_SOURCE_POSITION);
    logBannerOnce();

    const bool alpha = source.hasAlpha();
    const PixelFormat& target = alpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    // libpng reads width × 3 or 4 bytes of every row: other layouts are
    // converted on a copy first.
    quarn::graphics::ImageRefPtr converted;
    // Points at the caller's image or at the converted copy; converted keeps the copy alive until
    // the function returns.
    const Image* pixels = &image;
    if (source != target) {
        // The caller's image keeps its format, and source goes on describing it, which the
        // significant bits below depend on.
        converted = new Image(image);
        converted->setPixelFormat(target);
        pixels = converted.get();
    }

    Encoding encoding;
    encoding.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!encoding.png)
        throw quarn::core::Exception("png_create_write_struct failed!", QUARN_SOURCE_POSITION);
    // Created as soon as png exists, so that the throw for a missing info structure already frees
    // it.
    const WriteStructs structs(encoding);
    encoding.info = png_create_info_struct(encoding.png);
    if (!encoding.info)
        throw quarn::core::Exception("png_create_info_struct failed!", QUARN_SOURCE_POSITION);
    // The stream is handed over as std::ostream, the type writeToStream and flushStream cast it
    // back to.
    png_set_write_fn(encoding.png, &stream, writeToStream, flushStream);

    encoding.width = pixels->getWidth();
    encoding.height = pixels->getHeight();
    encoding.colorType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    encoding.significantBits.red = significantBits(source, Channel::RED);
    encoding.significantBits.green = significantBits(source, Channel::GREEN);
    encoding.significantBits.blue = significantBits(source, Channel::BLUE);
    encoding.significantBits.alpha = alpha ? significantBits(source, Channel::ALPHA) : 0;

    // The row pointers lead into the locked memory, so the lock has to last until writeImage is
    // done.
    const Image::ReadLock lock(*pixels);
    const std::size_t rowBytes = pixels->getFormat().getRowBytes();
    const bool bottomFirst = pixels->getFormat().isFlipped();
    std::vector<png_bytep> rows(encoding.height);
    for (std::uint32_t j = 0; j < encoding.height; ++j) {
        // PNG wants the top row first. For a flipped image of height 3, the pointers name rows 2,
        // 1, 0, and no pixels are moved.
        const std::uint32_t row = bottomFirst ? encoding.height - 1 - j : j;
        // libpng's signature is not const, but it only reads the rows here.
        rows[j] = const_cast<png_bytep>(lock.bytes() + std::size_t(row) * rowBytes);
    }
    // The reason is already in the log through onError. Bytes written before the failure stay in
    // the stream.
    if (!writeImage(encoding, rows.data()))
        throw quarn::io::ContentException("PNG error", QUARN_SOURCE_POSITION);
    return true;
}

} // namespace quarn::libpng
