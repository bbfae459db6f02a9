/*
 * Feeds hand-built TGA bytes to the importer and checks the pixels, then sends images through the
 * exporter and back. Header and tgaFile make the input, import and exportImage run the two
 * directions over string streams, and bytesOf reads the result. The importer answers in two ways
 * that the tests keep apart: it returns false for a header it does not accept, and throws
 * FileReadException when the data ends too early. A last test covers the names of screenshot
 * files.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "quarn/assets/defaultresource.h"
#include "quarn/graphics/pixelbufferresource.h"
#include "quarn/graphics/screenshot.h"
#include "quarn/graphics/tgaexporter.h"
#include "quarn/graphics/tgaimporter.h"
#include "quarn/io/binaryioexception.h"
#include "tests/quarn/graphics/pixelbytes.h"

namespace {

using namespace quarn::graphics;
using quarn::graphics::test::Bytes;
using quarn::graphics::test::bytesOf;
using Pixel = PixelBuffer::Pixel;

// The defaults describe an uncompressed 2 x 2 image of 24 bits, stored top row first, without
// palette or identifier. Tests fill it by position, so the field order matters; it is not the
// order in the file, and idLength comes last because few cases set it.
struct Header
{
    std::uint8_t colorMapType = 0;
    std::uint8_t imageType = 2;
    std::uint16_t colorMapLength = 0;
    std::uint8_t entrySize = 0;
    std::uint16_t width = 2;
    std::uint16_t height = 2;
    std::uint8_t depth = 24;
    std::uint8_t descriptor = 0x20;
    std::uint8_t idLength = 0;
};

// Lays out the 18-byte TGA header and appends the rest: identifier, palette and pixels, in that
// order, as the caller supplies them. Two-byte values go low byte first, so a width of 40000
// (0x9C40) becomes 0x40, 0x9C. The constant zeros are the first palette index and the image
// origin.
Bytes tgaFile(const Header& h, const Bytes& rest)
{
    Bytes file = {h.idLength,
                  h.colorMapType,
                  h.imageType,
                  0,
                  0,
                  std::uint8_t(h.colorMapLength & 0xFF),
                  std::uint8_t(h.colorMapLength >> 8),
                  h.entrySize,
                  0,
                  0,
                  0,
                  0,
                  std::uint8_t(h.width & 0xFF),
                  std::uint8_t(h.width >> 8),
                  std::uint8_t(h.height & 0xFF),
                  std::uint8_t(h.height >> 8),
                  h.depth,
                  h.descriptor};
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

// False means the importer refused the file; a file that is too short comes out as an exception
// instead.
bool import(const Bytes& file, Image& image)
{
    std::istringstream stream(std::string(file.begin(), file.end()));
    return TGAImporter().importStream(stream, image);
}

Bytes exportImage(Image& image)
{
    std::ostringstream stream;
    TGAExporter().exportStream(stream, image);
    const std::string text = stream.str();
    return Bytes(text.begin(), text.end());
}

TEST(TGAImporterTest, BottomUpRowsArriveTopFirst)
{
    Header header;
    // Descriptor 0 means the first row in the file is the bottom one. Bytes 1 to 6 therefore end
    // up as the second row in memory, and the importer reorders the rows instead of marking the
    // image as flipped.
    header.descriptor = 0;
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ImageRefPtr image(new Image);
    ASSERT_TRUE(import(tgaFile(header, rows), *image));
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::BGR888);
    EXPECT_EQ(bytesOf(*image), (Bytes{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(image->getFormat().isFlipped());

    // The first pixel in the file, 1 2 3, belongs at the right end of the top row, so pixels swap
    // within a row while the rows stay put. The three bytes of a pixel keep their order.
    header.descriptor = 0x30; // right to left, top to bottom
    ASSERT_TRUE(import(tgaFile(header, rows), *image));
    EXPECT_EQ(bytesOf(*image), (Bytes{4, 5, 6, 1, 2, 3, 10, 11, 12, 7, 8, 9}));
}

TEST(TGAImporterTest, DecodesEachKindOfFile)
{
    ImageRefPtr image(new Image);
    // Two palette entries of 24 bits and a 2 x 1 image of 8-bit indices. Entries are stored blue
    // first, so 255 0 0 is blue and 0 255 0 is green; the indices 1, 0 then give green followed by
    // blue.
    Header palette{1, 1, 2, 24, 2, 1, 8};
    ASSERT_TRUE(import(tgaFile(palette, {255, 0, 0, 0, 255, 0, 1, 0}), *image));
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::PALETTE8);
    EXPECT_EQ(image->getPixel(0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(image->getPixel(1, 0), (Pixel{0, 0, 255, 255}));

    // Bottom-up palette rows are flipped with their palette kept.
    Header upsideDown{1, 1, 2, 24, 1, 2, 8, 0};
    ASSERT_TRUE(import(tgaFile(upsideDown, {255, 0, 0, 0, 255, 0, 1, 0}), *image));
    EXPECT_EQ(bytesOf(*image), (Bytes{0, 1}));
    EXPECT_EQ(image->getPixel(0, 1), (Pixel{0, 255, 0, 255}));

    // In a packet byte the top bit marks a run and the low seven bits hold the count less one:
    // 0x82 is a run of 2 + 1 = 3 pixels, here all index 1.
    Header rlePalette{1, 9, 2, 24, 3, 1, 8};
    ASSERT_TRUE(import(tgaFile(rlePalette, {255, 0, 0, 0, 255, 0, 0x82, 1}), *image));
    EXPECT_EQ(bytesOf(*image), (Bytes{1, 1, 1}));
    EXPECT_EQ(image->getPixel(2, 0), (Pixel{0, 255, 0, 255}));

    Header gray{0, 3, 0, 0, 2, 1, 8};
    ASSERT_TRUE(import(tgaFile(gray, {7, 9}), *image));
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::GRAYSCALE);
    EXPECT_EQ(bytesOf(*image), (Bytes{7, 9}));

    // 0x01 is a literal packet of two pixels, 5 and 6; 0x81 repeats the 9 twice. Together they
    // fill the width of 4.
    Header rleGray{0, 11, 0, 0, 4, 1, 8};
    ASSERT_TRUE(import(tgaFile(rleGray, {0x01, 5, 6, 0x81, 9}), *image));
    EXPECT_EQ(bytesOf(*image), (Bytes{5, 6, 9, 9}));

    // One run packet 0x83 repeats its pixel four times.
    Header rle32{0, 10, 0, 0, 2, 2, 32};
    ASSERT_TRUE(import(tgaFile(rle32, {0x83, 1, 2, 3, 4}), *image));
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::BGRA8888);
    EXPECT_EQ(bytesOf(*image), (Bytes{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));

    // 0x7C00: all red bits set, alpha bit clear.
    Header word{0, 2, 0, 0, 1, 1, 16};
    ASSERT_TRUE(import(tgaFile(word, {0x00, 0x7C}), *image));
    // Red is 31 in five bits and is widened by a shift, 31 * 8 = 248, so full red does not reach
    // 255.
    EXPECT_EQ(image->getPixel(0, 0), (Pixel{248, 0, 0, 0}));

    // The three 9s are the identifier, which has to be skipped before the pixel 1 2 3.
    Header withId{0, 2, 0, 0, 1, 1, 24, 0x20, 3};
    ASSERT_TRUE(import(tgaFile(withId, {9, 9, 9, 1, 2, 3}), *image));
    EXPECT_EQ(bytesOf(*image), (Bytes{1, 2, 3}));
}

TEST(TGAImporterTest, RunsStopAtTheLastPixel)
{
    ImageRefPtr image(new Image);
    Header rle{0, 10, 0, 0, 2, 1, 24};
    // A run of 128 pixels for an image of 2, then bytes that are never read.
    ASSERT_TRUE(import(tgaFile(rle, {0xFF, 1, 2, 3, 0xEE}), *image));
    EXPECT_EQ(bytesOf(*image), (Bytes{1, 2, 3, 1, 2, 3}));
    // 0x7F announces 128 literal pixels, but the image needs two, so six bytes are enough and no
    // exception follows.
    ASSERT_TRUE(import(tgaFile(rle, {0x7F, 1, 2, 3, 4, 5, 6}), *image)) << "a long literal packet is cut too";
    EXPECT_EQ(bytesOf(*image), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(TGAImporterTest, RefusesVariantsItDoesNotRead)
{
    ImageRefPtr image(new Image);
    Header noMap{0, 1, 0, 0, 1, 1, 8};
    EXPECT_FALSE(import(tgaFile(noMap, {0}), *image)) << "palette image without colour map";
    Header reserved;
    reserved.descriptor = 0x40;
    // Twelve bytes are the full 2 x 2 x 3 of pixel data, so the refusal comes from the header and
    // not from a short file.
    EXPECT_FALSE(import(tgaFile(reserved, Bytes(12)), *image));
    Header noType;
    noType.imageType = 0;
    EXPECT_FALSE(import(tgaFile(noType, Bytes(12)), *image));
    Header mapType2;
    mapType2.colorMapType = 2;
    EXPECT_FALSE(import(tgaFile(mapType2, Bytes(12)), *image));
    Header depth12;
    depth12.depth = 12;
    EXPECT_FALSE(import(tgaFile(depth12, Bytes(12)), *image));
    // Palette entries of 20 bits are not a size the importer accepts.
    Header badEntries{1, 1, 2, 20, 1, 1, 8};
    EXPECT_FALSE(import(tgaFile(badEntries, Bytes(8)), *image));
    Header empty;
    empty.width = 0;
    EXPECT_FALSE(import(tgaFile(empty, {}), *image));
    // The same image went through every refused import and none of them created its pixels.
    EXPECT_FALSE(image->created());
}

TEST(TGAImporterTest, ShortFilesFailForEveryDepth)
{
    struct Case
    {
        const char* name;
        Header header;
        Bytes data;
    };
    // Most entries stop just short of what their header promises. "24 bits" has 11 of 12 bytes,
    // and "indices" has its 3 palette bytes but 2 of 4 indices. In "run value" the data ends
    // inside the pixel to repeat, and in "run packets" it ends after 0x80 has supplied one pixel
    // of four. "identifier" claims 200 bytes and has 6 in all.
    const Case cases[] = {
        {"header", {}, {}},
        {"palette", {1, 1, 2, 24, 2, 2, 8}, {1, 2, 3}},
        {"indices", {1, 1, 1, 24, 2, 2, 8}, {1, 2, 3, 0, 0}},
        {"gray", {0, 3, 0, 0, 2, 2, 8}, {1, 2, 3}},
        {"16 bits", {0, 2, 0, 0, 2, 2, 16}, {1, 2, 3, 4, 5, 6, 7}},
        {"24 bits", {0, 2, 0, 0, 2, 2, 24}, Bytes(11)},
        {"32 bits", {0, 2, 0, 0, 2, 2, 32}, Bytes(15)},
        {"run value", {0, 10, 0, 0, 2, 2, 32}, {0x83, 1, 2}},
        {"run packets", {0, 10, 0, 0, 2, 2, 24}, {0x80, 1, 2, 3}},
        {"literal packet", {0, 11, 0, 0, 4, 1, 8}, {0x03, 1, 2}},
        {"identifier", {0, 2, 0, 0, 1, 1, 24, 0x20, 200}, {1, 2, 3}},
        // A header claiming 40000 x 40000 pixels with a few bytes behind it:
        // memory grows with what is read, not with the claim.
        {"huge", {0, 3, 0, 0, 40000, 40000, 8}, Bytes(100)},
        {"huge runs", {0, 11, 0, 0, 40000, 40000, 8}, {0xFF, 1, 0xFF, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = tgaFile(c.header, c.data);
        // tgaFile writes a complete header each time, so this case is made by cutting the file to
        // 10 of the 18 bytes.
        if (std::string(c.name) == "header")
            file.resize(10);
        // A new image per case, so that created() speaks for this import alone.
        ImageRefPtr image(new Image);
        EXPECT_THROW(import(file, *image), quarn::io::FileReadException);
        EXPECT_FALSE(image->created());
    }
}

TEST(TGAImporterTest, LoadsResourcesOnlyFromFilesItReads)
{
    TGAImporter importer;
    Header header{0, 3, 0, 0, 1, 1, 8};
    const Bytes good = tgaFile(header, {42});
    std::istringstream goodStream(std::string(good.begin(), good.end()));
    // The image comes back in a pixel-buffer resource that reports its bytes.
    quarn::assets::ResourceRefPtr loaded = importer.load(goodStream);
    auto* resource = dynamic_cast<PixelBufferResource*>(loaded.get());
    ASSERT_NE(resource, nullptr);
    EXPECT_TRUE(resource->isLoaded());
    // The image belongs to the resource, so these plain pointers are good only while loaded holds
    // it.
    auto* image = dynamic_cast<Image*>(resource->data());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 1u);
    EXPECT_GT(resource->size(), 0u);
    EXPECT_EQ(resource->size(), image->getSizeInBytes());
    // A gray value reads back as equal red, green and blue with full alpha.
    EXPECT_EQ(image->getPixel(0, 0), (PixelBuffer::Pixel{42, 42, 42, 255}));
    // The same file with one of the top two descriptor bits set: load answers with an empty
    // pointer where importInto and importStream return false.
    header.descriptor = 0x80;
    const Bytes bad = tgaFile(header, {42});
    std::istringstream badStream(std::string(bad.begin(), bad.end()));
    EXPECT_FALSE(importer.load(badStream));
    // Another kind of target is refused without reading.
    std::istringstream untouched(std::string(good.begin(), good.end()));
    quarn::assets::DefaultResourceRefPtr other(new quarn::assets::DefaultResource);
    EXPECT_FALSE(importer.importInto(untouched, other.get()));
    // Position 0 shows that the type of the target is checked before the stream is touched.
    EXPECT_EQ(untouched.tellg(), 0);
}

TEST(TGAImporterTest, SizesBeyondTheBoundAreRefusedUpFront)
{
    // 65535 x 65535 x 4 bytes exceeds the bound: refused before any pixel is read.
    Header huge{0, 2, 0, 0, 65535, 65535, 32};
    ImageRefPtr image(new Image);
    // 65535 * 65535 * 4 is about 17 * 10^9 bytes. The file has no pixel data, so an attempt to
    // read it would throw; returning false proves the size was checked first. The 40000 x 40000
    // gray image above, 1.6 * 10^9 bytes, is under the bound and fails by reading.
    EXPECT_FALSE(import(tgaFile(huge, {}), *image));
}

TEST(TGAExporterTest, RoundTripsEachImageType)
{
    struct Case
    {
        const char* name;
        // The format is held by reference, so the local format below has to be declared before the
        // cases and outlive them.
        const PixelFormat& format;
        Bytes pixels;
        std::uint8_t imageType;
        std::uint8_t depth;
    };
    // Channels are listed from the lowest bits up: blue, green, red, then one bit of alpha. This
    // is the layout of 16-bit TGA pixels, so the exporter can write it without conversion.
    const PixelFormat word(Channel(Channel::BLUE, 5, Channel::TYPE_UNSIGNED),
                           Channel(Channel::GREEN, 5, Channel::TYPE_UNSIGNED),
                           Channel(Channel::RED, 5, Channel::TYPE_UNSIGNED),
                           Channel(Channel::ALPHA, 1, Channel::TYPE_UNSIGNED));
    const Case cases[] = {
        {"gray", PixelFormat::GRAYSCALE, {1, 2, 3, 4, 5, 6}, 3, 8},
        {"16 bits", word, {1, 0x80, 2, 0x7C, 3, 0, 4, 0, 5, 0, 6, 0}, 2, 16},
        {"24 bits", PixelFormat::BGR888, Bytes(18, 7), 2, 24},
        {"32 bits", PixelFormat::BGRA8888, Bytes(24, 9), 2, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRefPtr image(new Image(c.pixels.data(), 3, 2, c.format));
        const Bytes file = exportImage(*image);
        // 18 bytes of header and the bare pixels: no identifier, no padding of the three-pixel
        // rows and no trailer.
        ASSERT_EQ(file.size(), 18 + c.pixels.size());
        EXPECT_EQ(file[2], c.imageType);
        EXPECT_EQ(file[16], c.depth);
        // 0x20 marks the top row as first, matching the order in memory.
        EXPECT_EQ(file[17], 0x20);
        ImageRefPtr back(new Image);
        ASSERT_TRUE(import(file, *back));
        EXPECT_EQ(back->getPixelFormat(), c.format);
        EXPECT_EQ(bytesOf(*back), c.pixels);
    }
}

TEST(TGAExporterTest, WritesPalettesConvertsAndRefuses)
{
    Palette palette;
    const std::uint8_t entries[] = {10, 20, 30, 40, 50, 60};
    palette.load(entries, 2, PixelFormat::RGB888);
    const std::uint8_t indices[] = {1, 0, 1, 1};
    ImageRefPtr image(new Image);
    image->createFromPixels(PixelFormat::PALETTE8, 2, 2, indices, &palette);
    const Bytes file = exportImage(*image);
    // No identifier, palette present, image type 1, first entry 0, two entries, 24 bits each.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{0, 1, 1, 0, 0, 2, 0, 24}));
    // The palette was loaded red first and goes out blue first: 10 20 30 becomes 30 20 10.
    EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 24), (Bytes{30, 20, 10, 60, 50, 40}));
    ImageRefPtr back(new Image);
    ASSERT_TRUE(import(file, *back));
    EXPECT_EQ(bytesOf(*back), (Bytes{1, 0, 1, 1}));
    EXPECT_EQ(back->getPixel(0, 0), (Pixel{40, 50, 60, 255}));

    const std::uint8_t rgba[] = {1, 2, 3, 4};
    ImageRefPtr color(new Image(rgba, 1, 1, PixelFormat::RGBA8888));
    const Bytes written = exportImage(*color);
    EXPECT_EQ(written[16], 32);
    // RGBA has no place in the format, so the pixel is written as BGRA: 1 2 3 4 becomes 3 2 1 4.
    EXPECT_EQ(Bytes(written.begin() + 18, written.end()), (Bytes{3, 2, 1, 4}));
    EXPECT_EQ(color->getPixelFormat(), PixelFormat::RGBA8888) << "the image itself is not changed";

    ImageRefPtr flipped(new Image);
    flipped->setContents(rgba, PixelBufferFormat(1, 1, PixelFormat::RGBA8888, 0, 0, true), nullptr, 0);
    // A flipped image is described by the descriptor, whose top-first bit stays clear.
    EXPECT_EQ(exportImage(*flipped)[17], 0);

    // Returns the text of the exception, or a fixed string if the export went through, so a
    // missing exception shows up as a readable mismatch. The fixed string is wrapped because both
    // returns of the lambda need the same type.
    auto message = [](Image& refused) {
        try {
            exportImage(refused);
        } catch (const quarn::core::Exception& e) {
            return e.getMessage();
        }
        return std::string("no exception");
    };
    const std::uint8_t wide[2] = {};
    ImageRefPtr gray16(new Image(wide, 1, 1, PixelFormat(Channel(Channel::LUMINANCE, 16, Channel::TYPE_UNSIGNED))));
    EXPECT_EQ(message(*gray16), "Unsupported image type!");
    // A DXT1 block covers 4 x 4 pixels in 8 bytes, so this is the smallest whole image.
    ImageRefPtr dxt(new Image(Bytes(8).data(), 4, 4, PixelFormat::COMPRESSED_DXT1));
    EXPECT_EQ(message(*dxt), "Compressed images not supported by TGA!");
}

TEST(ScreenshotTest, NamesFilesAfterTheTime)
{
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so 110 and 6 mean July 2010. The
    // single-digit fields check the padding to two places.
    time.tm_year = 110;
    time.tm_mon = 6;
    time.tm_mday = 4;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 1;
    EXPECT_EQ(screenshotFileName(time, TGAExporter()), "screenshot_2010-07-04_09-05-01.tga");
    ImageRefPtr empty(new Image);
    TGAExporter exporter;
    EXPECT_THROW(saveScreenshot(nullptr, exporter, *empty), quarn::core::Exception);
}

} // namespace
