/*
 * Exercises an asset provider that serves named blocks of memory, and the read-only stream buffer
 * over such a block. The first test registers blocks, finds and reopens them as assets and watches
 * the process-wide count of open assets. The second moves one buffer's read position step by step,
 * so its checks depend on their order.
 */
#include <gtest/gtest.h>

#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/io/constmemorybuffer.h"

namespace quarn::assets::test {

using providers::VirtualAssetProvider;
using providers::VirtualAssetProviderRefPtr;

TEST(VirtualAssetProvider, ServesRegisteredBlocksAsOpenAssets)
{
    static const char first[] = "first";
    static const char second[] = "second";
    VirtualAssetProviderRefPtr memory(new VirtualAssetProvider);
    memory->addBuffer("sounds/a.wav", first, 5);
    // The two lengths differ, so a file size of 5 below tells that the earlier block still answers
    // to the name.
    memory->addBuffer("sounds/a.wav", second, 6);
    const int openBefore = Asset::getOpenAssetCount();
    {
        AssetRefPtr asset = memory->findAsset("sounds/a.wav", false);
        ASSERT_TRUE(asset);
        EXPECT_TRUE(asset->isOpen());
        EXPECT_EQ(5u, asset->getDescription().getFilesize());
        std::istream in(asset->getStream());
        EXPECT_EQ("first", std::string(std::istreambuf_iterator<char>(in), {})) << "the first block stays";
        asset->close();
        asset->open(std::ios::in);
        ASSERT_TRUE(asset->isOpen());
        EXPECT_EQ(openBefore + 1, Asset::getOpenAssetCount());
    }
    EXPECT_EQ(openBefore, Asset::getOpenAssetCount());
    EXPECT_FALSE(memory->findAsset("SOUNDS/a.wav", false));
    EXPECT_FALSE(memory->checkIfModified(*memory->findAsset("sounds/a.wav", true)));
    EXPECT_EQ("VirtualAssetProvider", memory->name());
}

TEST(VirtualAssetProvider, MemoryBuffersSeekWithinTheBlockOnly)
{
    const char block[] = "0123456789";
    quarn::io::ConstMemoryBuffer buffer(block, 10);
    EXPECT_EQ(10, buffer.pubseekoff(0, std::ios::end, std::ios::in));
    EXPECT_EQ(-1, buffer.pubseekoff(1, std::ios::end, std::ios::in));
    EXPECT_EQ(-1, buffer.pubseekpos(11, std::ios::in));
    EXPECT_EQ(-1, buffer.pubseekpos(2, std::ios::out));
    EXPECT_EQ(4, buffer.pubseekpos(4, std::ios::in));
    EXPECT_EQ(6, buffer.pubseekoff(2, std::ios::cur, std::ios::in));
    // 4 + 2 gave position 6, and 6 - 7 would be -1, before the block. The refused seek leaves the
    // position at 6, which is why the stream next reads "6789".
    EXPECT_EQ(-1, buffer.pubseekoff(-7, std::ios::cur, std::ios::in));
    std::istream in(&buffer);
    std::string rest;
    in >> rest;
    EXPECT_EQ("6789", rest);
    EXPECT_TRUE(in.eof());
    // Nothing can be written.
    std::ostream out(&buffer);
    out << 'x';
    EXPECT_TRUE(out.bad());
    EXPECT_EQ('0', block[0]);
}

} // namespace quarn::assets::test
