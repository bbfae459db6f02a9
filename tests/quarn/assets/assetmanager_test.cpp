/*
 * Drives the asset manager through its public calls: opening by name, going around asset
 * management, finding files, registering providers and creating assets. The fixture mounts the
 * directory tree through one file system provider, while files that tests write beside it lie
 * below the root but outside that provider. Results are judged by contents and paths, by the log,
 * by the manifest and by the number of registered providers. Some tests first remove the mounted
 * provider to work with directories of their own.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/core/exception.h"
#include "tests/quarn/assets/managerfixture.h"

namespace quarn::assets::test {

namespace {

using providers::FileSystemProvider;

class AssetManagerTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        write("tree/textures/rock/Stone.png", "stone");
        write("tree/scripts/level.lua", "level");
        // Mounts tree and not the root itself, so the number of providers starts at one. Several
        // tests check that it stays there.
        manager().registerProvider(new FileSystemProvider(path("tree")));
    }
};

} // namespace

TEST_F(AssetManagerTest, OpensByExactNameByAnyCaseAndByPathSuffix)
{
    AssetRefPtr exact = manager().openAsset("Stone.png");
    ASSERT_TRUE(exact);
    EXPECT_TRUE(exact->isOpen());
    EXPECT_EQ("stone", contents(*exact));
    // Has to stand before the request in other letter case, since the log is not cleared in
    // between.
    EXPECT_FALSE(logged("Case mismatch"));

    // The file lies in textures/rock; the trailing part of its path is enough to find it.
    AssetRefPtr suffix = manager().openAsset("rock/Stone.png");
    ASSERT_TRUE(suffix);
    EXPECT_EQ(path("tree/textures/rock/Stone.png"), suffix->getDescription().getPath());

    AssetRefPtr anyCase = manager().openAsset("ROCK/stone.PNG", 0, AssetManager::OPENMODE_TEXT);
    ASSERT_TRUE(anyCase);
    EXPECT_TRUE(logged("Case mismatch for file '" + path("tree/textures/rock/Stone.png") +
                       "', requested as 'ROCK/stone.PNG'"));

    // A group nobody made is the default group; any non-zero mode reads text.
    AssetRefPtr grouped = manager().openAsset("level.lua", 12345, static_cast<AssetManager::OpenMode>(5));
    ASSERT_TRUE(grouped);
    EXPECT_EQ("level", contents(*grouped));

    EXPECT_FALSE(manager().openAsset("missing.png"));
    // Opened files are listed by the path they were served from, not by the name that was asked
    // for.
    AssetPathMap listed = getAssetPathMap(manager().getManifest());
    EXPECT_EQ(1u, listed.count(path("tree/scripts/level.lua")));
    EXPECT_EQ(1u, listed.count(path("tree/textures/rock/Stone.png")));
}

TEST_F(AssetManagerTest, RefusesAbsoluteAndClimbingNames)
{
    write("inside/secret.txt");
    // The last name would resolve to an existing file below the root and is refused all the same.
    // A climbing part is enough, wherever it leads.
    const std::string refused[] = {"../secret.txt", "inside/../../secret.txt", "/etc/passwd",
                                   path("inside/secret.txt"), "inside/../inside/secret.txt"};
    for (const std::string& name : refused) {
        clearLog();
        EXPECT_FALSE(manager().openAsset(name)) << name;
        EXPECT_TRUE(logged("Refusing asset name '" + name + "'")) << name;
    }
    // The same file opens under its plain relative name, so the refusals above depend on the name
    // and not on the file.
    EXPECT_TRUE(manager().openAsset("inside/secret.txt"));
    // Nothing was mounted on the way.
    EXPECT_EQ(1u, manager().getProviderComposite().getProviders().size());
}

TEST_F(AssetManagerTest, ServesFilesBelowTheRootWithoutMountingTheirDirectory)
{
    write("loose/b.png", "b");
    write("loose/c.png", "c");
    AssetRefPtr first = manager().openAsset("loose/b.png");
    ASSERT_TRUE(first);
    EXPECT_EQ("b", contents(*first));
    EXPECT_TRUE(logged("Serving files of directory '" + path("loose") + "' outside asset management"));

    clearLog();
    EXPECT_TRUE(manager().openAsset("loose/c.png"));
    EXPECT_TRUE(manager().openAsset("loose/b.png"));
    // The notice is given once for a directory, so another file from it and a repeated request
    // stay silent.
    EXPECT_EQ("", log());
    EXPECT_EQ(1u, manager().getProviderComposite().getProviders().size());
}

TEST_F(AssetManagerTest, DirectoriesAreNoAssets)
{
    write("loose/b.png", "b");
    // Covers directories beside the mounted tree as well as textures, which lies inside it.
    for (const std::string name : {"", ".", "loose", "loose/", "tree/textures"})
        EXPECT_FALSE(manager().openAsset(name)) << "'" << name << "'";
    // A file from the refused directory still opens, so only the directory itself is turned down.
    EXPECT_TRUE(manager().openAsset("loose/b.png"));
    // Nor is one handed out around asset management, by either kind of path.
    for (const std::string& name : {std::string("loose"), path("loose")}) {
        clearLog();
        EXPECT_FALSE(manager().openFile(name)) << name;
        EXPECT_FALSE(logged("Bypassing")) << name;
    }
    // The line break limits the search to the directory itself. Without it, the path of
    // loose/b.png, which was opened above, would match as well.
    EXPECT_EQ(std::string::npos, dumpedManifest().find(path("loose") + "\n"));
}

TEST_F(AssetManagerTest, OpenFileBypassesAssetManagementForFilesOnDisk)
{
    // A sibling of the scratch root, out of reach of TearDown, which is why the test removes it
    // itself at the end.
    std::filesystem::path outsideDir = m_root.string() + "_outside";
    std::filesystem::create_directories(outsideDir);
    std::string outside = (outsideDir / "options.txt").string();
    std::ofstream(outside) << "options";

    AssetRefPtr bypassed = manager().openFile(outside);
    ASSERT_TRUE(bypassed);
    // A bypassed file is handed over closed and the caller opens it. The provider's level.lua
    // further down comes back already open.
    EXPECT_FALSE(bypassed->isOpen());
    EXPECT_TRUE(logged("Bypassing asset management for file '" + outside + "'!"));
    bypassed->open(std::ios::in);
    EXPECT_EQ("options", contents(*bypassed));
    EXPECT_NE(std::string::npos, dumpedManifest().find(outside + "\n"));

    EXPECT_FALSE(manager().openFile((outsideDir / "missing.txt").string()));
    AssetRefPtr provided = manager().openFile("level.lua");
    ASSERT_TRUE(provided);
    EXPECT_TRUE(provided->isOpen());
    std::filesystem::remove_all(outsideDir);
}

TEST_F(AssetManagerTest, FindFileNamesTheOneMatchOrAllOfSeveral)
{
    write("one/logo.tga");
    write("two/logo.tga");
    EXPECT_EQ(path("tree/scripts/level.lua"), manager().findFile("level.lua"));
    // Patterns work too: this one matches scripts/level.lua.
    EXPECT_EQ(path("tree/scripts/level.lua"), manager().findFile("scr*/*.lua"));
    EXPECT_EQ("", manager().findFile("nothing.lua"));

    // With only one and two mounted, the name has a match in each of two providers.
    manager().unregisterAllProviders();
    manager().registerDirectory(path("one"));
    manager().registerDirectory(path("two"));
    try {
        manager().findFile("logo.tga");
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& e) {
        // The message lists one match per line, in the order in which the directories were
        // registered.
        EXPECT_EQ("More than one file with filename 'logo.tga' found!\n" + path("one/logo.tga") + "\n" +
                      path("two/logo.tga") + "\n",
                  e.getMessage());
    }
}

TEST_F(AssetManagerTest, RegistersEachProviderAndDirectoryOnce)
{
    AssetProviderRefPtr same = manager().getProviderComposite().getProviders().front();
    manager().registerProvider(same);
    manager().registerDirectory(path("textures"));
    manager().registerDirectory(path("textures"));
    // The repeated provider and the repeated directory add nothing, which leaves tree and
    // textures.
    EXPECT_EQ(2u, manager().getProviderComposite().getProviders().size());

    std::ostringstream out;
    manager().dumpProviders(out);
    EXPECT_EQ(path("tree") + "\n" + path("textures") + "\n", out.str());

    manager().unregisterProvider(same.get());
    EXPECT_EQ(1u, manager().getProviderComposite().getProviders().size());
}

TEST_F(AssetManagerTest, UniqueNameCheckReachesEveryGroup)
{
    write("again/level.lua");
    // The name now exists in two registered places, which does not matter until the check is
    // enabled.
    manager().registerDirectory(path("again"));
    EXPECT_TRUE(manager().openAsset("level.lua"));
    // Enabled after the providers were registered, and it must still take effect on them.
    manager().setUniqueNameCheckEnabled(true);
    EXPECT_THROW(manager().openAsset("level.lua"), quarn::core::Exception);
}

TEST_F(AssetManagerTest, OpensModifiedAssetsOnly)
{
    // Set before the first open, because the file's real writing time would be later than the
    // 2000000 used below and the change would not look newer.
    setTime("tree/scripts/level.lua", 1000000);
    manager().unregisterAllProviders();
    manager().registerDirectory(path("tree/scripts"));
    EXPECT_TRUE(manager().openAsset("level.lua"));
    // Nothing has changed since the open above, so there is no asset to return.
    EXPECT_FALSE(manager().openModifiedAsset("level.lua"));
    setTime("tree/scripts/level.lua", 2000000);
    // The other letter case must lead to the same file, whose time has moved from 1000000 to
    // 2000000 since it was opened.
    AssetRefPtr modified = manager().openModifiedAsset("LEVEL.lua");
    ASSERT_TRUE(modified);
    EXPECT_TRUE(modified->isOpen());
    EXPECT_FALSE(manager().openModifiedAsset("missing.lua"));
}

TEST_F(AssetManagerTest, CreatesAssetsThroughTheProviders)
{
    std::filesystem::create_directories(path("made"));
    // The directory exists on disk, but no registered provider covers it, so no file may appear.
    EXPECT_FALSE(manager().createAsset(path("made/new.bin")));
    EXPECT_FALSE(exists("made/new.bin"));
    AssetRefPtr created = manager().createAsset(path("tree/new.bin"));
    ASSERT_TRUE(created);
    EXPECT_TRUE(exists("tree/new.bin"));
    // The new file can be found at once by its bare name, under the same path that createAsset
    // reported.
    EXPECT_EQ(created->getDescription().getPath(), manager().findFile("new.bin"));
}

} // namespace quarn::assets::test
