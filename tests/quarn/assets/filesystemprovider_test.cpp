/*
 * Builds real trees of files and links below the fixture's root and checks what the provider
 * finds, lists and creates in them. The tree is scanned once, by the first lookup and not by the
 * constructor, so files and settings have to be in place before that call. Lookups go through
 * foundPath() where the test cares which file was found, and through the bare result where it
 * cares only whether there was one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "quarn/assets/assetquery.h"
#include "quarn/assets/providers/duplicatefilenameexception.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/assets/providers/assetprovidercomposite.h"
#include "quarn/io/ioexception.h"
#include "tests/quarn/assets/assetfixture.h"

namespace quarn::assets::test {

namespace {

using providers::FileSystemProvider;
using providers::FileSystemProviderRefPtr;

class FileSystemProviderTest : public AssetFixture
{
protected:
    // Each call makes a new provider that has not scanned yet, so a test must keep the one it gets
    // to see the effect of an earlier scan.
    FileSystemProviderRefPtr provider() { return new FileSystemProvider(root()); }

    // A miss becomes "(none)", so that it can stand in a table of expected paths and no null asset
    // is dereferenced.
    static std::string foundPath(FileSystemProvider& provider, const std::string& name, bool exactCase)
    {
        AssetRefPtr asset = provider.findAsset(name, exactCase);
        return asset ? asset->getDescription().getPath() : std::string("(none)");
    }
};

} // namespace

TEST_F(FileSystemProviderTest, FindsByNameByAnyTrailingPartAndByFullPath)
{
    write("textures/rock/Stone.png");
    write("scripts/level.lua");
    FileSystemProviderRefPtr files = provider();
    const std::string stone = path("textures/rock/Stone.png");
    // "ock/Stone.png" misses because a trailing part has to begin after a slash. "stone.PNG"
    // misses only because this table is run with exact case; the same name is found further down
    // without it.
    const std::pair<const char*, std::string> cases[] = {
        {"Stone.png", stone},
        {"rock/Stone.png", stone},
        {"textures/rock/Stone.png", stone},
        {"level.lua", path("scripts/level.lua")},
        {"ock/Stone.png", "(none)"},
        {"stone.PNG", "(none)"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(expected, foundPath(*files, name, true)) << name;
    EXPECT_EQ(stone, foundPath(*files, stone, true));

    EXPECT_EQ(stone, foundPath(*files, "stone.PNG", false));
    // Case is ignored in the directory part as well, and the path returned keeps the spelling on
    // disk.
    EXPECT_EQ(stone, foundPath(*files, "ROCK/STONE.PNG", false));
}

TEST_F(FileSystemProviderTest, ScansOnceSoLaterFilesAreNotSeen)
{
    write("a.png");
    FileSystemProviderRefPtr files = provider();
    EXPECT_TRUE(files->findAsset("a.png", true));
    // The lookup above has already done the scan, so this file stays unknown to this provider.
    write("b.png");
    EXPECT_FALSE(files->findAsset("b.png", true));
}

TEST_F(FileSystemProviderTest, DuplicateLeavesAreReported)
{
    write("x/a.png");
    write("y/a.png");
    FileSystemProviderRefPtr files = provider();
    try {
        // The constructor raised nothing; the duplicate shows up during the scan that this lookup
        // starts.
        files->findAsset("a.png", true);
        FAIL() << "no exception";
    } catch (const DuplicateFilenameException& e) {
        // The listing order of the two directories is the system's.
        std::string first = e.getMessage().find("/x/a.png' and") != std::string::npos ? "x" : "y";
        // The message lists the files in the order they were met, so the expected text is built
        // from the message itself: if "/x/a.png' and" occurs in it, x came first and y must come
        // second.
        std::string second = first == "x" ? "y" : "x";
        EXPECT_EQ("Found 2 files with the same name: '" + path(first + "/a.png") + "' and '" +
                      path(second + "/a.png") + "'",
                  e.getMessage());
    }
    // The provider counts as scanned; what was entered stays.
    EXPECT_NO_THROW(files->findAsset("a.png", true));
}

TEST_F(FileSystemProviderTest, WithoutTheDuplicateCheckTheFirstFileKeepsTheLeaf)
{
    write("x/a.png", "x");
    write("y/a.png", "yy");
    FileSystemProviderRefPtr files = provider();
    // Must come before the first lookup, whose scan would otherwise throw.
    files->setCheckDuplicates(false);
    std::string leaf = foundPath(*files, "a.png", true);
    // Only the bare leaf is contested, and the listing order decides who gets it. With their
    // directory in front, the two names differ, so each leads to its own file.
    EXPECT_TRUE(leaf == path("x/a.png") || leaf == path("y/a.png")) << leaf;
    EXPECT_EQ(path("x/a.png"), foundPath(*files, "x/a.png", true));
    EXPECT_EQ(path("y/a.png"), foundPath(*files, "y/a.png", true));
}

TEST_F(FileSystemProviderTest, HiddenNamesAreNeverEntered)
{
    // config.txt has no leading dot itself; it stays out because the directory above it is hidden.
    write(".git/config.txt");
    write(".secret.png");
    write("shown.png");
    FileSystemProviderRefPtr files = provider();
    AssetDescriptionList list;
    files->query(MatchAllAssetQuery(), list);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("shown.png", list[0]->getName());
    EXPECT_FALSE(files->findAsset("config.txt", false));
}

TEST_F(FileSystemProviderTest, QueryListsEachFileOnce)
{
    write("a/b/c.png", "12345");
    write("d.png", std::string(50, 'd'));
    FileSystemProviderRefPtr files = provider();
    // The file can be found as "c.png", "b/c.png", "a/b/c.png" and by its full path, yet a query
    // must list it a single time.
    WildcardPathAssetQuery pattern("b/*.png");
    AssetDescriptionList list;
    files->query(pattern, list);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(path("a/b/c.png"), list[0]->getPath());

    list.clear();
    FilesizeAssetQuery large;
    // c.png has 5 bytes and d.png has 50, so a minimum of 6 leaves only the second.
    large.setMinimumFilesize(6);
    files->query(large, list);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("d.png", list[0]->getName());
}

TEST_F(FileSystemProviderTest, SymbolicLinkLoopsEndTheScan)
{
    write("tree/leaf.png");
    // One link leads back to its own parent directory and the next to the root, so following
    // either would never end.
    std::filesystem::create_directory_symlink(path("tree"), path("tree/again"));
    std::filesystem::create_directory_symlink(root(), path("tree/up"));
    std::filesystem::create_symlink(path("tree/leaf.png"), path("linked.png"));
    // A link without a target is left out without failing the scan. The two entries expected below
    // are tree/leaf.png and linked.png, whose leaves differ, so the duplicate check stays quiet.
    std::filesystem::create_symlink(path("nowhere.png"), path("dangling.png"));
    FileSystemProviderRefPtr files = provider();
    AssetDescriptionList list;
    files->query(MatchAllAssetQuery(), list);
    // Links to files are served; links to directories are not followed.
    ASSERT_EQ(2u, list.size());
    EXPECT_TRUE(files->findAsset("tree/leaf.png", true));
    EXPECT_TRUE(files->findAsset("linked.png", true));
    EXPECT_FALSE(files->findAsset("again/leaf.png", true));
}

TEST_F(FileSystemProviderTest, DeepTreesStopAtTheDepthLimit)
{
    std::string deep;
    // The loop includes its upper bound and so makes MAX_SCAN_DEPTH + 2 levels; a limit of 3, for
    // example, would give i = 0 to 4 and five directories.
    for (int i = 0; i <= FileSystemProvider::MAX_SCAN_DEPTH + 1; ++i)
        deep += "d/";
    write("d/shallow.png");
    // The limit cuts off this branch alone: the file one level down is still found, and the cut is
    // logged rather than thrown.
    write(deep + "deep.png");
    FileSystemProviderRefPtr files = provider();
    EXPECT_TRUE(files->findAsset("shallow.png", true));
    EXPECT_FALSE(files->findAsset("deep.png", true));
    EXPECT_TRUE(logged("levels deep; it is not scanned"));
}

TEST_F(FileSystemProviderTest, CreatesAssetsOnlyBelowItsRoot)
{
    std::filesystem::create_directories(path("root"));
    // The name "rootless" begins with "root", so comparing the paths as plain strings would take
    // it for a place below the root. The directory exists, so a missing parent cannot be the cause
    // of the refusal.
    write("rootless/keep.txt");
    FileSystemProviderRefPtr files(new FileSystemProvider(path("root")));

    AssetRefPtr created = files->createAsset(path("root/made.dds"));
    ASSERT_TRUE(created);
    EXPECT_TRUE(exists("root/made.dds"));
    EXPECT_EQ(created->getDescription().getPath(), foundPath(*files, "made.dds", true));

    // The third and fourth paths start with the root but leave it: root/a/../../up.dds goes from a
    // back to root and then one level above.
    for (const std::string& outside : {path("elsewhere.dds"), path("rootless/new.dds"), path("root/../up.dds"),
                                       path("root/a/../../up.dds"), std::string("relative.dds")})
        EXPECT_FALSE(files->createAsset(outside)) << outside;
    // A null result alone would not show that nothing had been written, so the disk is checked
    // too.
    EXPECT_FALSE(exists("elsewhere.dds"));
    EXPECT_FALSE(exists("rootless/new.dds"));
    EXPECT_FALSE(exists("up.dds"));
}

TEST_F(FileSystemProviderTest, AMissingRootFailsItsSelfCheck)
{
    // Construction accepts a missing root; only the self-check throws.
    FileSystemProviderRefPtr files(new FileSystemProvider(path("missing")));
    try {
        files->checkYourself();
        FAIL() << "no exception";
    } catch (const quarn::io::IOException& e) {
        EXPECT_EQ("Path '" + path("missing") + "' does not exist!", e.getMessage());
    }
    AssetProviderCompositeRefPtr composite(new AssetProviderComposite);
    // The composite runs the self-check before it stores the provider, so a failure leaves it
    // without members.
    EXPECT_THROW(composite->addProvider(files), quarn::io::IOException);
    EXPECT_TRUE(composite->getProviders().empty());
}

} // namespace quarn::assets::test
