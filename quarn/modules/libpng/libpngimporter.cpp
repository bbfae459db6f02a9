#include "quarn/modules/libpng/libpngimporter.h"

#include <csetjmp>
#include <memory>
#include <vector>

#include "quarn/io/binaryioexception.h"
#include "quarn/modules/libpng/libpngbanner.h"
#include "quarn/modules/libpng/libpngcallbacks.h"

namespace quarn::libpng {

namespace {

constexpr int SIGNATURE_BYTES = 8;

struct Decoding
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;
    std::size_t rowBytes = 0;
};

// Frees the library's structures on every way out of the import.
class ReadStructs
{
public:
    explicit ReadStructs(Decoding& decoding) : m_decoding(decoding) {}
    ReadStructs(const ReadStructs&) = delete;
    ReadStructs& operator=(const ReadStructs&) = delete;
    ~ReadStructs() { png_destroy_read_struct(&m_decoding.png, &m_decoding.info, &m_decoding.endInfo); }

private:
    Decoding& m_decoding;
};

// The two functions below hold the setjmp frames that libpng's errors jump
// back to; they own nothing with a destructor, so the jump skips nothing.

// Every PNG becomes 8-bit RGB or RGBA: palettes and low bit depths are
// expanded, a transparency chunk becomes alpha, grey becomes RGB and 16-bit
// samples lose their low byte.
bool readHeader(Decoding& decoding)
{
    if (setjmp(png_jmpbuf(decoding.png)))
        return false;
    png_structp png = decoding.png;
    png_set_sig_bytes(png, SIGNATURE_BYTES);
    png_read_info(png, decoding.info);
    png_set_strip_16(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, decoding.info);
    decoding.width = png_get_image_width(png, decoding.info);
    decoding.height = png_get_image_height(png, decoding.info);
    decoding.channels = png_get_channels(png, decoding.info);
    decoding.rowBytes = png_get_rowbytes(png, decoding.info);
    return true;
}

bool readRows(Decoding& decoding, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(decoding.png)))
        return false;
    png_read_image(decoding.png, rows);
    png_read_end(decoding.png, decoding.endInfo);
    return true;
}

[[noreturn]] void failDecoding()
{
    throw quarn::io::ContentException("PNG error", QUARN_SOURCE_POSITION);
}

} // namespace

bool LibPNGImporter::importStream(std::istream& stream, quarn::graphics::Image& image)
{
    png_byte signature[SIGNATURE_BYTES];
    stream.read(reinterpret_cast<char*>(signature), SIGNATURE_BYTES);
    if (stream.gcount() != SIGNATURE_BYTES || png_sig_cmp(signature, 0, SIGNATURE_BYTES) != 0)
        return false;
    logBannerOnce();

    Decoding decoding;
    decoding.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!decoding.png)
        throw quarn::core::Exception("png_create_read_struct failed!", QUARN_SOURCE_POSITION);
    const ReadStructs structs(decoding);
    decoding.info = png_create_info_struct(decoding.png);
    if (!decoding.info)
        throw quarn::core::Exception("png_create_info_struct failed!", QUARN_SOURCE_POSITION);
    decoding.endInfo = png_create_info_struct(decoding.png);
    if (!decoding.endInfo)
        throw quarn::io::ContentException("Couldn't create png_info!", QUARN_SOURCE_POSITION);
    png_set_benign_errors(decoding.png, 1);
    png_set_read_fn(decoding.png, &stream, readFromStream);

    if (!readHeader(decoding))
        failDecoding();
    if (decoding.channels != 3 && decoding.channels != 4)
        throw quarn::io::ContentException("Unsupported pixel format in PNG!", QUARN_SOURCE_POSITION);
    const std::uint64_t byteSize = std::uint64_t(decoding.rowBytes) * decoding.height;
    if (byteSize > quarn::graphics::PixelBufferFormat::MAX_BYTE_SIZE)
        throw quarn::io::ContentException("PNG image too large!", QUARN_SOURCE_POSITION);

    // Decoded aside, so that a file failing halfway leaves the image as it was.
    std::unique_ptr<png_byte[]> pixels(new png_byte[byteSize]);
    std::vector<png_bytep> rows(decoding.height);
    for (std::uint32_t y = 0; y < decoding.height; ++y)
        rows[y] = pixels.get() + std::size_t(y) * decoding.rowBytes;
    if (!readRows(decoding, rows.data()))
        failDecoding();

    const quarn::graphics::PixelFormat& format =
        decoding.channels == 3 ? quarn::graphics::PixelFormat::RGB888 : quarn::graphics::PixelFormat::RGBA8888;
    image.createFromPixels(format, decoding.width, decoding.height, pixels.get(), nullptr);
    return true;
}

} // namespace quarn::libpng
