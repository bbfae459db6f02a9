/*
 * Opens TGA sources through an asset manager that has a DDS builder registered, and checks that
 * what comes back is DDS data. Each test writes a source into a temporary tree, registers a
 * provider rooted there and then a builder, and only then opens the asset. The reopened image and
 * the files on disk together show what the builder did.
 */
#include "quarn/modules/dds/ddsassetbuilder.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/graphics/tgaexporter.h"
#include "quarn/io/ioexception.h"
#include "quarn/modules/dds/ddsimporter.h"
#include "tests/quarn/assets/managerfixture.h"

namespace {

using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::graphics::PixelFormat;

class DDSAssetBuilderTest : public quarn::assets::test::ManagerFixture
{
protected:
    void writeTga(const std::string& name, std::uint32_t width, std::uint32_t height)
    {
        ImageRefPtr image(new Image(width, height, PixelFormat::RGBA8888));
        std::ostringstream out;
        quarn::graphics::TGAExporter().exportStream(out, *image);
        write(name, out.str());
    }

    // Keeps the source's .tga name but decodes with the DDS importer, so it succeeds only if the
    // manager handed out the built file instead of the source.
    ImageRefPtr open(const std::string& name)
    {
        quarn::assets::AssetRefPtr asset = manager().openAsset(name);
        EXPECT_TRUE(asset);
        if (!asset)
            return {};
        std::istream in(asset->getStream());
        ImageRefPtr image(new Image);
        quarn::dds::DDSImporter importer;
        EXPECT_TRUE(importer.importStream(in, *image));
        return image;
    }
};

TEST_F(DDSAssetBuilderTest, BuildsADDSFileWithMipmaps)
{
    writeTga("tree/rock.tga", 8, 4);
    manager().registerProvider(new quarn::assets::providers::FileSystemProvider(path("tree")));
    manager().addAssetBuilder(new quarn::dds::DDSAssetBuilder(true));
    ImageRefPtr image = open("rock.tga");
    ASSERT_TRUE(image);
    EXPECT_EQ(8u, image->getWidth());
    // The count leaves out the base level: 8 x 4 is followed by 4 x 2, 2 x 1 and 1 x 1.
    EXPECT_EQ(3u, image->getFormat().getMipCount());
    EXPECT_TRUE(exists("tree/rock.dds"));
}

TEST_F(DDSAssetBuilderTest, CrossesBecomeCubeMaps)
{
    // A vertical cross is 3 faces wide and 4 high, so 24 x 32 gives faces of 8 x 8.
    writeTga("tree/sky.tga", 24, 32);
    manager().registerProvider(new quarn::assets::providers::FileSystemProvider(path("tree")));
    manager().addAssetBuilder(new quarn::dds::DDSCubeMapAssetBuilder(false));
    ImageRefPtr image = open("sky.tga");
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->getFormat().isCubeMap());
    EXPECT_EQ(8u, image->getWidth());
    EXPECT_EQ(0u, image->getFormat().getMipCount());
}

TEST_F(DDSAssetBuilderTest, ReadErrorsNameTheSource)
{
    // The explicit length is needed because the data starts with a null byte; without it the
    // string would be empty.
    write("tree/broken.tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\x10\0\x10\0\x20\0", 18));
    manager().registerProvider(new quarn::assets::providers::FileSystemProvider(path("tree")));
    manager().addAssetBuilder(new quarn::dds::DDSAssetBuilder(false));
    try {
        manager().openAsset("broken.tga");
        ADD_FAILURE() << "no error";
    } catch (const quarn::io::IOException& e) {
        EXPECT_NE(std::string::npos, e.getFileName().find("broken.tga")) << e.getFileName();
    }
    // A failed build must leave no output behind.
    EXPECT_FALSE(exists("tree/broken.dds"));
}

} // namespace
