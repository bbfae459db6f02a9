/*
 * Checks the PNG decoder in two ways: against libpng on generated images, and against fixed pixels
 * or messages on files assembled byte by byte. Generated images pass from a shape description
 * through row and palette makers into writePng, and both decoders read the same bytes. Hand-made
 * files are layered from a zlib stream into chunks with valid checksums and then into a whole
 * file, so a test can damage one layer and leave the others correct. Further tests cover reuse of
 * the importer and the state of the target image after a failure.
 */
#include "quarn/modules/import/pngimporter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <zlib.h>

#include "quarn/modules/libpng/libpngimporter.h"
#include "tests/support/pngfixtures.h"

namespace {

using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::import::PNGImporter;
using quarn::test::PngShape;
using quarn::test::writePng;

// Rows of smooth gradients with a little noise, so the compressor finds both
// literals and matches.
std::vector<std::vector<png_byte>> makeRows(const PngShape& shape)
{
    const int channels = shape.colorType == PNG_COLOR_TYPE_RGB         ? 3
                         : shape.colorType == PNG_COLOR_TYPE_RGBA      ? 4
                         : shape.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
    // Rows are rounded up to whole bytes: 37 samples of 1 bit need (37 + 7) / 8 = 5 bytes.
    const std::size_t rowBytes = (std::size_t(shape.width) * channels * shape.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(shape.height, std::vector<png_byte>(rowBytes));
    // A fixed seed gives the same rows on each run, so a failing variant can be repeated.
    std::uint32_t seed = 12345;
    for (std::uint32_t y = 0; y < shape.height; ++y)
        for (std::size_t i = 0; i < rowBytes; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The sum wraps at 256 on the cast. Bits 16 and 17 of the generator add noise from 0
            // to 3.
            rows[y][i] = png_byte((i * 7 + y * 3) + ((seed >> 16) & 3));
        }
    // Indices must stay inside the palette. Below 8 bits the test's palette has an entry for each
    // possible sample, so only depth 8 is reduced here; the palette must not be empty.
    if (shape.colorType == PNG_COLOR_TYPE_PALETTE && shape.bitDepth == 8)
        for (auto& row : rows)
            for (auto& b : row)
                b = png_byte(b % shape.palette.size());
    return rows;
}

std::vector<png_color> makePalette(int count)
{
    std::vector<png_color> palette;
    // The green value 255 - i differs for each entry up to a count of 256, so a wrong index shows
    // as a wrong colour even where red and blue wrap. Entry 100 is (44, 155, 188).
    for (int i = 0; i < count; ++i)
        palette.push_back({png_byte(i * 3), png_byte(255 - i), png_byte(i * 7)});
    return palette;
}

bool importWith(quarn::graphics::ImageImporter& importer, const std::string& bytes, Image& image)
{
    std::istringstream stream(bytes);
    return importer.importStream(stream, image);
}

void expectSamePixels(const Image& expected, const Image& actual)
{
    // Sizes come first because the loop reads both images over the expected extent. ASSERT leaves
    // only this helper, at the first difference, and the calling test goes on.
    ASSERT_EQ(expected.getWidth(), actual.getWidth());
    ASSERT_EQ(expected.getHeight(), actual.getHeight());
    for (std::uint32_t y = 0; y < expected.getHeight(); ++y)
        for (std::uint32_t x = 0; x < expected.getWidth(); ++x)
            ASSERT_EQ(expected.getPixel(x, y), actual.getPixel(x, y)) << "at " << x << ", " << y;
}

// colour type, bit depth, interlaced, compression level, strategy
using Variant = std::tuple<int, int, bool, int, int>;

class PNGImporterVariants : public testing::TestWithParam<Variant>
{
};

TEST_P(PNGImporterVariants, DecodesLikeLibpng)
{
    PngShape shape;
    std::tie(shape.colorType, shape.bitDepth, shape.interlaced, shape.compressionLevel, shape.compressionStrategy) =
        GetParam();
    // Neither side is a multiple of 8, so low bit depths end in a partly used byte and interlaced
    // passes meet incomplete blocks at the edges.
    shape.width = 37;
    shape.height = 21;
    // A full palette for the depth, for example 1 << 4 = 16 entries, makes each sample value
    // valid.
    if (shape.colorType == PNG_COLOR_TYPE_PALETTE)
        shape.palette = makePalette(1 << std::min(shape.bitDepth, 8));
    const std::string bytes = writePng(shape, makeRows(shape));

    ImageRefPtr expected(new Image);
    quarn::libpng::LibPNGImporter libpng;
    // The reference decode is asserted first, so a bad fixture is not mistaken for an error of the
    // importer under test.
    ASSERT_TRUE(importWith(libpng, bytes, *expected));
    ImageRefPtr actual(new Image);
    PNGImporter importer;
    ASSERT_TRUE(importWith(importer, bytes, *actual));
    EXPECT_EQ(quarn::graphics::PixelFormat::RGBA8888, actual->getPixelFormat());
    expectSamePixels(*expected, *actual);
}

std::vector<Variant> allVariants()
{
    const std::vector<std::pair<int, int>> typesAndDepths = {
        {PNG_COLOR_TYPE_GRAY, 1},       {PNG_COLOR_TYPE_GRAY, 2},       {PNG_COLOR_TYPE_GRAY, 4},
        {PNG_COLOR_TYPE_GRAY, 8},       {PNG_COLOR_TYPE_GRAY, 16},      {PNG_COLOR_TYPE_RGB, 8},
        {PNG_COLOR_TYPE_RGB, 16},       {PNG_COLOR_TYPE_PALETTE, 1},    {PNG_COLOR_TYPE_PALETTE, 2},
        {PNG_COLOR_TYPE_PALETTE, 4},    {PNG_COLOR_TYPE_PALETTE, 8},    {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGBA, 8},      {PNG_COLOR_TYPE_RGBA, 16}};
    // Stored, fixed and dynamic blocks.
    const std::vector<std::pair<int, int>> compressions = {{0, -1}, {9, Z_FIXED}, {9, -1}};
    // 15 pairs of type and depth, times 2 for interlacing and 3 for compression, make 90 variants.
    std::vector<Variant> variants;
    for (auto [type, depth] : typesAndDepths)
        for (bool interlaced : {false, true})
            for (auto [level, strategy] : compressions)
                variants.emplace_back(type, depth, interlaced, level, strategy);
    return variants;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, PNGImporterVariants, testing::ValuesIn(allVariants()));

TEST(PNGImporter, ImageDataOverManyChunksAndTinyImages)
{
    // A 1 x 1 interlaced image has pixels in the first pass only, and a width of 3 leaves the pass
    // that starts at column 4 empty. The 200 x 50 image holds 50 * 801 = 40050 bytes with its
    // filter bytes, more than the 32 KiB deflate window.
    for (auto [width, height, interlaced] : {std::tuple{1u, 1u, true}, std::tuple{1u, 1u, false},
                                             std::tuple{3u, 9u, true}, std::tuple{200u, 50u, false}}) {
        PngShape shape;
        shape.colorType = PNG_COLOR_TYPE_RGBA;
        shape.width = width;
        shape.height = height;
        shape.interlaced = interlaced;
        // Tiny IDAT chunks cut the compressed stream at arbitrary places, so the decoder has to
        // carry its bit state across chunk borders.
        shape.idatSize = 7;
        const std::string bytes = writePng(shape, makeRows(shape));
        ImageRefPtr expected(new Image);
        quarn::libpng::LibPNGImporter libpng;
        ASSERT_TRUE(importWith(libpng, bytes, *expected));
        ImageRefPtr actual(new Image);
        PNGImporter importer;
        ASSERT_TRUE(importWith(importer, bytes, *actual));
        expectSamePixels(*expected, *actual);
    }
}

TEST(PNGImporter, GreyLowDepthsUseTheRamp)
{
    PngShape shape;
    shape.colorType = PNG_COLOR_TYPE_GRAY;
    shape.bitDepth = 2;
    shape.width = 4;
    const std::string bytes = writePng(shape, {{0x1B}});  // samples 0, 1, 2, 3
    ImageRefPtr image(new Image);
    PNGImporter importer;
    ASSERT_TRUE(importWith(importer, bytes, *image));
    // Two-bit samples are spread over the full range in steps of 255 / 3 = 85. 0x1B is 00 01 10 11
    // in binary, leftmost pixel first.
    const int expected[] = {0, 85, 170, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ((Image::Pixel{png_byte(expected[x]), png_byte(expected[x]), png_byte(expected[x]), 255}),
                  image->getPixel(x, 0));
}

TEST(PNGImporter, SixteenBitRgbaKeepsTheHighBytes)
{
    PngShape shape;
    shape.colorType = PNG_COLOR_TYPE_RGBA;
    shape.bitDepth = 16;
    const std::string bytes = writePng(shape, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}});
    ImageRefPtr image(new Image);
    PNGImporter importer;
    ASSERT_TRUE(importWith(importer, bytes, *image));
    // Samples are stored with the high byte first, so 0x1234 becomes 0x12 and the low byte is
    // dropped without rounding.
    EXPECT_EQ((Image::Pixel{0x12, 0x56, 0x9A, 0xDE}), image->getPixel(0, 0));
}

TEST(PNGImporter, ShortOrForeignStreamsAreNotPng)
{
    PNGImporter importer;
    ImageRefPtr image(new Image);
    // The cases are an empty stream, one that breaks off inside a matching signature, and a
    // foreign one. The explicit length 10 is needed because the string constructor would otherwise
    // stop at the first zero byte.
    for (const std::string& bytes : {std::string(), std::string("\x89PN"), std::string("GIF89a\0\0\0\0", 10)})
        EXPECT_FALSE(importWith(importer, bytes, *image));
    EXPECT_FALSE(image->created());
}

// ---- hand-made files ----

void appendBig32(std::string& out, std::uint32_t value)
{
    // Highest byte first, the order PNG uses for lengths, sizes and checksums and zlib uses for
    // its Adler-32.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

std::string chunk(const std::string& type, const std::string& data)
{
    std::string out;
    appendBig32(out, std::uint32_t(data.size()));
    // The CRC covers type and data but not the length, while the length counts the data alone. An
    // empty IEND is therefore 12 bytes long.
    const std::string body = type + data;
    out += body;
    appendBig32(out, std::uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return out;
}

std::string header(std::uint32_t width, std::uint32_t height, int depth, int type, int compression = 0,
                   int filter = 0, int interlace = 0)
{
    // Two sizes of 4 bytes and five single bytes give the 13 bytes of a header. Values are not
    // checked, so tests can also write invalid ones.
    std::string data;
    appendBig32(data, width);
    appendBig32(data, height);
    data += {char(depth), char(type), char(compression), char(filter), char(interlace)};
    return chunk("IHDR", data);
}

const std::string SIGNATURE("\x89PNG\r\n\x1a\n", 8);

std::string zlibStored(const std::string& raw, bool emptyFirstBlock = false)
{
    std::string out("\x78\x01", 2);
    // A block that is not final and has length 0, followed by the complement ff ff. The decoder
    // has to step over it and read the next block.
    if (emptyFirstBlock)
        out += std::string("\x00\x00\x00\xff\xff", 5);
    // The byte 1 marks a final stored block. Length and complement follow, low byte first: 14
    // bytes give 0e 00 f1 ff. The length field has 16 bits, so raw must stay below 65536 bytes.
    out += {char(1), char(raw.size() & 0xFF), char(raw.size() >> 8), char(~raw.size() & 0xFF),
            char((~raw.size() >> 8) & 0xFF)};
    out += raw;
    appendBig32(out, std::uint32_t(adler32(1, reinterpret_cast<const Bytef*>(raw.data()), uInt(raw.size()))));
    return out;
}

std::string zlibCompressed(const std::string& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 9);
    // compress2 replaces size, first the upper bound, with the number of bytes written; the unused
    // tail has to go or it would follow the stream as junk.
    out.resize(size);
    return out;
}

// A 2 x 2 RGB image, no filters.
const std::string RAW_2X2("\0\1\2\3\4\5\6\0\7\10\11\12\13\14", 14);

// The header describes 2 x 2 pixels of 8-bit RGB. Chunks passed as between land after IHDR and
// before the image data.
std::string rgbFile(const std::string& idat, const std::string& between = "")
{
    return SIGNATURE + header(2, 2, 8, 2) + between + chunk("IDAT", idat) + chunk("IEND", "");
}

std::string importError(const std::string& bytes)
{
    PNGImporter importer;
    ImageRefPtr image(new Image);
    std::istringstream stream(bytes);
    // The engine's own exception is tried first, as its message comes from getMessage(). A return
    // of false also ends in "no error", so a case that expects a message fails in that event.
    try {
        importer.importStream(stream, *image);
    } catch (const quarn::core::Exception& e) {
        return e.getMessage();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

TEST(PNGImporter, StoredBlocksIncludingAnEmptyOneDecode)
{
    PNGImporter importer;
    ImageRefPtr image(new Image);
    ASSERT_TRUE(importWith(importer, rgbFile(zlibStored(RAW_2X2, true)), *image));
    // The raw rows are written in octal, where \10 is 8 and \12 is 10. Each row has a filter byte
    // and six samples, so the last pixel is 10, 11, 12; alpha is filled in as 255.
    EXPECT_EQ((Image::Pixel{1, 2, 3, 255}), image->getPixel(0, 0));
    EXPECT_EQ((Image::Pixel{10, 11, 12, 255}), image->getPixel(1, 1));
}

TEST(PNGImporter, ErrorMessages)
{
    std::string badCrc = rgbFile(zlibStored(RAW_2X2));
    // Past the signature, 8 bytes of length and type and 13 of data lead to the first CRC byte of
    // IHDR. The header itself stays valid.
    badCrc[SIGNATURE.size() + 8 + 13] ^= 1;
    std::string badAdler = zlibStored(RAW_2X2);
    badAdler.back() ^= 1;
    const std::string idat = chunk("IDAT", zlibStored(RAW_2X2));
    const std::string split = zlibCompressed(RAW_2X2);
    std::string badFilter = RAW_2X2;
    // The highest filter type is 4. zlibStored computes its checksum over the changed bytes, so
    // the filter is the only fault in that stream.
    badFilter[0] = 5;
    std::string hugeLength = SIGNATURE + header(2, 2, 8, 2);
    // The smallest length with the top bit set, one more than PNG allows. No data follows, so the
    // length has to be rejected before anything of that size is read.
    appendBig32(hugeLength, 0x80000000u);
    hugeLength += "IDAT";
    // Seven bytes are exactly the first row with its filter byte: a complete zlib stream that
    // holds too little image.
    std::string truncated = zlibCompressed(RAW_2X2.substr(0, 7));

    // Some values are chosen to pass one check and fail the next. 771 palette bytes divide by 3
    // but make 257 entries. The zlib headers 0x881c and 0x78bb are multiples of 31, so they get
    // past the flag check and fail on window size and dictionary flag; 0x7802 is no multiple.
    // 0x7901 is none either, yet must be reported for its method, so that test comes first. In the
    // last stream the length 1 is followed by 1 instead of its complement.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {SIGNATURE + chunk("IEND", ""), "Missing IHDR Chunk"},
        {SIGNATURE + header(2, 2, 8, 2) + header(2, 2, 8, 2), "Duplicate IHDR Block"},
        {SIGNATURE + chunk("IHDR", std::string(12, '\0')), "Invalid Header Length"},
        {SIGNATURE + header(2, 2, 8, 2, 1), "Invalid Compression Method"},
        {SIGNATURE + header(2, 2, 8, 2, 0, 1), "Invalid Filter Method"},
        {SIGNATURE + header(2, 2, 8, 2, 0, 0, 2), "Invalid Interlace Method"},
        {SIGNATURE + header(2, 2, 3, 2), "Invalid Bit Depth"},
        {SIGNATURE + header(2, 2, 4, 2), "Invalid Bit Depth for Color Type"},
        {SIGNATURE + header(2, 2, 16, 3), "Invalid Bit Depth for Color Type"},
        {SIGNATURE + header(2, 2, 8, 5), "Invalid Color Type"},
        {SIGNATURE + header(0x10000, 0x10000, 8, 6), "Invalid Image Size"},
        {SIGNATURE + header(2, 2, 8, 0) + chunk("PLTE", "abc"), "Grayscale image contains a PLTE block"},
        {SIGNATURE + header(2, 2, 8, 3) + chunk("PLTE", "ab"), "PLTE chunk length not divisible by 3"},
        {SIGNATURE + header(2, 2, 8, 3) + chunk("PLTE", std::string(771, 'a')), "PLTE chunk length too large"},
        {SIGNATURE + header(2, 2, 8, 3) + chunk("PLTE", "abc") + chunk("PLTE", "abc"), "Duplicate PLTE block"},
        {SIGNATURE + header(2, 2, 8, 3) + idat + chunk("PLTE", "abc"), "PLTE block must occur before IDAT"},
        {SIGNATURE + header(2, 2, 8, 2) + chunk("IEND", ""), "Image Contains no Pixel Data"},
        {SIGNATURE + header(2, 2, 8, 2) + idat + chunk("tEXt", "a") + idat, "Image Contains Multiple Data Segments"},
        {SIGNATURE + header(2, 2, 8, 2) + idat, "Premature End of File"},
        {SIGNATURE + header(2, 2, 8, 2) + chunk("IDAT", split.substr(0, 5)) + chunk("tEXt", "a") +
             chunk("IDAT", split.substr(5)),
         "Missing IDAT Chunk"},
        {badCrc, "Invalid Chunk CRC"},
        {hugeLength, "Invalid Chunk Length"},
        {rgbFile(badAdler), "Stream Adler 32 Checksum error"},
        {rgbFile(zlibStored(badFilter)), "Invalid filter method 5"},
        {rgbFile(zlibStored(RAW_2X2 + "x")), "Extra bytes in compressed data"},
        {rgbFile(truncated), "Compressed data ends before the last row"},
        {rgbFile(std::string("\x79\x01", 2) + "rest"), "Invalid Compression Method - Not(8) Deflate"},
        {rgbFile(std::string("\x78\x02", 2) + "rest"), "Corrupt Compression Header flags"},
        {rgbFile(std::string("\x88\x1c", 2) + "rest"), "Invalid Compression Window"},
        {rgbFile(std::string("\x78\xbb", 2) + "rest"), "Preset dictionary flag set"},
        {rgbFile(std::string("\x78\x01\x07", 3) + "rest"), "Invalid Compression Type"},
        {rgbFile(std::string("\x78\x01\x01\x01\x00\x01\x00", 7)), "Invalid Literal Count"},
    };
    for (const auto& [bytes, message] : cases)
        EXPECT_EQ(message, importError(bytes)) << message;
}

// Deflate bits, least significant first; Huffman codes go most significant
// bit first.
class BitWriter
{
public:
    void put(std::uint32_t value, unsigned count)
    {
        // m_bits counts all bits written so far, and a new byte is opened whenever it reaches a
        // multiple of 8. put(1, 1) and then put(2, 2) set bits 0 and 2, so the first byte is 5.
        for (unsigned i = 0; i < count; ++i, ++m_bits) {
            if (m_bits % 8 == 0)
                m_bytes.push_back('\0');
            m_bytes.back() = char(m_bytes.back() | (((value >> i) & 1u) << (m_bits % 8)));
        }
    }
    void putCode(std::uint32_t code, unsigned length)
    {
        // Bits go out one by one from the top, the reverse of put(): putCode(1, 7) writes six
        // zeros and then a one.
        for (unsigned i = length; i-- > 0;)
            put((code >> i) & 1u, 1);
    }
    // The four zero bytes stand where the checksum belongs. It need not be right, as the streams
    // built here are expected to fail earlier.
    std::string zlib() const { return std::string("\x78\x01", 2) + m_bytes + std::string(4, '\0'); }

private:
    std::string m_bytes;
    unsigned m_bits = 0;
};

// A dynamic block header with 257 + 1 lengths and the code-length code
// lengths of symbols 16, 17, 18 and 0.
BitWriter dynamicHeader(unsigned len16, unsigned len17, unsigned len18, unsigned len0)
{
    BitWriter bits;
    // Marks the block as final; the next two bits choose dynamic codes. The three zero fields are
    // offsets from their minimum: 257 literal lengths, 1 distance length and 4 code-length
    // entries.
    bits.put(1, 1);
    bits.put(2, 2);
    bits.put(0, 5);
    bits.put(0, 5);
    bits.put(0, 4);
    for (unsigned length : {len16, len17, len18, len0})
        bits.put(length, 3);
    return bits;
}

TEST(PNGImporter, BrokenDeflateStreamsThrow)
{
    BitWriter distanceBeforeStart;
    distanceBeforeStart.put(1, 1);
    distanceBeforeStart.put(1, 2);
    distanceBeforeStart.putCode(1, 7);  // length 3
    distanceBeforeStart.putCode(0, 5);  // distance 1, with nothing before it

    // Symbols 16 and 0 both get one-bit codes. Codes of equal length are handed out by symbol
    // value, so 0 has code 0 and 16 has code 1.
    BitWriter leadingRepeat = dynamicHeader(1, 0, 0, 1);
    leadingRepeat.putCode(1, 1);  // 16: repeat the previous length
    leadingRepeat.put(0, 2);

    BitWriter pastTheEnd = dynamicHeader(0, 0, 1, 1);
    // Each round asks for 138 zeros. Two make 276, more than the 257 + 1 lengths announced, so the
    // second must be refused before it writes past them.
    for (int i = 0; i < 2; ++i) {
        pastTheEnd.putCode(1, 1);  // 18: 11 + 127 zeros
        pastTheEnd.put(127, 7);
    }

    // The last two cases break the code table itself. Three codes of one bit cannot exist, as
    // there are only two; two codes of two bits use just half of the four possible ones.
    const std::vector<std::pair<BitWriter, std::string>> cases = {
        {distanceBeforeStart, "Invalid distance: before the start of the stream"},
        {leadingRepeat, "Repeat of a length before the first length"},
        {pastTheEnd, "Length command out of range"},
        {dynamicHeader(1, 1, 1, 0), "Oversubscribed Huffman code"},
        {dynamicHeader(2, 0, 0, 2), "Incomplete Huffman code"},
    };
    for (const auto& [bits, message] : cases)
        EXPECT_EQ(message, importError(rgbFile(bits.zlib()))) << message;
}

TEST(PNGImporter, IgnoresAncillaryChunksAndPaletteOfRgb)
{
    PNGImporter importer;
    ImageRefPtr image(new Image);
    // The tRNS chunk has 2 bytes where RGB would need 6, and the import still succeeds with alpha
    // 255, so neither chunk is evaluated for this colour type.
    ASSERT_TRUE(importWith(importer, rgbFile(zlibStored(RAW_2X2), chunk("PLTE", "abc") + chunk("tRNS", "ab")),
                           *image));
    EXPECT_EQ((Image::Pixel{4, 5, 6, 255}), image->getPixel(1, 0));
}

TEST(PNGImporter, IsReusableAfterAFailure)
{
    PNGImporter importer;
    ImageRefPtr image(new Image);
    std::string bad = rgbFile(zlibStored(RAW_2X2));
    // From the end come 12 bytes of IEND and 4 of the IDAT checksum, so this position is the first
    // byte of the Adler-32. The change spoils the chunk CRC as well.
    bad[bad.size() - 20] ^= 1;
    std::istringstream badStream(bad);
    EXPECT_ANY_THROW(importer.importStream(badStream, *image));
    EXPECT_FALSE(image->created());
    // Importer and image are the same objects as before, so leftovers from the failed run would
    // show here.
    EXPECT_TRUE(importWith(importer, rgbFile(zlibStored(RAW_2X2)), *image));
}

// A fresh image takes the rows straight into its store; an image that holds
// pixels already gets them copied at the end. Both give the same image.
TEST(PNGImporter, FreshAndUsedImagesGetTheSamePixels)
{
    const std::vector<std::tuple<int, int, bool>> cases = {{PNG_COLOR_TYPE_PALETTE, 8, false},
                                                           {PNG_COLOR_TYPE_PALETTE, 2, true},
                                                           {PNG_COLOR_TYPE_RGBA, 16, true},
                                                           {PNG_COLOR_TYPE_RGB, 8, false},
                                                           {PNG_COLOR_TYPE_GRAY_ALPHA, 8, true}};
    for (auto [type, depth, interlaced] : cases) {
        SCOPED_TRACE(testing::Message() << "type " << type << " depth " << depth << " interlaced " << interlaced);
        PngShape shape;
        shape.colorType = type;
        shape.bitDepth = depth;
        shape.interlaced = interlaced;
        shape.width = 19;
        shape.height = 11;
        if (type == PNG_COLOR_TYPE_PALETTE)
            shape.palette = makePalette(1 << depth);
        const std::string bytes = writePng(shape, makeRows(shape));
        PNGImporter importer;
        ImageRefPtr fresh(new Image);
        ASSERT_TRUE(importWith(importer, bytes, *fresh));
        // Size and format both differ from the file, so the import has to replace the store rather
        // than write into it.
        ImageRefPtr used(new Image(3, 4, quarn::graphics::PixelFormat::RGB888));
        ASSERT_TRUE(importWith(importer, bytes, *used));
        EXPECT_EQ(quarn::graphics::PixelFormat::RGBA8888, fresh->getPixelFormat());
        EXPECT_EQ(quarn::graphics::PixelFormat::RGBA8888, used->getPixelFormat());
        EXPECT_EQ(fresh->getSizeInBytes(), used->getSizeInBytes());
        expectSamePixels(*used, *fresh);
    }
}

// A failure after the rows were decoded (the file ends before IEND) leaves a
// fresh image uncreated and a used one as it was.
TEST(PNGImporter, FailureAfterTheRowsLeavesTheImageAsItWas)
{
    const std::string truncated = SIGNATURE + header(2, 2, 8, 2) + chunk("IDAT", zlibStored(RAW_2X2));
    PNGImporter importer;
    ImageRefPtr fresh(new Image);
    std::istringstream first(truncated);
    EXPECT_ANY_THROW(importer.importStream(first, *fresh));
    // Besides created(), the compiled flag and the byte size are checked, since the rows may
    // already have been decoded into storage when the end of the file is noticed.
    EXPECT_FALSE(fresh->created());
    EXPECT_FALSE(fresh->isCompiled());
    EXPECT_EQ(0u, fresh->getSizeInBytes());

    ImageRefPtr used(new Image(1, 1, quarn::graphics::PixelFormat::RGBA8888));
    {
        // The inner scope releases the write lock before the image is handed to the importer. The
        // 9 is a marker that must survive the failed import.
        const quarn::graphics::PixelBuffer::WriteLock lock(*used, quarn::core::BufferBase::LOCK_WRITE);
        lock.bytes()[0] = 9;
    }
    std::istringstream second(truncated);
    EXPECT_ANY_THROW(importer.importStream(second, *used));
    EXPECT_EQ(1u, used->getWidth());
    EXPECT_EQ(9, used->getPixel(0, 0)[0]);
    EXPECT_TRUE(importWith(importer, rgbFile(zlibStored(RAW_2X2)), *fresh));
}

TEST(PNGImporter, FilterRowTypes)
{
    // Six bytes at 2 per pixel, so the left neighbour is two bytes back and counts as 0 for the
    // first two. Type 3 adds the halved sum, rounded down: byte 0 is 1 + (0 + 10) / 2 = 6, and
    // byte 3 is 1 + (11 + 40) / 2 = 26, using the already decoded 11. For type 4 the byte above is
    // the closest predictor at each position, so its result equals that of type 2.
    const std::uint8_t above[6] = {10, 20, 30, 40, 50, 60};
    struct Case
    {
        std::uint8_t type;
        std::uint8_t expected[6];
    };
    // Rows of all 1 with bpp 2.
    const Case cases[] = {
        {0, {1, 1, 1, 1, 1, 1}},
        {1, {1, 1, 2, 2, 3, 3}},
        {2, {11, 21, 31, 41, 51, 61}},
        {3, {6, 11, 19, 26, 35, 44}},
        {4, {11, 21, 31, 41, 51, 61}},
    };
    for (const Case& c : cases) {
        // filterRow decodes in place, so each case needs a new row.
        std::uint8_t row[6] = {1, 1, 1, 1, 1, 1};
        PNGImporter::filterRow(c.type, row, above, 6, 2);
        EXPECT_EQ(std::vector<std::uint8_t>(c.expected, c.expected + 6), std::vector<std::uint8_t>(row, row + 6))
            << int(c.type);
    }
}

} // namespace
