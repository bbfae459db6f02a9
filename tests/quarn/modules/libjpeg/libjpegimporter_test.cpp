/*
 * Feeds JPEG streams, made in memory or read from a test data file, to the importer and checks
 * pixels, return values, exceptions and log output. Most inputs start from one four-coloured
 * picture, which is cut, patched or prefixed to reach a certain path. The importer has three
 * outcomes here: true with a filled image, false for streams it does not recognise, and an
 * exception for JPEG data it cannot or will not decode. The last test changes the process-wide
 * type registry, and its first checks need the importer to be unregistered at that point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/assets/importer.h"
#include "quarn/graphics/image.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/libjpeg/libjpegimporter.h"
#include "quarn/reflectors/libjpeg/libjpegreflectors.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/startup/startup.h"
#include "tests/support/jpegfixtures.h"
#include "tests/support/logcapture.h"

namespace quarn::libjpeg::test {

using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::graphics::PixelFormat;
using quarn::test::LogCapture;
using quarn::test::writeJpeg;

namespace {

// The borders between the quarters, at x = 24 and y = 16, fall on the edges of JPEG's 8 x 8
// blocks, so a block holds a single colour.
constexpr unsigned WIDTH = 48;
constexpr unsigned HEIGHT = 32;

// Four flat quarters: red, green, blue, white from the top left.
std::vector<std::uint8_t> quarters()
{
    std::vector<std::uint8_t> samples;
    for (unsigned y = 0; y < HEIGHT; ++y)
        for (unsigned x = 0; x < WIDTH; ++x) {
            // The comparisons count as 0 or 1: pixel (40, 20) lies in the lower and the right
            // half, giving 1 * 2 + 1 = 3, white.
            const int quarter = (y >= HEIGHT / 2) * 2 + (x >= WIDTH / 2);
            const std::uint8_t colors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
            samples.insert(samples.end(), colors[quarter], colors[quarter] + 3);
        }
    return samples;
}

// Reads from the stream's current position, which the test with a prefix depends on.
bool importBytes(std::istream& stream, Image& image)
{
    LibJPEGImporter importer;
    return importer.importStream(stream, image);
}

bool importBytes(const std::string& bytes, Image& image)
{
    std::istringstream stream(bytes);
    return importBytes(stream, image);
}

// Checks one pixel well inside each quarter. Size and format come first because the offsets below
// are computed from them.
void expectQuarters(Image& image)
{
    ASSERT_EQ(image.getWidth(), WIDTH);
    ASSERT_EQ(image.getHeight(), HEIGHT);
    EXPECT_TRUE(image.getPixelFormat() == PixelFormat::RGB888);
    const std::uint8_t want[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // The probes lie four pixels in from the outer edges, far from the colour borders, where JPEG
    // may blur.
    const unsigned probes[4][2] = {{4, 4}, {WIDTH - 5, 4}, {4, HEIGHT - 5}, {WIDTH - 5, HEIGHT - 5}};
    const Image::ReadLock lock(image);
    for (int q = 0; q < 4; ++q) {
        // Rows follow each other without padding: probe (43, 4) is at (4 * 48 + 43) * 3 = byte
        // 705.
        const std::uint8_t* pixel = lock.bytes() + (probes[q][1] * WIDTH + probes[q][0]) * 3;
        // JPEG is lossy, so a channel may be off by up to 6.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], want[q][c], 6) << "quarter " << q << " channel " << c;
    }
}

} // namespace

TEST(LibJPEGImporter, ColourJfifImportsAsRgbTopRowFirst)
{
    ImageRefPtr image(new Image);
    ASSERT_TRUE(importBytes(writeJpeg(quarters(), WIDTH, HEIGHT, true), *image));
    expectQuarters(*image);
}

TEST(LibJPEGImporter, DecodesFromWhereTheStreamStands)
{
    // Detection looked at the stream's position; decoding used to start at 0.
    std::istringstream stream("0123456789" + writeJpeg(quarters(), WIDTH, HEIGHT, true));
    // Ten digits precede the JPEG data, so its first byte is at offset 10.
    stream.seekg(10);
    ImageRefPtr image(new Image);
    ASSERT_TRUE(importBytes(stream, *image));
    expectQuarters(*image);
}

TEST(LibJPEGImporter, FilesItDoesNotReadAnswerFalse)
{
    const std::string jfif = writeJpeg(quarters(), WIDTH, HEIGHT, true);
    const struct { const char* name; std::string bytes; } cases[] = {
        {"Exif without JFIF", writeJpeg(quarters(), WIDTH, HEIGHT, true, false)},
        {"empty", ""},
        {"shorter than the signature", jfif.substr(0, 8)},
        {"text", "this is no JPEG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 2 x 2 grey image is a marker: if the importer touched it, its width would no longer
        // be 2.
        ImageRefPtr image(new Image(2, 2, PixelFormat::GRAYSCALE));
        std::istringstream stream(c.bytes);
        EXPECT_FALSE(importBytes(stream, *image));
        EXPECT_EQ(image->getWidth(), 2u);
        // The stream is where it was, ready for the next importer.
        stream.clear();
        // The clear is needed because tellg answers -1 while the fail bit is set, as it may be
        // after reading past the end of a short input.
        EXPECT_EQ(stream.tellg(), std::streampos(0));
    }
}

TEST(LibJPEGImporter, GreyFilesAreRefused)
{
    // One sample per pixel; the last argument of writeJpeg below is false to match.
    const std::vector<std::uint8_t> grey(WIDTH * HEIGHT, 128);
    ImageRefPtr image(new Image(2, 2, PixelFormat::GRAYSCALE));
    // Caught by hand so that the message can be compared; reaching ADD_FAILURE means that nothing
    // was thrown.
    try {
        importBytes(writeJpeg(grey, WIDTH, HEIGHT, false), *image);
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "LibJPEG error: grayscale images not supported");
    }
    EXPECT_EQ(image->getWidth(), 2u);
}

TEST(LibJPEGImporter, CutFilesAreCompletedWithAWarning)
{
    const std::string jfif = writeJpeg(quarters(), WIDTH, HEIGHT, true);
    ImageRefPtr image(new Image);
    LogCapture log;
    // FF DA is the marker that starts the scan. Headers and tables before it are kept, along with
    // half of what follows: with the marker at 600 in a file of 1000 bytes, 800 remain.
    const std::size_t scan = jfif.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    ASSERT_TRUE(importBytes(jfif.substr(0, scan + (jfif.size() - scan) / 2), *image));
    // The picture has its full size even though half of the scan is absent.
    EXPECT_EQ(image->getWidth(), WIDTH);
    EXPECT_EQ(image->getHeight(), HEIGHT);
    EXPECT_TRUE(log.contains("Premature end of JPEG file")) << log.text();
    EXPECT_TRUE(log.contains(":warning]")) << log.text();
}

TEST(LibJPEGImporter, FatalLibraryErrorsThrowInsteadOfEndingTheProcess)
{
    const std::string jfif = writeJpeg(quarters(), WIDTH, HEIGHT, true);
    std::string zeroWidth = jfif;
    // FF C0 starts a baseline frame. Two bytes of length and one of precision follow the marker,
    // then the height at offsets 5 and 6 and the width at 7 and 8.
    const std::size_t frame = zeroWidth.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    zeroWidth[frame + 7] = zeroWidth[frame + 8] = 0;  // the frame's width
    // The first 20 bytes are the two-byte start marker and the 18-byte JFIF segment, so no frame
    // or scan follows.
    const struct { const char* name; std::string bytes; const char* logged; } cases[] = {
        {"frame of width 0", zeroWidth, "Empty JPEG image"},
        {"only the header", jfif.substr(0, 20), "JPEG datastream contains no image"},
        {"unknown marker", jfif.substr(0, 20) + "\xFF\x01\x00\x04\x00\x00", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRefPtr image(new Image(2, 2, PixelFormat::GRAYSCALE));
        LogCapture log;
        // By default libjpeg answers a fatal error by calling exit, which would take the whole
        // test program down.
        EXPECT_THROW(importBytes(c.bytes, *image), quarn::io::ContentException);
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_EQ(image->getWidth(), 2u);
    }
}

// The file with its frame claiming another size; the scan data stays that
// of the small image, so the library completes the rest with a warning.
std::string withFrameSize(std::string jfif, unsigned width, unsigned height)
{
    // Takes its own copy of the file, so callers can patch the same original repeatedly. The check
    // cannot be an ASSERT because the function returns a value.
    const std::size_t frame = jfif.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    // JPEG stores sizes with the high byte first: 4097 is 0x1001 and becomes 10 01.
    jfif[frame + 5] = char(height >> 8);
    jfif[frame + 6] = char(height & 0xFF);
    jfif[frame + 7] = char(width >> 8);
    jfif[frame + 8] = char(width & 0xFF);
    return jfif;
}

TEST(LibJPEGImporter, SizesAboveSixteenMegapixelsAreRefusedBeforeAnyPixelIsAllocated)
{
    const std::string jfif = writeJpeg(quarters(), WIDTH, HEIGHT, true);
    ImageRefPtr image(new Image);
    // 4096 x 4096 is 16,777,216 pixels, exactly the bound, and still accepted; one more row makes
    // 16,781,312 and is refused.
    ASSERT_TRUE(importBytes(withFrameSize(jfif, 4096, 4096), *image));
    EXPECT_EQ(image->getWidth(), 4096u);
    EXPECT_EQ(image->getHeight(), 4096u);

    // A header of a fuzzed file claiming 65,280 x 8,451 pixels, and one
    // pixel row more than the bound.
    std::ifstream file(QUARN_TEST_DATA_DIR "/libjpeg/jpeg-oom.bin", std::ios::binary);
    const std::string found((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Also catches a data file that could not be opened, which would read as an empty string.
    ASSERT_EQ(found.size(), 119u);
    for (const std::string& bytes : {found, withFrameSize(jfif, 4096, 4097)}) {
        ImageRefPtr untouched(new Image(2, 2, PixelFormat::GRAYSCALE));
        EXPECT_THROW(importBytes(bytes, *untouched), quarn::io::ContentException);
        EXPECT_EQ(untouched->getWidth(), 2u);
    }
}

TEST(LibJPEGImporter, ListsItsThreeExtensions)
{
    LibJPEGImporter importer;
    EXPECT_STREQ(importer.extension(0), "jpg");
    EXPECT_STREQ(importer.extension(1), "jpeg");
    EXPECT_STREQ(importer.extension(2), "jpe");
    // The null past the last extension tells callers where the list ends.
    EXPECT_EQ(importer.extension(3), nullptr);
    EXPECT_STREQ(importer.formatName(), "JPEG");
}

TEST(LibJPEGImporter, OnlyTheProgramsOwnRegistrationMakesItChosenForItsExtensions)
{
    // The start-up list leaves it to the program's main.
    const auto& modules = quarn::startup::registeredModules();
    EXPECT_EQ(std::find(modules.begin(), modules.end(), "libjpeg"), modules.end());
    // Must run before the registration two lines down, which lasts for the rest of the process.
    // The other tests create the importer directly and do not need it registered.
    EXPECT_EQ(quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::libjpeg::LibJPEGImporter"), nullptr);
    quarn::libjpegreflectors::reflectLibJPEGImporter();
    EXPECT_NE(quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::libjpeg::LibJPEGImporter"), nullptr);
    std::istringstream stream(writeJpeg(quarters(), WIDTH, HEIGHT, true));
    ImageRefPtr image(new Image);
    // Goes through the general entry point, which has to find the importer by extension.
    quarn::assets::Importer::import(stream, image.get(), "jpe");
    expectQuarters(*image);
}

} // namespace quarn::libjpeg::test
