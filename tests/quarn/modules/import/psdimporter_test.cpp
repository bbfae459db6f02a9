/*
 * Builds small PSD files in memory, runs them through PSDImporter and compares the pixels, or
 * checks that the import is refused. Numbers are appended high byte first; psdHeader writes
 * everything up to the layer section, and the tests then append a compression tag and channel
 * data. importPsd turns a refusal into a null pointer, while an exception from a stream that ends
 * inside the header reaches the test. The run-length decoder is also tested alone on plain
 * buffers.
 */
#include "quarn/modules/import/psdimporter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/io/binaryioexception.h"

namespace {

using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::import::PSDImporter;

void putBig16(std::string& out, std::uint16_t value)
{
    out.push_back(char(value >> 8));
    out.push_back(char(value & 0xFF));
}

void putBig32(std::string& out, std::uint32_t value)
{
    putBig16(out, std::uint16_t(value >> 16));
    putBig16(out, std::uint16_t(value & 0xFFFF));
}

// Height goes into the file before width, the reverse of the parameter order. The resource section
// holds three bytes, so an importer that ignored its length would look for the compression tag in
// the wrong place.
std::string psdHeader(std::uint16_t channels, std::uint32_t width, std::uint32_t height, std::uint16_t depth = 8,
                      std::uint16_t mode = 3, std::uint16_t version = 1)
{
    std::string out("8BPS");
    putBig16(out, version);
    out += std::string(6, '\0');
    putBig16(out, channels);
    putBig32(out, height);
    putBig32(out, width);
    putBig16(out, depth);
    putBig16(out, mode);
    putBig32(out, 0);  // colour-mode data
    putBig32(out, 3);  // image resources
    out += "abc";
    putBig32(out, 0);  // layers and masks
    return out;
}

// Null means importStream returned false; an exception is not caught here, so the two kinds of
// failure stay distinct.
ImageRefPtr importPsd(const std::string& bytes)
{
    ImageRefPtr image(new Image);
    std::istringstream stream(bytes);
    PSDImporter importer;
    if (!importer.importStream(stream, *image))
        return {};
    return image;
}

TEST(PSDImporter, RawPlanesOfFourChannels)
{
    std::string file = psdHeader(4, 2, 1);
    putBig16(file, 0);
    // The planes follow one another whole, two bytes each for this 2 x 1 image, so pixel 0
    // collects bytes 1, 3, 5 and 7.
    file += std::string("\1\2\3\4\5\6\7\10", 8);  // R plane, G, B, A
    ImageRefPtr image = importPsd(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(quarn::graphics::PixelFormat::RGBA8888, image->getPixelFormat());
    EXPECT_EQ((Image::Pixel{1, 3, 5, 7}), image->getPixel(0, 0));
    EXPECT_EQ((Image::Pixel{2, 4, 6, 8}), image->getPixel(1, 0));
}

TEST(PSDImporter, RunsCrossRowBoundaries)
{
    // 3 x 2 RGB; each channel is one run of six bytes counted on its first row.
    std::string file = psdHeader(3, 3, 2);
    putBig16(file, 1);
    for (int c = 0; c < 3; ++c) {
        // The table of packed row lengths precedes the data: two bytes for row 0 and none for row
        // 1, although the run fills both.
        putBig16(file, 2);
        putBig16(file, 0);
    }
    for (char value : {'\x10', '\x20', '\x30'}) {
        // A control byte n above 128 repeats the next byte 257 - n times, so 251 gives six.
        file.push_back(char(256 - 5));
        file.push_back(value);
    }
    ImageRefPtr image = importPsd(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(quarn::graphics::PixelFormat::RGB888, image->getPixelFormat());
    EXPECT_EQ((Image::Pixel{0x10, 0x20, 0x30, 255}), image->getPixel(2, 1));
}

TEST(PSDImporter, UnpackBitsStaysInsideInputAndPlane)
{
    struct Case
    {
        std::string packed;
        std::size_t planeSize;
        std::string expected;
    };
    // A control byte n below 128 copies n + 1 literals, so 02 copies abc and fe (254) then writes
    // d three times. The string literals are split because a hex escape swallows every hex digit
    // after it, and the lengths are explicit because packed data may contain zero bytes.
    const Case cases[] = {
        {std::string("\x02"
                     "abc\xfe"
                     "d",
                     6),
         6, "abcddd"},
        {std::string("\xfd"
                     "x",
                     2),
         2, "xx"},                                 // run cut at the plane's end
        {std::string("\x05"
                     "ab",
                     3),
         6, "ab"},                                 // literal cut at the input's end
        {std::string("\x80\x00z", 3), 4, "z"},     // 128 does nothing
        {std::string("\xfe", 1), 4, ""},           // run without its byte
    };
    for (const Case& c : cases) {
        std::string plane(c.planeSize, '\0');
        const std::size_t written =
            PSDImporter::unpackBits(reinterpret_cast<const std::uint8_t*>(c.packed.data()), c.packed.size(),
                                    reinterpret_cast<std::uint8_t*>(plane.data()), plane.size());
        // Only the bytes reported as written are compared; the rest of the plane is just the zeros
        // it was created with.
        EXPECT_EQ(c.expected, plane.substr(0, written));
    }
}

TEST(PSDImporter, Refusals)
{
    // Three planes of 2 x 2 need 12 bytes, and only three follow the tag.
    std::string shortRaw = psdHeader(3, 2, 2);
    putBig16(shortRaw, 0);
    shortRaw += "abc";
    std::string shortRle = psdHeader(3, 1, 1);
    putBig16(shortRle, 1);
    for (int c = 0; c < 3; ++c)
        putBig16(shortRle, 2);
    shortRle += "\x00";
    std::string unfilled = psdHeader(3, 2, 1);
    putBig16(unfilled, 1);
    for (int c = 0; c < 3; ++c)
        putBig16(unfilled, 2);
    for (int c = 0; c < 3; ++c)
        unfilled += std::string("\x00a", 2);
    std::string zip = psdHeader(3, 1, 1);
    putBig16(zip, 2);
    zip += "abc";
    const std::string cases[] = {psdHeader(3, 1, 1, 16) + "\0\0abc",
                                 psdHeader(3, 1, 1, 8, 4) + "\0\0abc",
                                 psdHeader(1, 1, 1, 8, 1) + "\0\0a",
                                 psdHeader(3, 1, 1, 8, 3, 2) + "\0\0abc",
                                 psdHeader(5, 1, 1) + "\0\0abcde",
                                 psdHeader(3, 0x10000, 0x10000) + std::string("\0\0", 2),
                                 shortRaw,
                                 shortRle,
                                 unfilled,
                                 zip,
                                 "",
                                 "8BP"};
    for (const std::string& bytes : cases)
        EXPECT_FALSE(importPsd(bytes));
    // The fixed header takes 26 bytes, with the width at bytes 18 to 21, so a cut at 20 falls
    // inside that field and the reader throws instead of returning false.
    EXPECT_THROW(importPsd(psdHeader(3, 1, 1).substr(0, 20)), quarn::io::FileReadException);
}

} // namespace
