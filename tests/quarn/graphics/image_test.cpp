#include <gtest/gtest.h>

#include <filesystem>

#include "quarn/assets/assetmanager.h"
#include "quarn/graphics/image.h"
#include "quarn/io/ioexception.h"
#include "tests/quarn/graphics/texturetestfiles.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::graphics {
namespace {

// Tools and terrain data name image files by their place on disk, outside
// every provider: such a file is read around asset management, as every
// other loader reads one, and is listed in the manifest.
TEST(ImageTest, LoadFromFileReadsAFileOutsideTheProvidersByItsPath)
{
    const std::filesystem::path directory = std::filesystem::absolute(quarn::test::freshScratchDirectory("image"));
    const std::string path = test::writeColorTGA(directory / "outside.tga", 3, 2, 200, 100, 50);
    const std::size_t recorded = quarn::assets::AssetManager::instance().getManifest().getEntries().size();

    ImageRefPtr image = Image::loadFromFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 3u);
    EXPECT_EQ(image->getHeight(), 2u);
    EXPECT_EQ(image->getPixel(2, 1), (PixelBuffer::Pixel{200, 100, 50, 255}));
    const auto& entries = quarn::assets::AssetManager::instance().getManifest().getEntries();
    ASSERT_EQ(entries.size(), recorded + 1);
    EXPECT_EQ(entries.back().asset.getPath(), path);

    EXPECT_THROW(Image::loadFromFile((directory / "missing.tga").string()), quarn::io::FileNotFoundException);
}

} // namespace
} // namespace quarn::graphics
