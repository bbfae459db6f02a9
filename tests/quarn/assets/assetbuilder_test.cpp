/*
 * Tests the conversion of source files into target files when the manager is asked for a source.
 * The builder used here upper-cases bytes, so the contents alone tell a fresh conversion (ROCK)
 * from the raw source (rock) and from an earlier target such as STALE or KEPT. The tests arrange
 * file times and builder options, open the source's name through the manager, and then check the
 * served bytes, the number of builds, the log and the files left on disk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

#include "quarn/assets/assetbuilder.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "tests/quarn/assets/managerfixture.h"

namespace quarn::assets::test {

namespace {

// Builds "dds" targets from "png" and "jpg" sources by upper-casing the bytes;
// can fail half-way through.
class UpperCaseBuilder : public AssetBuilder
{
public:
    // The upper-case JPG must still match a source named small.jpg.
    std::vector<std::string> getSourceExtensions() const override { return {"png", "JPG", "", "tga"}; }
    std::string getTargetExtension() const override { return "dds"; }
    void build(Asset& source, Asset& target) override
    {
        // Counted before anything can throw, so failed builds are included.
        ++m_builds;
        // Runs before any byte of the target is written, which lets a test look at the disk in the
        // middle of a build.
        if (m_duringBuild)
            m_duringBuild();
        // Closing comes first because open keeps the existing stream of an asset that is already
        // open. Only a new stream is sure to start at the first byte.
        source.close();
        source.open(std::ios::in | std::ios::binary);
        std::istream in(source.getStream());
        std::ostream out(target.getStream());
        for (char c; in.get(c);) {
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char above 127 can have.
            out.put(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
            if (m_fail) {
                // Fails after one byte has been written and flushed, so an incomplete target
                // really exists and has to be cleaned up.
                out.flush();
                throw std::runtime_error("conversion failed");
            }
        }
    }

    int m_builds = 0;
    bool m_fail = false;
    std::function<void()> m_duringBuild;
};

class AssetBuilderTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        write("tree/maps/Old Rock.png", "rock");
        // The reference point for the targets' times: 1000000 makes a target stale, and one
        // nanosecond past this value makes it current.
        setTime("tree/maps/Old Rock.png", 2000000);
        m_builder = new UpperCaseBuilder;
        m_builder->setSpaceReplacement('_');
        // m_builder is only a plain pointer for changing options later, so it must not be used
        // once the manager has let go of the builder.
        manager().addAssetBuilder(m_builder);
    }

    // Kept out of SetUp so that a test can put files in place before the provider is made.
    void registerTree() { manager().registerProvider(new providers::FileSystemProvider(path("tree"))); }

    UpperCaseBuilder* m_builder = nullptr;
};

} // namespace

TEST_F(AssetBuilderTest, TargetNamesDropTheDirectoryAndReplaceSpaces)
{
    EXPECT_EQ("Old_Rock.dds", m_builder->getTargetName("maps/Old Rock.png"));
    // Only the last extension is replaced. The name alone decides here; c need not be one of the
    // source extensions.
    EXPECT_EQ("a.b.dds", m_builder->getTargetName("x/a.b.c"));
    // Replacing a space by a space leaves names as they are.
    m_builder->setSpaceReplacement(' ');
    EXPECT_EQ("Old Rock.dds", m_builder->getTargetName("maps/Old Rock.png"));
}

TEST_F(AssetBuilderTest, BuildsAMissingTargetBesideItsSource)
{
    registerTree();
    AssetRefPtr target = manager().openAsset("maps/Old Rock.png");
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->isOpen());
    EXPECT_EQ(path("tree/maps/Old_Rock.dds"), target->getDescription().getPath());
    // The asset is the converted file, but it still knows which source it was made from.
    EXPECT_EQ(path("tree/maps/Old Rock.png"), target->getSourcePath());
    EXPECT_EQ("ROCK", contents(*target));
    EXPECT_EQ(1, m_builder->m_builds);
    EXPECT_TRUE(logged("Building asset maps/Old Rock.png -> Old_Rock.dds (Target not found)"));
    AssetPathMap listed = getAssetPathMap(manager().getManifest());
    EXPECT_EQ(path("tree/maps/Old Rock.png"), listed[path("tree/maps/Old_Rock.dds")]);
    // The manifest lists the target's path with the source as its value, so the source has no
    // entry of its own.
    EXPECT_EQ(0u, listed.count(path("tree/maps/Old Rock.png")));
}

TEST_F(AssetBuilderTest, AnUpToDateTargetIsOpenedByName)
{
    write("tree/maps/Old_Rock.dds", "KEPT");
    // One nanosecond after the source, which is enough for the target to count as current.
    setTime("tree/maps/Old_Rock.dds", 2000000, 1);
    registerTree();
    AssetRefPtr target = manager().openAsset("maps/Old Rock.png");
    ASSERT_TRUE(target);
    EXPECT_EQ("KEPT", contents(*target));
    EXPECT_EQ(0, m_builder->m_builds);
    EXPECT_FALSE(logged("Building asset"));
}

TEST_F(AssetBuilderTest, ATargetOlderThanItsSourceIsRebuilt)
{
    write("tree/maps/Old_Rock.dds", "STALE");
    setTime("tree/maps/Old_Rock.dds", 1000000);
    registerTree();
    AssetRefPtr target = manager().openAsset("maps/Old Rock.png");
    ASSERT_TRUE(target);
    EXPECT_EQ("ROCK", contents(*target));
    EXPECT_EQ(1, m_builder->m_builds);
    // These descriptions exist only to format the two times, so the expected message need not
    // repeat the format.
    AssetDescription source;
    source.setModificationTime(2000000);
    AssetDescription stale;
    stale.setModificationTime(1000000);
    EXPECT_TRUE(logged("Building asset maps/Old Rock.png -> Old_Rock.dds (Source asset (" + source.getTimeText() +
                       ") is newer than target (" + stale.getTimeText() + "))"));
}

// A picture rewritten within the second it was converted in must not be
// served as the old conversion for good.
TEST_F(AssetBuilderTest, TimesWithinTheSameSecondDecide)
{
    registerTree();
    // The whole seconds are the same in each row, leaving the nanoseconds to decide. Equal times
    // lead to a rebuild, since they cannot show that the target was written after the source.
    const struct
    {
        long source;
        long target;
        bool rebuilt;
    } cases[] = {
        {300000000, 200000000, true},
        {200000000, 200000000, true},
        {200000000, 300000000, false},
    };
    for (const auto& c : cases) {
        // Both files are written anew each round because a rebuild replaces the target. The times
        // are set after each write, which would otherwise change them.
        write("tree/maps/Old Rock.png", "rock");
        setTime("tree/maps/Old Rock.png", 2000000, c.source);
        write("tree/maps/Old_Rock.dds", "OLD");
        setTime("tree/maps/Old_Rock.dds", 2000000, c.target);
        AssetRefPtr target = manager().openAsset("maps/Old Rock.png");
        ASSERT_TRUE(target);
        EXPECT_EQ(c.rebuilt ? "ROCK" : "OLD", contents(*target)) << c.source << " against " << c.target;
    }
    // Two of the three rows call for a rebuild.
    EXPECT_EQ(2, m_builder->m_builds);
}

TEST_F(AssetBuilderTest, AFailedBuildLeavesNoTarget)
{
    registerTree();
    m_builder->m_fail = true;
    EXPECT_THROW(manager().openAsset("maps/Old Rock.png"), std::runtime_error);
    EXPECT_FALSE(exists("tree/maps/Old_Rock.dds"));
    // The exception passes through to the caller, yet neither the source nor the unfinished target
    // may stay open.
    EXPECT_EQ(0, Asset::getOpenAssetCount());

    // A stale target that fails to rebuild goes too, rather than being served.
    write("tree/maps/Old_Rock.dds", "STALE");
    setTime("tree/maps/Old_Rock.dds", 1000000);
    EXPECT_THROW(manager().openAsset("maps/Old Rock.png"), std::runtime_error);
    EXPECT_FALSE(exists("tree/maps/Old_Rock.dds"));
    EXPECT_FALSE(exists("tree/maps/Old_Rock.dds.partial"));
}

// Were the program killed while building, the previous target must still be
// whole: it is written elsewhere and moved into place when complete.
TEST_F(AssetBuilderTest, ATargetIsReplacedOnlyWhenComplete)
{
    write("tree/maps/Old_Rock.dds", "STALE");
    setTime("tree/maps/Old_Rock.dds", 1000000);
    registerTree();
    std::string duringBuild;
    // Reads the final path while build is running. The lambda refers to a local variable, so no
    // build may run after this test's body has ended.
    m_builder->m_duringBuild = [&] { duringBuild = read("tree/maps/Old_Rock.dds"); };
    AssetRefPtr target = manager().openAsset("maps/Old Rock.png");
    ASSERT_TRUE(target);
    EXPECT_EQ("STALE", duringBuild);
    EXPECT_EQ("ROCK", contents(*target));
    EXPECT_EQ("ROCK", read("tree/maps/Old_Rock.dds"));
    EXPECT_FALSE(exists("tree/maps/Old_Rock.dds.partial"));
}

TEST_F(AssetBuilderTest, FilteredSourcesAndOtherExtensionsAreServedAsTheyAre)
{
    write("tree/maps/plain.txt", "text");
    write("tree/maps/photo.tga", "tga");
    write("tree/maps/small.jpg", "jpg");
    registerTree();
    EXPECT_EQ("text", contents(*manager().openAsset("plain.txt")));
    // Extensions after the empty entry do not count.
    EXPECT_EQ("tga", contents(*manager().openAsset("photo.tga")));
    // Upper-case bytes show that this file was converted. It is the one build counted at the end
    // of the test.
    EXPECT_EQ("JPG", contents(*manager().openAsset("small.jpg")));

    FilesizeAssetQuery* tiny = new FilesizeAssetQuery;
    // The source has 4 bytes, so a limit of 2 makes the query turn it down and the raw file is
    // served.
    tiny->setMaximumFilesize(2);
    m_builder->setQuery(tiny);
    EXPECT_EQ("rock", contents(*manager().openAsset("maps/Old Rock.png")));
    // With the query gone, only the disabled state keeps the builder from converting.
    m_builder->setQuery(nullptr);
    m_builder->setEnabled(false);
    EXPECT_EQ("rock", contents(*manager().openAsset("maps/Old Rock.png")));
    EXPECT_EQ(1, m_builder->m_builds);
}

TEST_F(AssetBuilderTest, AnExistingTargetIsServedWithoutItsSourceOnlyWhenAsked)
{
    std::filesystem::remove(path("tree/maps/Old Rock.png"));
    // Lies in cache while the request names maps, so it has to be found by its target name and not
    // beside the source.
    write("tree/cache/Old_Rock.dds", "CACHED");
    registerTree();
    EXPECT_FALSE(manager().openAsset("maps/Old Rock.png"));

    m_builder->setUseTargetWithoutSource(true);
    AssetRefPtr target = manager().openAsset("maps/Old Rock.png");
    ASSERT_TRUE(target);
    EXPECT_EQ("CACHED", contents(*target));
    EXPECT_EQ("", target->getSourcePath());
    EXPECT_EQ(0, m_builder->m_builds);
}

TEST_F(AssetBuilderTest, TargetsGoToTheTargetDirectoryWhenOneIsSet)
{
    registerTree();
    // Neither built nor dds exists yet, so the build has to create the directories. They lie
    // inside the registered tree.
    m_builder->setTargetDirectory(path("tree/built/dds"));
    AssetRefPtr target = manager().openAsset("Old Rock.png");
    ASSERT_TRUE(target);
    EXPECT_EQ(path("tree/built/dds/Old_Rock.dds"), target->getDescription().getPath());
    EXPECT_TRUE(logged("Created directory " + path("tree/built/dds")));
    EXPECT_EQ("ROCK", read("tree/built/dds/Old_Rock.dds"));
}

} // namespace quarn::assets::test
