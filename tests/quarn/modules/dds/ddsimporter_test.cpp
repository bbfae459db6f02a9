/*
 * Feeds the DDS importer files assembled in memory from a header and patterned bytes, and reads
 * the exporter's output back through the same header type. The importer has two ways to fail,
 * which the tests keep apart: it returns false for a stream that is no DDS file, and throws for a
 * DDS file whose format it cannot handle or whose data is too short. The mipmap limit is a static
 * value that tests set only around the construction of one importer. Cube map conversion is tested
 * at the end directly on an image, without any files.
 */
#include "quarn/modules/dds/ddsimporter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "quarn/graphics/filters/mipmapgenerator.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/dds/ddsassetbuilder.h"
#include "quarn/modules/dds/ddsexporter.h"
#include "quarn/modules/dds/ddsformat.h"

namespace {

using quarn::dds::DDSExporter;
using quarn::dds::DDSHeader;
using quarn::dds::DDSImporter;
using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;

// Data byte i holds the low 8 bits of i * 31 + 7, so 7, 38, 69 and so on. An expected value can
// thus be computed from its offset after the header.
std::string fileOf(const DDSHeader& header, std::size_t dataBytes)
{
    std::string bytes(DDSHeader::SIZE, '\0');
    header.encode(reinterpret_cast<std::uint8_t*>(bytes.data()));
    for (std::size_t i = 0; i < dataBytes; ++i)
        bytes.push_back(char(i * 31 + 7));
    return bytes;
}

// The code is a reference to char[5], four letters and the terminator, so a code of another length
// does not compile. The level count includes the base level, unlike getMipCount of an image.
DDSHeader dxtHeader(const char (&code)[5], std::uint32_t width, std::uint32_t height, std::uint32_t levels = 0)
{
    DDSHeader header;
    header.flags = 0x1007;
    header.width = width;
    header.height = height;
    header.mipmapCount = levels;
    header.pixelFlags = DDSHeader::PIXEL_FOURCC;
    header.fourCC = DDSHeader::fourCCOf(code);
    return header;
}

// Red has the lowest mask, so in the little-endian file the bytes of a pixel come in the order R,
// G, B, A.
DDSHeader rgbaHeader(std::uint32_t width, std::uint32_t height)
{
    DDSHeader header;
    header.flags = 0x1007;
    header.width = width;
    header.height = height;
    header.pixelFlags = DDSHeader::PIXEL_RGB | DDSHeader::PIXEL_ALPHA_PIXELS;
    header.rgbBitCount = 32;
    header.redMask = 0x000000FF;
    header.greenMask = 0x0000FF00;
    header.blueMask = 0x00FF0000;
    header.alphaMask = 0xFF000000;
    return header;
}

// A null result stands for a refusal by the importer; its exceptions pass through to the caller.
ImageRefPtr importBytes(const std::string& bytes, DDSImporter& importer)
{
    ImageRefPtr image(new Image);
    std::istringstream stream(bytes);
    if (!importer.importStream(stream, *image))
        return {};
    return image;
}

ImageRefPtr importBytes(const std::string& bytes)
{
    DDSImporter importer;
    return importBytes(bytes, importer);
}

std::string exportImage(Image& image)
{
    std::ostringstream out;
    EXPECT_TRUE(DDSExporter().exportStream(out, image));
    return out.str();
}

// The decoder gets a bare pointer without a length, so the bytes must hold at least a whole
// header.
DDSHeader headerOf(const std::string& bytes)
{
    DDSHeader header;
    header.decode(reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return header;
}

TEST(DDSImporter, RefusesWhatIsNoDDSFile)
{
    DDSHeader badMagic = rgbaHeader(2, 2);
    badMagic.magic = 0;
    DDSHeader badSize = rgbaHeader(2, 2);
    badSize.size = 100;
    DDSHeader badPixelSize = rgbaHeader(2, 2);
    badPixelSize.pixelFormatSize = 0;
    DDSHeader noWidth = rgbaHeader(0, 2);
    DDSHeader depthFlagWithoutDepth = rgbaHeader(2, 2);
    // A set depth flag promises a volume, so a depth of zero is refused here, while the same depth
    // without the flag means a flat image.
    depthFlagWithoutDepth.flags |= DDSHeader::FLAG_DEPTH;
    for (const DDSHeader& header : {badMagic, badSize, badPixelSize, noWidth, depthFlagWithoutDepth})
        EXPECT_FALSE(importBytes(fileOf(header, 16)));
    // A stream too short for a header counts as no DDS file and gives false, not a read error.
    EXPECT_FALSE(importBytes(""));
    EXPECT_FALSE(importBytes("DDS "));
}

TEST(DDSImporter, FailuresThrow)
{
    // The header itself is well formed; only its four-letter code is one the importer does not
    // support.
    EXPECT_THROW(importBytes(fileOf(dxtHeader("ATI2", 4, 4), 16)), quarn::io::ContentException);
    DDSHeader noFormat = rgbaHeader(2, 2);
    noFormat.pixelFlags = 0;
    EXPECT_THROW(importBytes(fileOf(noFormat, 16)), quarn::io::ContentException);
    // 2 x 2 pixels of 4 bytes need 16 bytes, so this file is one byte short.
    EXPECT_THROW(importBytes(fileOf(rgbaHeader(2, 2), 15)), quarn::io::FileReadException);
    // A header claiming gigabytes is refused before anything is allocated.
    EXPECT_THROW(importBytes(fileOf(rgbaHeader(65536, 65536), 16)), quarn::io::FileReadException);
}

TEST(DDSImporter, PixelFormats)
{
    struct Case
    {
        DDSHeader header;
        PixelFormat expected;
    };
    // Both DXT1 variants share one code; the alpha flag alone tells them apart.
    DDSHeader dxt1a = dxtHeader("DXT1", 4, 4);
    dxt1a.pixelFlags |= DDSHeader::PIXEL_ALPHA_PIXELS;
    // The colour masks of the RGBA header stay in place, so the luminance flag has to decide the
    // format.
    DDSHeader luminance = rgbaHeader(4, 4);
    luminance.pixelFlags = DDSHeader::PIXEL_LUMINANCE;
    luminance.rgbBitCount = 8;
    DDSHeader bgr = rgbaHeader(4, 4);
    bgr.pixelFlags = DDSHeader::PIXEL_RGB;
    bgr.rgbBitCount = 24;
    bgr.redMask = 0xFF0000;
    bgr.greenMask = 0xFF00;
    bgr.blueMask = 0xFF;
    bgr.alphaMask = 0;
    const Case cases[] = {
        {dxtHeader("DXT1", 4, 4), PixelFormat::COMPRESSED_DXT1}, {dxt1a, PixelFormat::COMPRESSED_DXT1A},
        {dxtHeader("DXT3", 4, 4), PixelFormat::COMPRESSED_DXT3}, {dxtHeader("RXGB", 4, 4), PixelFormat::COMPRESSED_DXT5},
        {rgbaHeader(4, 4), PixelFormat::RGBA8888},               {bgr, PixelFormat::BGR888},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DDSImporter::convertPixelFormat(c.header)) << c.expected.toString();
    EXPECT_TRUE(DDSImporter::convertPixelFormat(luminance).hasChannelContent(quarn::graphics::Channel::LUMINANCE));
}

// The level argument counts the base level, and a cube map multiplies the sum by six. For DXT1 the
// blocks take 8 bytes: 7 blocks make 56.
TEST(DDSImporter, DataSizes)
{
    // 8 x 8 DXT1 with its chain: 4 blocks, 1, 1, 1.
    EXPECT_EQ(56u, DDSImporter::dataSize(PixelFormat::COMPRESSED_DXT1, true, 8, 8, 1, 4, false));
    EXPECT_EQ(6 * 64u, DDSImporter::dataSize(PixelFormat::RGBA8888, false, 4, 4, 1, 1, true));
    // Each slice of a compressed volume has its own blocks.
    EXPECT_EQ(3 * 16u, DDSImporter::dataSize(PixelFormat::COMPRESSED_DXT5, false, 4, 4, 3, 1, false));
    // 64-bit sums do not wrap.
    EXPECT_EQ(std::uint64_t(65536) * 65536 * 4,
              DDSImporter::dataSize(PixelFormat::RGBA8888, false, 65536, 65536, 1, 1, false));
}

TEST(DDSImporter, ReadsVolumesAndClampsTheMipCount)
{
    DDSHeader volume = dxtHeader("DXT5", 4, 4);
    volume.flags |= DDSHeader::FLAG_DEPTH;
    volume.depth = 3;
    // Three slices of one 16-byte block each make 48 bytes.
    ImageRefPtr image = importBytes(fileOf(volume, 48));
    ASSERT_TRUE(image);
    EXPECT_EQ(3u, image->getDepth());
    EXPECT_EQ(48u, image->getFormat().getByteSize());

    DDSHeader tooManyLevels = rgbaHeader(4, 4);
    // A 4 x 4 image has only the levels 4, 2 and 1, so 40 is cut to 3: the base and two mipmaps.
    // The data holds just these three levels, and reading more would run past its end.
    tooManyLevels.mipmapCount = 40;
    image = importBytes(fileOf(tooManyLevels, 64 + 16 + 4));
    ASSERT_TRUE(image);
    EXPECT_EQ(2u, image->getFormat().getMipCount());
}

TEST(DDSImporter, SkipsLevelsAboveTheMaximum)
{
    // The data size is the full chain of 11 levels: 524288 bytes for 1024 x 1024, 131072 for 512 x
    // 512, and so on down to three levels of one 8-byte block.
    const std::string file = fileOf(dxtHeader("DXT1", 1024, 1024, 11), 699064);
    // The importer takes over the limit when it is constructed, so the static value can be reset
    // at once and does not leak into other tests. Dropping the largest level leaves 10 of 11,
    // which is a mip count of 9.
    DDSImporter::maxMipmapSize = 262144;
    DDSImporter limited;
    DDSImporter::maxMipmapSize = 0;
    ImageRefPtr image = importBytes(file, limited);
    ASSERT_TRUE(image);
    EXPECT_EQ(512u, image->getWidth());
    EXPECT_EQ(512u, image->getHeight());
    EXPECT_EQ(9u, image->getFormat().getMipCount());
    // The first byte of the 512 x 512 level is where reading starts.
    const Image::ReadLock lock(*image);
    EXPECT_EQ(std::uint8_t(524288 * 31 + 7), lock.bytes()[0]);

    // A limit of 0 means none: a new importer reads the same file in full size.
    ASSERT_TRUE(importBytes(file));
    EXPECT_EQ(1024u, importBytes(file)->getWidth());
}

TEST(DDSImporter, CubeMapsAreNeverReduced)
{
    DDSHeader cube = rgbaHeader(4, 4);
    cube.mipmapCount = 3;
    cube.caps2 = DDSHeader::CAPS2_ALL_FACES;
    // A limit of 1 would cut a flat image of this size down. In a cube file each face is followed
    // by its own smaller levels, 64 + 16 + 4 bytes, six times over.
    DDSImporter::maxMipmapSize = 1;
    DDSImporter limited;
    DDSImporter::maxMipmapSize = 0;
    ImageRefPtr image = importBytes(fileOf(cube, 6 * (64 + 16 + 4)), limited);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->getFormat().isCubeMap());
    EXPECT_EQ(4u, image->getWidth());
}

TEST(DDSExporter, RgbaRoundTripWithTheChannelMasks)
{
    const std::uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ImageRefPtr image(new Image(pixels, 2, 2, PixelFormat::RGBA8888));
    const std::string file = exportImage(*image);
    const DDSHeader header = headerOf(file);
    EXPECT_EQ(0x1006u, header.flags);
    EXPECT_EQ(0x40u, header.pixelFlags);
    EXPECT_EQ(32u, header.rgbBitCount);
    EXPECT_EQ(0x000000FFu, header.redMask);
    EXPECT_EQ(0x0000FF00u, header.greenMask);
    EXPECT_EQ(0x00FF0000u, header.blueMask);
    EXPECT_EQ(0xFF000000u, header.alphaMask);
    EXPECT_EQ(0u, header.depth);
    EXPECT_EQ(0u, header.mipmapCount);
    EXPECT_EQ(0x1000u, header.caps);

    // Depth 0 without the depth flag is a flat image: the exporter's own files read back.
    ImageRefPtr back = importBytes(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(PixelFormat::RGBA8888, back->getPixelFormat());
    // The last of the four pixels holds bytes 13 to 16, so a swap of rows, columns or channels
    // would show.
    EXPECT_EQ((Image::Pixel{13, 14, 15, 16}), back->getPixel(1, 1));
}

TEST(DDSExporter, MipmapsAndRowOrder)
{
    const std::uint8_t pixels[] = {10, 10, 10, 255, 10, 10, 10, 255, 20, 20, 20, 255, 20, 20, 20, 255};
    ImageRefPtr image(new Image(pixels, 2, 2, PixelFormat::RGBA8888));
    quarn::graphics::filters::MipmapGenerator().apply(*image);
    const DDSHeader header = headerOf(exportImage(*image));
    EXPECT_EQ(0x21006u, header.flags);
    // The header counts the 2 x 2 base and the 1 x 1 level, while an image without mipmaps is
    // written with a count of 0.
    EXPECT_EQ(2u, header.mipmapCount);
    EXPECT_EQ(0x401008u, header.caps);

    ImageRefPtr flipped(new Image);
    // The same bytes, now marked as flipped. The exporter has to reverse the rows, so the file
    // starts with the row of 20s instead of the 10s.
    flipped->setContents(pixels, PixelBufferFormat(2, 2, PixelFormat::RGBA8888, 0, 0, true), nullptr, 0);
    ASSERT_TRUE(flipped->getFormat().isFlipped());
    const std::string file = exportImage(*flipped);
    EXPECT_EQ(20, std::uint8_t(file[DDSHeader::SIZE]));
}

TEST(DDSExporter, CompressedFormatsAndCubes)
{
    struct Case
    {
        const PixelFormat& format;
        std::uint32_t code;
        std::uint32_t flags;
    };
    const Case cases[] = {{PixelFormat::COMPRESSED_DXT1, DDSHeader::fourCCOf("DXT1"), 0x84},
                          {PixelFormat::COMPRESSED_DXT1A, DDSHeader::fourCCOf("DXT1"), 0x85},
                          {PixelFormat::COMPRESSED_DXT5, DDSHeader::fourCCOf("DXT5"), 0x84}};
    for (const Case& c : cases) {
        // Six faces of one 16-byte block suffice for DXT5; the DXT1 cases use 8 bytes a face and
        // so only the first 48.
        const std::vector<std::uint8_t> blocks(16 * 6, 0x5A);
        ImageRefPtr image(new Image(blocks.data(), PixelBufferFormat(PixelBufferFormat::DIMENSION_CUBE, 4, 4, 1,
                                                                     c.format), nullptr));
        const std::string file = exportImage(*image);
        const DDSHeader header = headerOf(file);
        EXPECT_EQ(c.code, header.fourCC);
        EXPECT_EQ(c.flags, header.pixelFlags);
        // For compressed images this field carries the size of the whole image, all six faces
        // included.
        EXPECT_EQ(image->getFormat().getByteSize(), header.pitchOrLinearSize);
        EXPECT_EQ(0xFE00u, header.caps2);
        EXPECT_EQ(0x1008u, header.caps);
        ImageRefPtr back = importBytes(file);
        ASSERT_TRUE(back);
        EXPECT_EQ(c.format, back->getPixelFormat());
        EXPECT_TRUE(back->getFormat().isCubeMap());
    }
}

// Makes the conversion step callable on its own, so that it can be tested without a manager or
// files.
class CrossBuilder : public quarn::dds::DDSCubeMapAssetBuilder
{
public:
    using DDSCubeMapAssetBuilder::DDSCubeMapAssetBuilder;
    using DDSCubeMapAssetBuilder::prepareImage;
};

TEST(DDSCubeMapAssetBuilder, TurnsACrossIntoACubeMap)
{
    // 768 / 3 and 1024 / 4 both give faces of 256, whose chain from 128 down to 1 has 8 mipmaps.
    ImageRefPtr image(new Image(768, 1024, PixelFormat::RGBA8888));
    CrossBuilder builder(true);
    builder.prepareImage(image);
    EXPECT_TRUE(image->getFormat().isCubeMap());
    EXPECT_EQ(256u, image->getWidth());
    EXPECT_EQ(256u, image->getHeight());
    EXPECT_EQ(8u, image->getFormat().getMipCount());
}

} // namespace
