/*
 * Starts and shuts down the profile component on real files and checks what it reads, writes,
 * backs up or moves aside. Most tests first store a profile with achievement 5 unlocked, then
 * change the files or the mode and start again; finding 5 afterwards tells a loaded profile from a
 * fresh one. Development runs keep XML in the work folder, retail runs another form in the data
 * folder. A test platform answers the error boxes, where OK lets the game go on and Cancel turns
 * the problem into an exception. The mode flags and language variables belong to the process, so
 * the fixture resets them around each test.
 */
#include "apps/pebblewick/game/persistencecomponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/serializers.h"
#include "quarn/core/exception.h"
#include "quarn/core/system/posix/posixplatform.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/nobodytoask.h"

namespace quarn::pebblewick::kernel {
namespace {

namespace fs = std::filesystem;

// Answers the error boxes as told and keeps their texts.
class AnsweringPlatform : public quarn::posix::PosixPlatform
{
public:
    // Returns true only for a box that offers a choice while answerOk is set; a box with just an
    // OK button gets false in both cases. The text is kept either way, so tests can count the
    // boxes.
    bool showError(const std::string& text, bool okOnly) override
    {
        shown.push_back(text);
        return !okOnly && answerOk;
    }

    bool answerOk = true;
    std::vector<std::string> shown;
};

// Reads the raw bytes, so contents can be compared exactly. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the content is on disk before the next line; the folder must already exist, as a
// failure goes unnoticed.
void writeFile(const fs::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// A well-formed file whose root is a progress, not a profile.
std::string progressFile()
{
    persistence::serializers::SerializerScope serializers;
    pellix::PlayerProgressRefPtr progress = new pellix::PlayerProgress;
    std::ostringstream out;
    quarn::serialize::XMLSaveToken token;
    quarn::serialize::Serializer::saveToStream(out, quarn::reflect::Value(progress.get()), token);
    return out.str();
}

// Supplies the platform and the kernel that the started components use. Both are members, so they
// outlive the components a test creates as locals.
class PersistenceComponentTest : public quarn::test::UserFilesTest
{
protected:
    // The mode flags start out false, which means a development run. LC_ALL and LC_MESSAGES take
    // precedence over LANG, so they are removed and LANG alone decides the language of the
    // messages.
    void SetUp() override
    {
        UserFilesTest::SetUp();
        isBaking = isTesting = isNonInteractive = isRetail = false;
        saveLanguage();
        setenv("LANG", "en_GB.UTF-8", 1);
    }
    void TearDown() override
    {
        isBaking = isTesting = isNonInteractive = isRetail = false;
        restoreLanguage();
        UserFilesTest::TearDown();
    }

    // A component as the game kernel starts it, with the test platform.
    std::unique_ptr<PersistenceComponent> start()
    {
        // The platform is set before initImpl because loading the profile may already need to show
        // a box. If initImpl throws, the unique_ptr destroys the component, so a failed start
        // leaves no instance behind.
        auto component = std::make_unique<PersistenceComponent>();
        component->setPlatform(&platform);
        component->initImpl(kernel);
        return component;
    }

    fs::path profilePath() const { return work / "default.save"; }
    // A player's profile is in the data folder, a developer's beside the assets.
    fs::path profilePathFor(bool retail) const
    {
        return retail ? dataHome / "pebblewick" / "default.save" : profilePath();
    }

    // A profile file with an unlocked achievement, written in the form asked.
    void storeMarkedProfile(bool retail)
    {
        // Runs a whole session: start, unlock, shutdown, which writes the file in the form of the
        // mode. The flag goes back to false at the end, so a test that wants to continue in retail
        // mode has to set it again.
        isRetail = retail;
        auto component = start();
        component->getPlayerProfile()->unlockAchievement(5);
        component->shutdownImpl(kernel);
        isRetail = false;
    }

    std::vector<fs::path> filesBeside() const
    {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(work))
            names.push_back(entry.path().filename());
        // The order of directory entries is unspecified. Sorted, "default.save" comes first, then
        // its ".bak" and then a ".corrupt-" file, which lets tests use fixed positions.
        std::sort(names.begin(), names.end());
        return names;
    }

    AnsweringPlatform platform;
    Kernel kernel;

private:
    void saveLanguage()
    {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // Copies the value before the variable is removed, as the pointer from getenv may not
            // stay valid. An empty optional marks a variable that was not set, as opposed to one
            // set to an empty text.
            m_language.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    // Variables that were unset before the test are removed again and not left behind as empty
    // ones.
    void restoreLanguage()
    {
        for (const auto& [name, value] : m_language)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_language;
};

TEST_F(PersistenceComponentTest, TheInstanceAndTheFileNameFollowTheProfile)
{
    {
        // No initImpl is called: the constructor alone registers the instance and provides a
        // profile named "default", and the destructor takes the instance away again.
        PersistenceComponent component;
        EXPECT_EQ(PersistenceComponent::instanceMutable(), &component);
        EXPECT_EQ(component.getPlayerProfile()->getName(), "default");
        EXPECT_EQ(PersistenceComponent::profileFileName(*component.getPlayerProfile()), "default.save");
    }
    EXPECT_EQ(PersistenceComponent::instanceMutable(), nullptr);
}

// The game world reaches the profile the component holds, a loaded one
// included, and saves it through the component.
TEST_F(PersistenceComponentTest, TheHeldProfileIsTheGameWorldsCurrentOne)
{
    storeMarkedProfile(false);
    {
        auto component = start();
        ASSERT_TRUE(component->getPlayerProfile()->isAchievementUnlocked(5)) << "loaded from the file";
        EXPECT_EQ(persistence::PlayerProfile::current(), component->getPlayerProfile());
        component->getPlayerProfile()->unlockAchievement(6);
        // Saves without a shutdown of the component. The next start must still find achievement 6,
        // so this call has to reach the file by itself.
        persistence::PlayerProfile::current()->save();
    }
    EXPECT_EQ(persistence::PlayerProfile::current(), nullptr);
    auto component = start();
    EXPECT_TRUE(component->getPlayerProfile()->isAchievementUnlocked(6)) << "saved by the world";
}

// The file is checked right after the start, before any shutdown, so init itself must store the
// fresh profile.
TEST_F(PersistenceComponentTest, AFirstStartStoresAFreshProfileInTheFormOfTheMode)
{
    for (bool retail : {false, true}) {
        SCOPED_TRACE(retail ? "retail" : "development");
        isRetail = retail;
        auto component = start();
        ASSERT_TRUE(fs::exists(profilePathFor(retail)));
        const std::string content = readFile(profilePathFor(retail));
        // rfind with position 0 looks at the beginning only, which makes this a "starts with"
        // test. The XML header is expected in development and must be missing in retail.
        EXPECT_EQ(content.rfind("<?xml", 0) == 0, !retail) << content.substr(0, 16);
        // Prepared: the threshold listeners are in place.
        EXPECT_EQ(component->getPlayerProfile()->getStatListeners().size(), 9u);
        EXPECT_TRUE(platform.shown.empty());
        // Lets the next round work out the user data folder afresh.
        quarn::pebblewick::kernel::filesystem::resetUserDataPath();
    }
    // The retail game left the developer's profile alone.
    EXPECT_EQ(readFile(profilePath()).rfind("<?xml", 0), 0u);
}

TEST_F(PersistenceComponentTest, EachBuildReadsTheOthersForm)
{
    for (bool writtenInRetail : {false, true}) {
        SCOPED_TRACE(writtenInRetail ? "retail file" : "development file");
        // Clears both places, so the second round cannot load the file the first one left there.
        // Removing a file that does not exist is no error.
        fs::remove(profilePathFor(false));
        fs::remove(profilePathFor(true));
        storeMarkedProfile(writtenInRetail);
        fs::create_directories(profilePathFor(true).parent_path());
        // Each mode looks in its own folder, so the file is copied to where the other one reads.
        // In the first round the XML from the work folder goes to the data folder and is loaded
        // with isRetail set.
        fs::copy_file(profilePathFor(writtenInRetail), profilePathFor(!writtenInRetail),
                      fs::copy_options::overwrite_existing);
        isRetail = !writtenInRetail;
        auto component = start();
        EXPECT_TRUE(component->getPlayerProfile()->isAchievementUnlocked(5));
        EXPECT_TRUE(platform.shown.empty());
    }
}

TEST_F(PersistenceComponentTest, BakingTestingAndNonInteractiveRunsLeaveTheFileAlone)
{
    struct Mode
    {
        const char* what;
        bool* flag;
    };
    const Mode modes[] = {{"baking", &isBaking}, {"testing", &isTesting}, {"non-interactive", &isNonInteractive}};
    storeMarkedProfile(false);
    // The earlier session may have left a backup. With it gone, a backup that appears later can
    // only come from a write in one of the modes.
    fs::remove(work / "default.save.bak");
    const std::string before = readFile(profilePath());
    // The time also reveals a write that happens to produce the same bytes.
    const auto time = fs::last_write_time(profilePath());
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.what);
        *mode.flag = true;
        auto component = start();
        // Nothing read: the fresh profile, prepared all the same.
        EXPECT_FALSE(component->getPlayerProfile()->isAchievementUnlocked(5));
        EXPECT_EQ(component->getPlayerProfile()->getStatListeners().size(), 9u);
        // Gives the shutdown something worth saving, so an unchanged file means that the mode
        // prevented the write.
        component->getPlayerProfile()->unlockAchievement(7);
        component->shutdownImpl(kernel);
        *mode.flag = false;
        EXPECT_EQ(readFile(profilePath()), before);
        EXPECT_EQ(fs::last_write_time(profilePath()), time);
        EXPECT_FALSE(fs::exists(work / "default.save.bak"));
    }
}

TEST_F(PersistenceComponentTest, TheProfileInTheWorkingDirectoryWins)
{
    storeMarkedProfile(false);
    const fs::path other = dataHome / "pebblewick";
    fs::create_directories(other);
    fs::copy_file(profilePath(), other / "default.save");
    // Spoils the copy in the data folder. Were it read instead, achievement 5 would be missing or
    // a box would have been shown.
    writeFile(other / "default.save", "not a profile");
    auto component = start();
    EXPECT_TRUE(component->getPlayerProfile()->isAchievementUnlocked(5));
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(PersistenceComponentTest, ASaveKeepsThePreviousFileAsBackupAndLeavesNoTemporary)
{
    storeMarkedProfile(false);
    // Compared byte for byte with the backup later: the backup must be the previous file as it
    // was, not a new save of the loaded profile.
    const std::string first = readFile(profilePath());
    auto component = start();
    component->getPlayerProfile()->unlockAchievement(9);
    component->shutdownImpl(kernel);
    EXPECT_EQ(readFile(work / "default.save.bak"), first);
    EXPECT_NE(readFile(profilePath()), first);
    // The complete list of files, so a temporary one left behind by the save would fail the
    // comparison.
    const std::vector<fs::path> expected = {"default.save", "default.save.bak"};
    EXPECT_EQ(filesBeside(), expected);
}

TEST_F(PersistenceComponentTest, UnreadableProfilesAreMovedAsideOnOkAndFailTheStartOnCancel)
{
    struct Case
    {
        const char* what;
        std::string content;
    };
    // An empty content stands for the first half of a good retail file, which is filled in inside
    // the loop because its bytes are known only once that profile has been written.
    const Case cases[] = {
        {"garbage", "this is no profile at all"},
        {"cut short", ""},
        {"another root type", progressFile()},
    };
    storeMarkedProfile(true);
    const std::string good = readFile(profilePathFor(true));
    // The good profile was needed for its bytes alone; its folder is removed so that the damaged
    // file in the work folder is the one that counts.
    fs::remove_all(profilePathFor(true).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string content = c.content.empty() ? good.substr(0, good.size() / 2) : c.content;
        // Removes what the round before left, a moved file or a backup. A readable backup would be
        // loaded in place of the fresh profile expected here.
        for (const fs::path& name : filesBeside())
            fs::remove(work / name);
        writeFile(profilePath(), content);

        // Cancel comes first because it must leave the file untouched; the same bytes then serve
        // for the start with OK.
        platform.answerOk = false;
        platform.shown.clear();
        quarn::test::LogCapture log;
        EXPECT_THROW(start(), quarn::core::Exception);
        ASSERT_EQ(platform.shown.size(), 1u);
        EXPECT_EQ(platform.shown[0], "Failed to load player profile.\nCreating a new profile.");
        if (std::string(c.what) == "another root type") {
            EXPECT_TRUE(log.contains("Failed to load your player profile."));
        }
        EXPECT_EQ(readFile(profilePath()), content);

        platform.answerOk = true;
        auto component = start();
        EXPECT_FALSE(component->getPlayerProfile()->isAchievementUnlocked(5));
        // The fresh profile is stored, the unreadable one kept beside it.
        std::vector<fs::path> files = filesBeside();
        ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
        EXPECT_EQ(files[0], "default.save");
        EXPECT_EQ(files[1].string().rfind("default.save.corrupt-", 0), 0u) << files[1];
        EXPECT_EQ(readFile(work / files[1]), content);
        EXPECT_NE(readFile(profilePath()), content);
    }
}

// Started from a desktop launcher without a window system or a terminal:
// the damaged profile is moved aside and the game starts on a fresh one.
TEST_F(PersistenceComponentTest, WithNobodyToAskADamagedProfileIsMovedAsideAndTheGameStarts)
{
    writeFile(profilePath(), "this is no profile at all");
    // The real platform, not the answering one, which is also why start() is not used here. It is
    // declared before the component that holds a pointer to it and so is destroyed after it.
    quarn::posix::PosixPlatform desktop;
    quarn::test::LogCapture log;
    std::unique_ptr<PersistenceComponent> component;
    {
        // Covers the start alone: the checks that follow run after its scope has ended.
        quarn::test::NobodyToAsk nobody;
        component = std::make_unique<PersistenceComponent>();
        component->setPlatform(&desktop);
        ASSERT_NO_THROW(component->initImpl(kernel));
    }
    ASSERT_NE(component->getPlayerProfile(), nullptr);
    EXPECT_TRUE(log.contains("No display or terminal to ask; answering OK to: Failed to load player profile."));
    const std::vector<fs::path> files = filesBeside();
    ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
    EXPECT_EQ(files[1].string().rfind("default.save.corrupt-", 0), 0u) << files[1];
    EXPECT_EQ(readFile(work / files[1]), "this is no profile at all");
}

TEST_F(PersistenceComponentTest, GermanPlayersAreToldInGerman)
{
    setenv("LANG", "de_DE.UTF-8", 1);
    writeFile(profilePath(), "kaputt");
    platform.answerOk = true;
    // The component is dropped at once, as only the text of the box matters. SetUp removed the
    // variables that would override LANG.
    start();
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(platform.shown[0], "Dein Spielerprofil konnte nicht geladen werden. Es wird ein neues erstellt.");
}

TEST_F(PersistenceComponentTest, AFailedWriteKeepsTheOldFileAndCancelPassesTheFailureOn)
{
    storeMarkedProfile(true);
    const fs::path path = profilePathFor(true);
    const std::string before = readFile(path);
    // Set again because storeMarkedProfile cleared it, and before the start, so that the component
    // works on the retail file.
    isRetail = true;
    auto component = start();
    component->getPlayerProfile()->unlockAchievement(9);
    // A directory where the temporary file would go makes the write fail.
    fs::create_directory(path.string() + ".tmp");

    platform.answerOk = true;
    // With OK the failed write is reported but not thrown, and the old file keeps its bytes. The
    // same component can therefore be shut down a second time below, with Cancel.
    component->shutdownImpl(kernel);
    // The player learns which file and why.
    ASSERT_EQ(platform.shown.size(), 1u);
    // The box names the profile itself, not the temporary file whose place is taken by the
    // directory.
    EXPECT_EQ(platform.shown[0],
              "Failed to write save game: File not writable: Is a directory (in '" + path.string() + "')");
    EXPECT_EQ(readFile(path), before);

    platform.answerOk = false;
    EXPECT_THROW(component->shutdownImpl(kernel), quarn::core::Exception);
    EXPECT_EQ(readFile(path), before);
}

// The backup has achievement 5, the newer file 5 and 9. After the damage, finding 5 without 9
// proves that the backup was loaded and not some other file.
TEST_F(PersistenceComponentTest, ADamagedProfileGivesWayToItsGoodBackupWhichNoLaterSaveDestroys)
{
    storeMarkedProfile(false);
    const std::string good = readFile(profilePath());
    {
        auto component = start();
        component->getPlayerProfile()->unlockAchievement(9);
        component->shutdownImpl(kernel);
    }
    ASSERT_EQ(readFile(work / "default.save.bak"), good);
    writeFile(profilePath(), "damaged");

    // Cancel fails the start even though a good backup exists, and the damaged file stays in its
    // place.
    platform.answerOk = false;
    EXPECT_THROW(start(), quarn::core::Exception);
    EXPECT_EQ(readFile(profilePath()), "damaged");

    platform.answerOk = true;
    platform.shown.clear();
    auto component = start();
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(platform.shown[0], "Failed to load player profile.\nContinuing from its backup.");
    EXPECT_TRUE(component->getPlayerProfile()->isAchievementUnlocked(5));
    EXPECT_FALSE(component->getPlayerProfile()->isAchievementUnlocked(9));
    component->getPlayerProfile()->unlockAchievement(11);
    component->shutdownImpl(kernel);
    // The first save after the damage keeps the good backup.
    EXPECT_EQ(readFile(work / "default.save.bak"), good);
    const std::vector<fs::path> files = filesBeside();
    ASSERT_EQ(files.size(), 3u) << ::testing::PrintToString(files);
    EXPECT_EQ(files[2].string().rfind("default.save.corrupt-", 0), 0u) << files[2];
    // Reads the file written after the recovery; achievement 11 shows that the game went on saving
    // under the usual name.
    auto again = start();
    EXPECT_TRUE(again->getPlayerProfile()->isAchievementUnlocked(11));
}

TEST_F(PersistenceComponentTest, AMissingProfileContinuesFromItsBackupAndAnUnreadableBackupFromAFreshProfile)
{
    storeMarkedProfile(true);
    const fs::path path = profilePathFor(true);
    // Leaves a backup without its profile, as if the file had been deleted.
    fs::rename(path, path.string() + ".bak");
    isRetail = true;
    {
        auto component = start();
        EXPECT_TRUE(component->getPlayerProfile()->isAchievementUnlocked(5));
        component->shutdownImpl(kernel);
    }
    EXPECT_TRUE(fs::exists(path));

    // Now neither file can be read. A single box is expected, and its text speaks of a new
    // profile, not of the backup.
    writeFile(path, "damaged");
    writeFile(path.string() + ".bak", "damaged too");
    platform.shown.clear();
    auto component = start();
    EXPECT_FALSE(component->getPlayerProfile()->isAchievementUnlocked(5));
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(platform.shown[0], "Failed to load player profile.\nCreating a new profile.");
}

} // namespace
} // namespace quarn::pebblewick::kernel
