/*
 * Exports images as PNG into memory and checks the result in two ways: by importing it again with
 * the module's own importer to compare pixels, and by reading the header with plain libpng to see
 * the colour type and significant bits. The second way keeps an error shared by exporter and
 * importer from hiding in the round trip. Further tests cover converted formats, row order,
 * refused and failing exports, and the banner that both directions log.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <sstream>
#include <string>
#include <vector>

#include "quarn/graphics/image.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/libpng/libpngexporter.h"
#include "quarn/modules/libpng/libpngimporter.h"
#include "tests/support/logcapture.h"

namespace quarn::libpng::test {

using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;
using quarn::test::LogCapture;

namespace {

// The division adds a slow drift to the step of 37, so the bytes do not simply repeat after 256:
// index 1 gives 37, index 7 gives 259 + 1 = 260, stored as 4. Shifted rows or swapped channels
// therefore show up.
std::vector<std::uint8_t> pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(i * 37 + i / 7);
    return bytes;
}

std::string exported(Image& image)
{
    std::ostringstream out;
    LibPNGExporter exporter;
    EXPECT_TRUE(exporter.exportStream(out, image));
    return out.str();
}

ImageRefPtr reimport(const std::string& png)
{
    ImageRefPtr image(new Image);
    std::istringstream in(png);
    LibPNGImporter importer;
    EXPECT_TRUE(importer.importStream(in, *image));
    return image;
}

// Copies the pixels while the lock is held, so the result stays valid after the image is gone.
std::vector<std::uint8_t> bytesOf(const Image& image)
{
    const Image::ReadLock lock(image);
    return {lock.bytes(), lock.bytes() + image.getFormat().getByteSize()};
}

// The header fields of the written file: colour type and the sBIT values.
struct Written
{
    // Stays -1 if libpng fails before the header has been read.
    int colorType = -1;
    png_color_8 significant{};
    bool hasSignificantBits = false;
};

// libpng reports errors by jumping back to the setjmp below. That call has its own function so the
// jump lands in a frame that is still active and skips no C++ destructors here; the caller's
// stream and result outlive it.
void readInfo(png_structp png, png_infop info, Written& written)
{
    if (setjmp(png_jmpbuf(png)))
        return;
    png_read_info(png, info);
    written.colorType = png_get_color_type(png, info);
    png_color_8p bits = nullptr;
    written.hasSignificantBits = png_get_sBIT(png, info, &bits) != 0;
    // The pointer leads into the info struct, which inspect destroys, so the values are copied.
    if (bits)
        written.significant = *bits;
}

void readFromString(png_structp png, png_bytep data, size_t length)
{
    // This is the stream pointer that inspect passed to png_set_read_fn.
    auto* in = static_cast<std::istringstream*>(png_get_io_ptr(png));
    in->read(reinterpret_cast<char*>(data), std::streamsize(length));
}

Written inspect(const std::string& bytes)
{
    Written written;
    std::istringstream in(bytes);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &in, readFromString);
    readInfo(png, info, written);
    // Reached after an error as well, since readInfo returns normally in either case.
    png_destroy_read_struct(&png, &info, nullptr);
    return written;
}

} // namespace

TEST(LibPNGExporter, RgbAndRgbaImagesComeBackUnchanged)
{
    for (const PixelFormat* format : {&PixelFormat::RGB888, &PixelFormat::RGBA8888}) {
        // With 7 x 5 pixels, a mix-up of width and height cannot go unnoticed. PNG is lossless, so
        // the bytes must match exactly.
        const std::vector<std::uint8_t> bytes = pattern(std::size_t(7) * 5 * format->getBytesPerPixel());
        ImageRefPtr image(new Image(bytes.data(), 7, 5, *format));
        const std::string png = exported(*image);
        const Written written = inspect(png);
        EXPECT_EQ(written.colorType, format->hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
        ASSERT_TRUE(written.hasSignificantBits);
        EXPECT_EQ(written.significant.red, 8);
        if (format->hasAlpha()) {
            EXPECT_EQ(written.significant.alpha, 8);
        }
        ImageRefPtr back = reimport(png);
        EXPECT_TRUE(back->getPixelFormat() == *format);
        EXPECT_EQ(bytesOf(*back), bytes);
    }
}

TEST(LibPNGExporter, OtherFormatsAreConvertedBeforeWriting)
{
    // Grey rows are a third of an RGB row: written unconverted libpng read
    // past every row.
    const std::vector<std::uint8_t> grey = pattern(9 * 4);
    ImageRefPtr image(new Image(grey.data(), 9, 4, PixelFormat::GRAYSCALE));
    const std::string png = exported(*image);
    EXPECT_EQ(inspect(png).colorType, PNG_COLOR_TYPE_RGB);
    const std::vector<std::uint8_t> rgb = bytesOf(*reimport(png));
    // The loop reads three bytes for each grey one, so the size has to be right first: 36 grey
    // bytes become 108.
    ASSERT_EQ(rgb.size(), grey.size() * 3);
    for (std::size_t i = 0; i < grey.size(); ++i)
        EXPECT_TRUE(rgb[3 * i] == grey[i] && rgb[3 * i + 1] == grey[i] && rgb[3 * i + 2] == grey[i]) << i;

    // BGRA keeps its alpha and is reordered.
    const std::uint8_t bgra[] = {1, 2, 3, 4, 5, 6, 7, 8};
    ImageRefPtr swapped(new Image(bgra, 2, 1, PixelFormat::BGRA8888));
    const std::vector<std::uint8_t> rgba = bytesOf(*reimport(exported(*swapped)));
    // The first pixel is stored as blue 1, green 2, red 3, alpha 4 and comes back as 3, 2, 1, 4.
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST(LibPNGExporter, BottomRowFirstImagesAreWrittenTopRowFirst)
{
    const std::uint8_t rows[] = {10, 11, 12, 20, 21, 22, 30, 31, 32};
    // The final true marks the rows as bottom first, so 10, 11, 12 is the lowest row and must come
    // last in the file.
    ImageRefPtr image(new Image(rows, PixelBufferFormat(1, 3, PixelFormat::RGB888, 0, 0, true), nullptr));
    const std::vector<std::uint8_t> back = bytesOf(*reimport(exported(*image)));
    EXPECT_EQ(back, (std::vector<std::uint8_t>{30, 31, 32, 20, 21, 22, 10, 11, 12}));
}

TEST(LibPNGExporter, RefusesCompressedImagesBeforeWritingAByte)
{
    ImageRefPtr image(new Image(4, 4, PixelFormat::COMPRESSED_DXT1));
    std::ostringstream out;
    LibPNGExporter exporter;
    try {
        exporter.exportStream(out, *image);
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Compressed images not supported by PNG!");
    }
    // The refusal must come before the PNG signature goes out, or the stream would hold a broken
    // file.
    EXPECT_TRUE(out.str().empty());
}

TEST(LibPNGExporter, AFailingStreamIsAPngError)
{
    const std::vector<std::uint8_t> bytes = pattern(3 * 64 * 64);
    ImageRefPtr image(new Image(bytes.data(), 64, 64, PixelFormat::RGB888));
    std::ostringstream out;
    // With the bad bit set, writes to the stream have no effect, so the exporter has to notice the
    // stream's state.
    out.setstate(std::ios::badbit);
    LogCapture log;
    LibPNGExporter exporter;
    EXPECT_THROW(exporter.exportStream(out, *image), quarn::io::ContentException);
    EXPECT_TRUE(log.contains("Could not write PNG data"));
}

TEST(LibPNG, TheBannerIsLoggedOnceForImportsAndExportsAlike)
{
    // Whatever ran before, at most one banner can appear from here on.
    LogCapture log;
    const std::uint8_t pixel[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        ImageRefPtr image(new Image(pixel, 1, 1, PixelFormat::RGB888));
        reimport(exported(*image));
    }
    const std::string text = log.text();
    // Zero or one banner passes. If none is found, the second search starts at 0 and again finds
    // nothing; otherwise it starts just behind the first hit.
    const std::size_t first = text.find("[libpngbanner]");
    EXPECT_EQ(text.find("[libpngbanner]", first == std::string::npos ? 0 : first + 1), std::string::npos);
}

} // namespace quarn::libpng::test
