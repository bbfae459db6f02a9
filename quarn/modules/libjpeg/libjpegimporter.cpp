/*
 * Decodes JFIF streams into an RGB888 image with libjpeg, whose errors come back by longjmp
 * instead of by exception. importStream drives three steps in a fixed order, readHeader,
 * startDecompressing and readRows; each arms its own setjmp and returns false when the library
 * fails. Their shared state is one Decoding that importStream owns, outside the frames a jump
 * skips. Failures become C++ exceptions only after the jump has landed.
 */
#include "quarn/modules/libjpeg/libjpegimporter.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <jerror.h>

#include "quarn/core/logger.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/libjpeg/libjpegsource.h"

namespace quarn::libjpeg {

namespace {

// pub has to stay the first member: errorExit gets a pointer to it from the library and casts that
// back to the whole ErrorManager to reach jump.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

struct Decoding
{
    jpeg_decompress_struct decompressor{};
    ErrorManager errors{};
    std::istream* stream = nullptr;
    // Set once jpeg_create_decompress has returned, and tells Decompressor whether there is
    // anything to destroy.
    bool created = false;
};

// Destroys the library's object on every way out of importStream, including the throws. It must be
// declared after the Decoding it refers to, so that it is destroyed first.
class Decompressor
{
public:
    explicit Decompressor(Decoding& decoding) : m_decoding(decoding) {}
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    ~Decompressor()
    {
        if (m_decoding.created)
            jpeg_destroy_decompress(&m_decoding.decompressor);
    }

private:
    Decoding& m_decoding;
};

void outputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    QUARN_LOG(LOG_WARNING) << text << std::endl;
}

// Back to the setjmp frame of the step that failed; the importer then
// destroys the decompressor and throws.
void errorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    // The value 1 makes setjmp return nonzero, which each step takes as failure. The frame that
    // called setjmp must still be active, which is why each step arms jump anew before its first
    // library call.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void logBannerOnce(const jpeg_error_mgr& errors)
{
    // The texts come from the library's message table, so jpeg_std_error must have filled in
    // errors before this is called.
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    QUARN_LOG(LOG_INFO) << "libJPEG " << errors.jpeg_message_table[JMSG_VERSION] << " ("
                        << errors.jpeg_message_table[JMSG_COPYRIGHT] << ")" << std::endl;
}

// The three steps below hold the setjmp frames the library's errors return
// to; they own nothing with a destructor, so the jump skips nothing.

bool readHeader(Decoding& decoding)
{
    if (setjmp(decoding.errors.jump))
        return false;
    jpeg_create_decompress(&decoding.decompressor);
    // Follows the create call directly, so that an error in the source setup or in the header
    // still leads to the destroy call.
    decoding.created = true;
    installStreamSource(&decoding.decompressor, *decoding.stream);
    jpeg_read_header(&decoding.decompressor, TRUE);
    return true;
}

bool startDecompressing(Decoding& decoding)
{
    if (setjmp(decoding.errors.jump))
        return false;
    // jpeg_read_header picks a default output colour space and jpeg_start_decompress acts on it,
    // so the choice has to be made between the two.
    decoding.decompressor.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoding.decompressor);
    return true;
}

bool readRows(Decoding& decoding, JSAMPARRAY rows)
{
    if (setjmp(decoding.errors.jump))
        return false;
    jpeg_decompress_struct& decompressor = decoding.decompressor;
    // jpeg_read_scanlines may deliver fewer rows than asked for and advances output_scanline by
    // what it did. With 100 rows and 8 delivered, the next call starts at rows + 8 and asks for
    // 92.
    while (decompressor.output_scanline < decompressor.output_height) {
        const JDIMENSION at = decompressor.output_scanline;
        jpeg_read_scanlines(&decompressor, rows + at, decompressor.output_height - at);
    }
    jpeg_finish_decompress(&decompressor);
    return true;
}

[[noreturn]] void failDecoding()
{
    throw quarn::io::ContentException("LibJPEG error", QUARN_SOURCE_POSITION);
}

// "JFIF" at offset 6 from the start; the stream is put back either way.
bool isJFIF(std::istream& stream)
{
    const std::streampos start = stream.tellg();
    char head[10];
    stream.read(head, sizeof head);
    const bool whole = stream.gcount() == std::streamsize(sizeof head);
    // A stream shorter than 10 bytes has its fail bit set by now, and seekg would do nothing until
    // that is cleared.
    stream.clear();
    stream.seekg(start);
    return whole && std::memcmp(head + 6, "JFIF", 4) == 0;
}

} // namespace

const char* LibJPEGImporter::extension(unsigned index) const
{
    static const char* const extensions[] = {"jpg", "jpeg", "jpe"};
    return index < 3 ? extensions[index] : nullptr;
}

bool LibJPEGImporter::importStream(std::istream& stream, quarn::graphics::Image& image)
{
    if (!isJFIF(stream))
        return false;

    Decoding decoding;
    decoding.stream = &stream;
    // The error manager has to be in place before readHeader, since jpeg_create_decompress can
    // already report errors through it.
    decoding.decompressor.err = jpeg_std_error(&decoding.errors.pub);
    decoding.errors.pub.error_exit = errorExit;
    decoding.errors.pub.output_message = outputMessage;
    logBannerOnce(decoding.errors.pub);

    const Decompressor guard(decoding);
    if (!readHeader(decoding))
        failDecoding();
    // Counts the components stored in the file, so 4-component CMYK ends here as well as grey.
    if (decoding.decompressor.num_components != 3)
        throw quarn::core::Exception("LibJPEG error: grayscale images not supported");
    // Tested before the start step, in which the library allocates working memory according to the
    // image size. The product is formed in 64 bits so that it cannot wrap.
    if (std::uint64_t(decoding.decompressor.image_width) * decoding.decompressor.image_height > MAX_PIXELS)
        failDecoding();
    if (!startDecompressing(decoding))
        failDecoding();

    const std::uint32_t width = decoding.decompressor.output_width;
    const std::uint32_t height = decoding.decompressor.output_height;
    // The output size is known only after the start step, and it is what the image is created
    // with. Three components are required because readRows fills 3 bytes per pixel.
    if (decoding.decompressor.output_components != 3 || std::uint64_t(width) * height > MAX_PIXELS)
        failDecoding();

    // Rows go straight into the image: a failure midway leaves it half
    // decoded, and the loader discards it.
    image.create(quarn::graphics::PixelBufferFormat(width, height, quarn::graphics::PixelFormat::RGB888),
                 image.getFlags());
    const quarn::graphics::PixelBuffer::WriteLock lock(image, quarn::core::BufferBase::LOCK_WRITE);
    // Rows are spaced by what the format reports and not by width × 3, so any padding between them
    // is kept.
    const std::uint32_t rowBytes = image.getFormat().getRowBytes();
    std::vector<JSAMPROW> rows(height);
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = lock.bytes() + std::size_t(y) * rowBytes;
    if (!readRows(decoding, rows.data()))
        failDecoding();
    return true;
}

} // namespace quarn::libjpeg
