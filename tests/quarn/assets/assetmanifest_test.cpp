/*
 * Fills manifests by hand and checks the forms in which they come out: sorted text, a dumped file
 * and a copied tree. The descriptions are made from bare paths, so an asset can be recorded
 * without existing on disk. Tests that dump to a file, copy or search by pattern first make the
 * fixture's root the working directory, because targets given as absolute paths are refused.
 * Conflicting sources are found when the manifest is dumped, not when they are recorded.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/assets/assetmanifest.h"
#include "quarn/core/exception.h"
#include "quarn/io/ioexception.h"
#include "tests/quarn/assets/assetfixture.h"

namespace quarn::assets::test {

namespace {

// The name is what follows the last slash: "textures/t.png" gives "t.png", and a path without a
// slash is its own name.
AssetDescription describe(const std::string& path)
{
    AssetDescription description;
    description.setPath(path);
    description.setName(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1));
    return description;
}

std::string dumped(const AssetManifest& manifest)
{
    std::ostringstream out;
    manifest.dump(out);
    return out.str();
}

class AssetManifestTest : public AssetFixture
{
};

} // namespace

TEST_F(AssetManifestTest, FoldsRepeatsAndListsBuiltAssetsWithTheirSources)
{
    AssetManifest manifest;
    manifest.record(describe("textures/t.png"));
    manifest.record(describe("scripts/level.lua"));
    manifest.record(describe("scripts/level.lua"));
    // This turns the plain t.png recorded above into a source, so it loses its own line and
    // appears only behind the colon. The later plain record of t.dds must not drop that source
    // again.
    manifest.recordBuilt(describe("textures/t.png"), describe("textures/t.dds"));
    manifest.record(describe("scripts/level.lua"));
    manifest.record(describe("textures/t.dds"));

    EXPECT_EQ("scripts/level.lua\n"
              "textures/t.dds:textures/t.png\n",
              dumped(manifest));
    // The six calls name three distinct paths, level.lua, t.dds and t.png, although the dump has
    // only two lines.
    EXPECT_EQ(3u, manifest.countFiles());
    EXPECT_EQ("", dumped(AssetManifest()));
}

TEST_F(AssetManifestTest, TwoSourcesForOneAssetAreAnError)
{
    AssetManifest manifest;
    manifest.recordBuilt(describe("a/t.png"), describe("t.dds"));
    // Repeating the same pair is no conflict; only the next call, with b/t.png as the source,
    // makes one.
    manifest.recordBuilt(describe("a/t.png"), describe("t.dds"));
    manifest.recordBuilt(describe("b/t.png"), describe("t.dds"));
    try {
        dumped(manifest);
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ("Multiple sources for the same asset: b/t.png and a/t.png", e.getMessage());
    }

    // Nothing is written, and an old file stays as it was.
    WorkingDirectory here(root());
    write("manifest.txt", "old\n");
    // The conflict has to be found before the target is touched, so the old text survives and no
    // temporary file is left.
    EXPECT_THROW(manifest.dumpToFile("manifest.txt"), quarn::core::Exception);
    EXPECT_EQ("old\n", read("manifest.txt"));
    EXPECT_FALSE(exists("manifest.txt.tmp"));
}

TEST_F(AssetManifestTest, WarnsAboutFileNamesLongerThan31Characters)
{
    AssetManifest manifest;
    // The limit applies to the last path component only: "dir/" plus 31 letters makes 35
    // characters and still gives no warning, while 32 letters are one too many.
    std::string fits(31, 'f');
    std::string tooLong(32, 'l');
    manifest.record(describe("dir/" + fits));
    dumped(manifest);
    EXPECT_FALSE(logged("is longer than 31 characters"));
    manifest.record(describe("dir/" + tooLong));
    dumped(manifest);
    EXPECT_TRUE(logged("dir/" + tooLong + " is longer than 31 characters"));
}

TEST_F(AssetManifestTest, DumpsToARelativeFileThroughATemporaryOne)
{
    WorkingDirectory here(root());
    AssetManifest manifest;
    // Recorded as b, c, a but written as a, b, c. A built asset sorts by its own path, not by that
    // of its source.
    manifest.record(describe("b.png"));
    manifest.recordBuilt(describe("src/c.png"), describe("c.dds"));
    manifest.record(describe("a.png"));
    manifest.dumpToFile("manifest.txt");
    EXPECT_EQ("a.png\nb.png\nc.dds:src/c.png\n", read("manifest.txt"));
    EXPECT_FALSE(exists("manifest.txt.tmp"));

    // The second name would end up inside the working directory and the third lies below the root,
    // yet both are refused: a ".." component or an absolute path is enough.
    for (const std::string& refused :
         {std::string("../manifest.txt"), std::string("out/../manifest.txt"), path("elsewhere.txt")})
        EXPECT_THROW(manifest.dumpToFile(refused), quarn::io::IOException) << refused;
    EXPECT_FALSE(exists("elsewhere.txt"));
}

TEST_F(AssetManifestTest, CopiesRecordedAssetsBelowTheTarget)
{
    WorkingDirectory here(root());
    // The three files add up to 1000 + 1000 + 100 = 2100 bytes, which is logged as 2k. Recording
    // a.bin twice must not raise the count or the sum.
    write("data/a.bin", std::string(1000, 'a'));
    write("data/sub/b.bin", std::string(1000, 'b'));
    write("data/c.bin", std::string(100, 'c'));
    write("outside.bin");
    AssetManifest manifest;
    manifest.record(describe("data/a.bin"));
    manifest.record(describe("data/sub/b.bin"));
    manifest.recordBuilt(describe("data/source.png"), describe("data/c.bin"));
    manifest.record(describe("data/a.bin"));
    // Both of these lead to an existing file, so they are skipped for the form of their paths and
    // not because the file is absent. The remaining assets are still copied.
    manifest.record(describe("data/../outside.bin"));
    manifest.record(describe(path("outside.bin")));

    manifest.copyFiles("release");
    EXPECT_EQ(std::string(1000, 'b'), read("release/data/sub/b.bin"));
    EXPECT_EQ(std::string(100, 'c'), read("release/data/c.bin"));
    EXPECT_TRUE(exists("release/data/a.bin"));
    EXPECT_FALSE(exists("release/data/source.png"));
    EXPECT_FALSE(exists("release/data/c.bin.tmp"));
    EXPECT_TRUE(logged("Copying assets to release"));
    EXPECT_TRUE(logged("Copied 3 files (2k)"));
    EXPECT_TRUE(logged("Not copying 'data/../outside.bin'"));
    EXPECT_TRUE(logged("Not copying '" + path("outside.bin") + "'"));
    // With std::filesystem, joining an absolute path onto "release" yields the absolute path
    // itself, so a copy of it would have worked right beside the original.
    EXPECT_FALSE(exists("outside.bin.tmp"));
    // The iterator does not descend, so this counts direct entries: just "data", and no
    // outside.bin next to it.
    EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(path("release")), {}));

    EXPECT_THROW(manifest.copyFiles("../release"), quarn::io::IOException);
    EXPECT_THROW(manifest.copyFiles(path("release2")), quarn::io::IOException);
    EXPECT_FALSE(exists("release2"));
}

TEST_F(AssetManifestTest, LogsEventsForFilesMatchingAPattern)
{
    WorkingDirectory here(root());
    write("levels/one.level");
    write("levels/two.level");
    write("levels/notes.txt");
    // A directory whose name fits the pattern; only files may be recorded.
    std::filesystem::create_directories(path("levels/dir.level"));
    AssetManifest manifest;
    manifest.logEventsForFiles("levels/*.level");
    EXPECT_EQ("levels/one.level\nlevels/two.level\n", dumped(manifest));
    // Entries made from a pattern carry the whole path as their name, unlike those from
    // describe(), which carry the last component.
    for (const AssetManifest::Entry& entry : manifest.getEntries())
        EXPECT_EQ(entry.asset.getPath(), entry.asset.getName());
}

} // namespace quarn::assets::test
