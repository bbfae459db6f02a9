/*
 * Pins down how a level's content is obtained: read from its binary cache when that is newer than
 * the scene file, otherwise built, with the result written back as the new cache. Each test first
 * puts scene and cache files with chosen modification times into the working directory and only
 * then calls searchAssetFolders, because the providers scan their folders at the first search.
 * load() runs the loader against a target whose callbacks record the builds, while the rebuild
 * question is replaced by one that records its text and returns a preset answer. The tests then
 * compare those records, the world's entities and the bytes on disk.
 */
#include "apps/pebblewick/level/levelcontentloader.h"

#include <sys/time.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "apps/pebblewick/level/levelcachefile.h"
#include "apps/pebblewick/level/levelcachepaths.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "tests/apps/pebblewick/level/levelcachetestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/nobodytoask.h"
#include "tests/support/scratchdirectory.h"

namespace {

using quarn::pebblewick::LevelCacheFile;
using quarn::pebblewick::LevelCachePaths;
using quarn::pebblewick::LevelContentLoader;
using quarn::pebblewick::LevelSerialization;
using quarn::pebblewick::test::CodeLevel;

// Longer than a header, but no cache.
const std::string BROKEN = "these bytes were never written as a level cache";

// Seconds since 1970 and microseconds.
void setTime(const std::filesystem::path& path, std::int64_t seconds, long microseconds = 0)
{
    // utimes takes the access time first and the modification time second; both get the same
    // value. The microseconds carry the fraction, so 150 with 200000 stands for 150.2 seconds.
    const timeval times[2] = {{static_cast<time_t>(seconds), microseconds},
                              {static_cast<time_t>(seconds), microseconds}};
    // A fatal assertion returns only from this helper: the calling test is marked as failed but
    // carries on.
    ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

// Tells a real cache from BROKEN by the leading magic bytes. More than a bare header is demanded,
// so a file cut off after its header does not count; the content behind it is not parsed.
bool isCacheFile(const std::filesystem::path& path)
{
    const std::string bytes = quarn::test::readFile(path);
    return bytes.size() > LevelCacheFile::HEADER_SIZE &&
           bytes.compare(0, sizeof LevelCacheFile::MAGIC, LevelCacheFile::MAGIC,
                         sizeof LevelCacheFile::MAGIC) == 0;
}

// Adds the recording question and the recording target to the cache fixture. Each test gets a
// fixture object of its own, so the records start empty, but within a test they pile up over
// several loads until the test clears them.
class LevelContentLoaderTest : public quarn::pebblewick::test::LevelCacheTest
{
protected:
    void SetUp() override
    {
        LevelCacheTest::SetUp();
        // The answer is read when the question is asked, not when the handler is set, so a test
        // can change it between two loads.
        LevelContentLoader::setRebuildQuestion([this](const std::string& text) {
            questions.push_back(text);
            return answer;
        });
    }

    void TearDown() override
    {
        // The handler holds a pointer to this fixture and is kept outside it, so it has to go
        // before the object is destroyed.
        LevelContentLoader::setRebuildQuestion(nullptr);
        LevelCacheTest::TearDown();
    }

    // The scene of the level as the builder's source; its content is the
    // builder's business.
    void writeScene(const std::string& level, std::int64_t time = 1000, long microseconds = 0)
    {
        const std::filesystem::path path = work / "assets/levels/test" / (level + ".ma");
        quarn::test::writeFile(path, "scene of " + level);
        // The time is set after the writing, which would otherwise stamp the file with the
        // present.
        setTime(path, time, microseconds);
    }

    // A valid cache of the code level, as an earlier run would have left it.
    void writeCache(const std::string& level, std::int64_t time = 2000)
    {
        // The second world serves as the source, so world() stays empty and whatever it holds
        // after a load came from the loader. With the default times, 2000 against the scene's
        // 1000, the cache is fresh.
        CodeLevel code;
        code.fill(otherWorld());
        const std::filesystem::path path = work / "assets/bin/level" / (level + ".level");
        LevelSerialization::write(otherWorld(), code.levelNode.get(), path.string());
        setTime(path, time);
        // Empties the helper world again, or the next cache written from it would hold this
        // level's entities as well.
        otherWorld().removeAllEntities();
    }

    // Fills the world the way a scene builder would.
    LevelContentLoader::Target target()
    {
        // The callbacks capture the fixture, so the target may only be used while the test runs.
        // Getter and setter share the fixture's levelNode, whose counted reference keeps the tree
        // alive after a build's own CodeLevel has gone out of scope.
        LevelContentLoader::Target made;
        made.world = &world();
        made.levelNode = [this] { return levelNode.get(); };
        made.setLevelNode = [this](quarn::objects::Node* node) { levelNode = node; };
        made.build = [this](const std::string& sceneName, const std::string& cacheBase) {
            builds.push_back(sceneName + " -> " + cacheBase);
            CodeLevel code;
            code.fill(world());
            levelNode = code.levelNode;
        };
        return made;
    }

    // Every load starts from an empty world and no level node, so the entity counts checked after
    // a second load are those of that load alone.
    void load(const std::string& level)
    {
        world().removeAllEntities();
        levelNode = nullptr;
        LevelContentLoader::load(target(), level);
    }

    quarn::objects::NodeRefPtr levelNode;
    std::vector<std::string> builds;
    std::vector<std::string> questions;
    bool answer = false;
};

// Without a cache file the answer is stale, with a cache but no scene it is fresh, and with both
// the cache must be strictly newer: 150.3 against 150.2 seconds is fresh, 150 against 150 is
// stale.
TEST_F(LevelContentLoaderTest, TheCacheIsStaleWhenMissingOrNotNewerThanTheSceneComparedAsSignedTimes)
{
    const struct
    {
        const char* level;
        std::optional<std::int64_t> cache;
        std::optional<std::int64_t> scene;
        bool stale;
        long cacheMicroseconds = 0;
        long sceneMicroseconds = 0;
    } cases[] = {
        {"nothing", std::nullopt, std::nullopt, true},
        {"onlyscene", std::nullopt, 100, true},
        {"onlycache", 100, std::nullopt, false},
        {"older", 100, 200, true},
        {"newer", 200, 100, false},
        // Nothing says whether the scene was saved before or after the bake.
        {"sametime", 150, 150, true},
        // A scene rewritten within the second of its bake.
        {"scenelaterinthesecond", 150, 150, true, 200000, 300000},
        {"cachelaterinthesecond", 150, 150, false, 300000, 200000},
        // Before 1970: an unsigned comparison would take these the wrong way.
        {"cachebefore1970", -100, 100, true},
        {"scenebefore1970", 100, -100, false},
    };
    for (const auto& c : cases) {
        if (c.cache) {
            // The word "cache" is enough as content, since staleness is judged by the files' times
            // and not by their bytes.
            quarn::test::writeFile(work / "assets/bin/level" / (std::string(c.level) + ".level"), "cache");
            setTime(work / "assets/bin/level" / (std::string(c.level) + ".level"), *c.cache,
                    c.cacheMicroseconds);
        }
        if (c.scene)
            writeScene(c.level, *c.scene, c.sceneMicroseconds);
    }
    searchAssetFolders();
    for (const auto& c : cases)
        EXPECT_EQ(
            LevelContentLoader::cacheIsStale(std::string(c.level) + ".level", std::string(c.level) + ".ma"),
            c.stale)
            << c.level;
}

TEST_F(LevelContentLoaderTest, AFreshCacheIsReadAndNothingIsBuilt)
{
    writeScene("cliff", 1000);
    // One second newer than the scene is enough.
    writeCache("cliff", 1001);
    searchAssetFolders();
    load("cliff");
    EXPECT_TRUE(builds.empty());
    // The order is that of the addEntity calls in CodeLevel::fill. It includes "outside", whose
    // node is not below the level node, so the cache has to carry such entities too.
    EXPECT_EQ(entityNames(world()), (std::vector<std::string>{"rock", "ledge", "outside"}));
    ASSERT_NE(levelNode, nullptr);
    // Entities and node tree must belong together: the parent of rock's node is the very node
    // given to setLevelNode, not a second copy.
    EXPECT_EQ(world().getEntityByName("rock")->getNode()->getParent(), levelNode.get());
}

TEST_F(LevelContentLoaderTest, AMissingOrStaleCacheIsRebuiltCachedAndRecordedAsBuiltFromTheScene)
{
    // "bridge" has a scene but no cache, "pyramid" has a cache one second older than its scene.
    // Both have to take the same path.
    writeScene("bridge", 3000);
    writeScene("pyramid", 3000);
    writeCache("pyramid", 2999);
    searchAssetFolders();
    for (const char* level : {"bridge", "pyramid"}) {
        SCOPED_TRACE(level);
        builds.clear();
        load(level);
        const std::string base = std::string("assets/bin/level/") + level;
        EXPECT_EQ(builds, (std::vector<std::string>{std::string(level) + ".ma -> " + base}));
        EXPECT_TRUE(isCacheFile(work / (base + ".level")));
        EXPECT_EQ(world().getEntities().size(), 3u);

        bool recorded = false;
        // One entry that pairs the cache file as asset with the scene file as source is enough;
        // other entries in the manifest do not matter.
        for (const auto& entry : quarn::assets::AssetManager::instance().getManifest().getEntries())
            recorded |= entry.asset.getPath() == base + ".level" &&
                        entry.source.getPath() == "assets/levels/test/" + std::string(level) + ".ma";
        EXPECT_TRUE(recorded);

        // The next start finds the new cache and builds nothing.
        builds.clear();
        // The cache written by the first load carries the present time, far later than the scene's
        // 3000 seconds after 1970, so it now counts as fresh.
        load(level);
        EXPECT_TRUE(builds.empty());
        EXPECT_EQ(world().getEntities().size(), 3u);
    }
}

TEST_F(LevelContentLoaderTest, ABrokenCacheIsLoggedDeletedAndRebuiltWithoutAQuestionWhenNobodyCanBeAsked)
{
    writeScene("inside", 1000);
    // The file keeps its time of writing, which is later than the scene's 1000. It therefore
    // passes as fresh and is opened; a stale one would be rebuilt for its age and the broken bytes
    // would prove nothing.
    quarn::test::writeFile(work / "assets/bin/level/inside.level", BROKEN);
    searchAssetFolders();
    quarn::test::LogCapture log;
    load("inside");
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(log.contains("Not a level cache file")) << log.text();
    EXPECT_TRUE(log.contains("Removing XML and rebuilding")) << log.text();
    EXPECT_EQ(builds.size(), 1u);
    EXPECT_TRUE(isCacheFile(work / "assets/bin/level/inside.level"));
    EXPECT_EQ(world().getEntities().size(), 3u);
}

TEST_F(LevelContentLoaderTest, InteractiveRunsAskBeforeDeletingABrokenCache)
{
    // The base fixture's TearDown puts this flag back, also when an assertion ends the test early.
    quarn::pebblewick::kernel::isNonInteractive = false;
    writeScene("asked", 1000);
    quarn::test::writeFile(work / "assets/bin/level/asked.level", BROKEN);
    searchAssetFolders();

    // A no must change nothing: the read error reaches the caller, no build runs and the file
    // keeps its bytes.
    answer = false;
    EXPECT_THROW(load("asked"), quarn::io::ContentException);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("Not a level cache file"), std::string::npos);
    EXPECT_TRUE(questions[0].ends_with("\n\nDelete the XML and rebuild?")) << questions[0];
    EXPECT_TRUE(builds.empty());
    EXPECT_EQ(quarn::test::readFile(work / "assets/bin/level/asked.level"), BROKEN);

    // The file is still broken, so the same load asks a second time. The yes leads to a rebuild,
    // which makes two questions but one build in all.
    answer = true;
    load("asked");
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(builds.size(), 1u);
    EXPECT_TRUE(isCacheFile(work / "assets/bin/level/asked.level"));
}

// The platform's own question, in a run without a window system or a
// terminal: the cache is rebuilt and the level loads.
TEST_F(LevelContentLoaderTest, WithNobodyToAskThePlatformsQuestionRebuildsTheCache)
{
    // Takes out the handler set in SetUp, so that the loader falls back to the platform's
    // question.
    LevelContentLoader::setRebuildQuestion(nullptr);
    quarn::pebblewick::kernel::isNonInteractive = false;
    writeScene("desktop", 1000);
    quarn::test::writeFile(work / "assets/bin/level/desktop.level", BROKEN);
    searchAssetFolders();
    quarn::test::LogCapture log;
    {
        quarn::test::NobodyToAsk nobody;
        load("desktop");
    }
    EXPECT_TRUE(log.contains("No display or terminal to ask; answering OK to: ")) << log.text();
    EXPECT_TRUE(log.contains("Delete the XML and rebuild?")) << log.text();
    EXPECT_EQ(builds.size(), 1u);
    EXPECT_TRUE(isCacheFile(work / "assets/bin/level/desktop.level"));
    EXPECT_EQ(world().getEntities().size(), 3u);
}

// Without a scene there is nothing to rebuild from, so even an interactive run is not asked and
// the broken file stays as it is.
TEST_F(LevelContentLoaderTest, WithoutASceneABrokenCacheIsThrownOnAndNoCacheIsAMissingScene)
{
    quarn::pebblewick::kernel::isNonInteractive = false;
    quarn::test::writeFile(work / "assets/bin/level/lonely.level", BROKEN);
    searchAssetFolders();
    EXPECT_THROW(load("lonely"), quarn::io::ContentException);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(quarn::test::readFile(work / "assets/bin/level/lonely.level"), BROKEN);

    // Written out instead of EXPECT_THROW because the exception's file name is checked as well: it
    // is the scene that is reported missing, not the cache.
    try {
        load("nowhere");
        ADD_FAILURE() << "load";
    } catch (const quarn::io::FileNotFoundException& error) {
        EXPECT_EQ(error.getFileName(), "nowhere.ma");
    }
    EXPECT_TRUE(builds.empty());
}

TEST_F(LevelContentLoaderTest, LevelNamesThatAreNoPlainNamesTouchNoFile)
{
    // Bait outside the level folder: seen from assets/bin/level, the name "../victim" would lead
    // to this very file.
    quarn::test::writeFile(work / "assets/bin/victim.level", "keep");
    quarn::test::writeFile(work / "assets/victim.ma", "keep");
    searchAssetFolders();
    for (const std::string& name : std::vector<std::string>{
             "", "../victim", "../../assets/victim", "a/b", "a.b", "a b", "a\\b", "tab\t", "/tmp/x",
             std::string(LevelCachePaths::MAX_NAME_LENGTH + 1, 'a')}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LevelCachePaths::isValidLevelName(name));
        EXPECT_THROW(load(name), quarn::core::Exception);
    }
    EXPECT_TRUE(builds.empty());
    EXPECT_TRUE(std::filesystem::is_empty(work / "assets/bin/level"));
    EXPECT_EQ(quarn::test::readFile(work / "assets/bin/victim.level"), "keep");
    // The longest name allowed is accepted here, while one character more was refused above, which
    // pins the limit from both sides.
    for (const std::string& name :
         std::vector<std::string>{"Level_01-b", "x", std::string(LevelCachePaths::MAX_NAME_LENGTH, 'z')})
        EXPECT_TRUE(LevelCachePaths::isValidLevelName(name)) << name;
}

TEST_F(LevelContentLoaderTest, AReadOnlyInstallationCachesBelowTheUserDataFolder)
{
    // A file where the cache folder should be: nothing can be written there,
    // whoever runs the test.
    std::filesystem::remove_all(work / "assets/bin/level");
    quarn::test::writeFile(work / "assets/bin/level", "in the way");
    writeScene("tutorial", 1000);
    // The installation's own copy, newer than the scene but broken.
    quarn::test::writeFile(work / "assets/bin/shipped/tutorial.level", BROKEN);
    // With 2000 against the scene's 1000 this copy counts as fresh, so the loader does read it and
    // finds it broken. It still has to leave the file alone and put the rebuilt cache into the
    // user folder.
    setTime(work / "assets/bin/shipped/tutorial.level", 2000);
    searchAssetFolders();

    load("tutorial");
    // Fatal, because builds[0] is read below.
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(quarn::test::readFile(work / "assets/bin/shipped/tutorial.level"), BROKEN);
    const std::filesystem::path user = dataHome / "pebblewick/bin/level/tutorial.level";
    EXPECT_TRUE(isCacheFile(user));
    EXPECT_NE(builds[0].find((dataHome / "pebblewick/bin/level/tutorial").string()), std::string::npos)
        << builds[0];

    // From now on the user folder's copy is read, not the installation's.
    builds.clear();
    // The installation's copy is still broken, so reading it again would show up as another build.
    load("tutorial");
    EXPECT_TRUE(builds.empty());
    EXPECT_EQ(world().getEntities().size(), 3u);
}

} // namespace
