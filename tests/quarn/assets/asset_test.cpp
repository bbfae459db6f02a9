/*
 * Follows single assets through opening, closing, reopening and destruction, and checks the count
 * of open assets along the way. The assets come from a directory provider over the test's root and
 * are opened directly, without a manager. The count is static and shared between assets, so tests
 * that use it either compare with a value taken beforehand or require it to start at zero. The
 * last test needs no files and covers the description's time text and tags.
 */
#include <gtest/gtest.h>

#include <istream>
#include <vector>

#include "quarn/assets/asset.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/io/ioexception.h"
#include "tests/quarn/assets/assetfixture.h"

namespace quarn::assets::test {

namespace {

class AssetTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        write("stone.png", "pebble");
        m_provider = new DirectoryProvider(root());
    }

    AssetRefPtr find(const std::string& name) { return m_provider->findAsset(name, true); }

    DirectoryProviderRefPtr m_provider;
};

std::string contents(Asset& asset)
{
    std::istream in(asset.getStream());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(AssetTest, OpenReadsThroughTheProviderAndCloseCountsDown)
{
    int before = Asset::getOpenAssetCount();
    AssetRefPtr asset = find("stone.png");
    ASSERT_TRUE(asset);
    EXPECT_FALSE(asset->isOpen());
    // The size of "pebble" is known from the lookup, before the asset is opened.
    EXPECT_EQ(6u, asset->getDescription().getFilesize());

    asset->open(std::ios::in | std::ios::binary);
    ASSERT_TRUE(asset->isOpen());
    EXPECT_EQ(before + 1, Asset::getOpenAssetCount());
    EXPECT_EQ("pebble", contents(*asset));

    // A second open keeps the stream and the count.
    std::streambuf* stream = asset->getStream();
    // Asks for another mode while the asset is open; the unchanged pointer shows that no new
    // stream was made.
    asset->open(std::ios::in);
    EXPECT_EQ(stream, asset->getStream());
    EXPECT_EQ(before + 1, Asset::getOpenAssetCount());

    asset->close();
    // The second close must do nothing. Counting down again would leave the count one below where
    // it started.
    asset->close();
    EXPECT_FALSE(asset->isOpen());
    EXPECT_EQ(before, Asset::getOpenAssetCount());

    // Reopening works, and destruction closes.
    asset->open(std::ios::in | std::ios::binary);
    EXPECT_EQ(before + 1, Asset::getOpenAssetCount());
    // This is the only reference, so clearing it destroys the asset while it is still open.
    asset = nullptr;
    EXPECT_EQ(before, Asset::getOpenAssetCount());
}

TEST_F(AssetTest, FailedOpenLeavesTheAssetClosedAndUncounted)
{
    AssetRefPtr asset = find("stone.png");
    // Removed after the lookup, so the asset exists and only its opening can fail.
    std::filesystem::remove(path("stone.png"));
    int before = Asset::getOpenAssetCount();
    EXPECT_THROW(asset->open(std::ios::in), quarn::io::FileNotFoundException);
    EXPECT_FALSE(asset->isOpen());
    EXPECT_EQ(before, Asset::getOpenAssetCount());
}

TEST_F(AssetTest, WarnsAtEachNewMultipleOfFiftyOpenAssets)
{
    // The warnings depend on the absolute count, so an asset left open elsewhere would shift every
    // threshold below.
    ASSERT_EQ(0, Asset::getOpenAssetCount());
    std::vector<AssetRefPtr> assets;
    auto openMore = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // Each round looks the file up anew, and the vector holds the reference that keeps the
            // asset open.
            assets.push_back(find("stone.png"));
            assets.back()->open(std::ios::in);
        }
    };
    openMore(49);
    EXPECT_FALSE(logged("open assets!"));
    openMore(1);
    EXPECT_TRUE(logged("50 open assets!"));

    clearLog();
    // The count goes from 50 to 49 and back to 50. That multiple was already reported, so nothing
    // may be logged.
    assets.back()->close();
    assets.back()->open(std::ios::in);
    EXPECT_EQ("", log());

    openMore(50);
    EXPECT_TRUE(logged("100 open assets!"));
    assets.clear();
    EXPECT_EQ(0, Asset::getOpenAssetCount());
}

TEST_F(AssetTest, ExtensionIsTheLowerCasedTextAfterTheLastDot)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Stone.PNG", "png"}, {"readme", ""}, {"a.b.tga", "tga"}};
    for (const auto& [name, extension] : cases) {
        // These files appear only after the provider was made, and the lookup must still find
        // them.
        write(name);
        EXPECT_EQ(extension, find(name)->getExtension()) << name;
    }
}

TEST_F(AssetTest, AnAssetOutlivingItsProviderIsClosedAndKeepsItsDescription)
{
    int before = Asset::getOpenAssetCount();
    AssetRefPtr asset = find("stone.png");
    asset->open(std::ios::in);
    // Drops the fixture's reference and with it the provider, while one of its assets is still
    // open.
    m_provider = nullptr;

    EXPECT_FALSE(asset->isOpen());
    EXPECT_EQ(nullptr, asset->getProvider());
    EXPECT_EQ(before, Asset::getOpenAssetCount());
    EXPECT_EQ("stone.png", asset->getDescription().getName());
    // Without a provider, open neither throws nor opens anything.
    asset->open(std::ios::in);
    EXPECT_FALSE(asset->isOpen());
}

TEST(AssetDescription, TimeTextAndTags)
{
    AssetDescription description;
    EXPECT_EQ("", description.getTimeText());
    // 86400 seconds times 365 days is one full year after the start of 1970, hence the 1971 below.
    description.setModificationTime(86400 * 365);
    std::string text = description.getTimeText();
    EXPECT_NE(std::string::npos, text.find("1971")) << text;
    // The text is placed inside log messages, which a line break would split.
    EXPECT_EQ(std::string::npos, text.find('\n'));

    description.addTag("rock");
    // Tags form a set, so the repeated one counts once and a single removeTag is enough to drop
    // it.
    description.addTag("rock");
    description.addTag("grey");
    EXPECT_EQ((AssetDescription::TagSet{"grey", "rock"}), description.getTags());
    description.removeTag("rock");
    EXPECT_EQ(1u, description.getTags().size());
}

} // namespace quarn::assets::test
