/*
 * Checks how the game picks its working directory and the folder for the player's files. Each test
 * sets up real directories below the paths `work`, `scratch` and `dataHome`, calls the filesystem
 * functions, and compares the returned path with what is on disk. A file name resolves either to
 * the working directory, and then comes back relative, or to a folder below the application data
 * directory, and then comes back in full. The functions ending in `AndSetPath` also record the
 * file's folder, which `userDataPath()` reports afterwards, so the order of calls inside a test
 * matters.
 */
#include "apps/pebblewick/kernel/filesystem.h"

#include <gtest/gtest.h>

#include "quarn/core/exception.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"

namespace {

namespace filesystem = quarn::pebblewick::kernel::filesystem;
using quarn::test::writeFile;
using UserDataTest = quarn::test::UserFilesTest;

TEST_F(UserDataTest, TheWorkingDirectoryIsTheOneHoldingAssets)
{
    std::filesystem::create_directories(work / "assets");
    filesystem::changeToWorkingDirectory();
    EXPECT_EQ(std::filesystem::current_path(), work);

    std::filesystem::create_directories(scratch / "game" / "assets");
    filesystem::changeToWorkingDirectory("../game");
    EXPECT_EQ(std::filesystem::current_path(), scratch / "game");
}

TEST_F(UserDataTest, AMissingAssetsDirectoryIsAnError)
{
    // Neither here nor beside the test program.
    try {
        filesystem::changeToWorkingDirectory();
        // Reached if nothing was thrown; FAIL() returns from the test. The explicit try block is
        // there because the message text is compared too, which EXPECT_THROW cannot do.
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& exception) {
        EXPECT_EQ(exception.getMessage(),
                  "Could not find 'assets' directory! Perhaps the installation failed, please reinstall the game!");
    }
    std::filesystem::create_directories(work / "assets");
    std::filesystem::create_directories(scratch / "empty");
    // A folder named by the caller has to hold assets itself: there is no falling back to `work`,
    // although `work` has them by now. The failed call must also leave the current directory where
    // it was.
    EXPECT_THROW(filesystem::changeToWorkingDirectory((scratch / "empty").string()), quarn::core::Exception);
    EXPECT_EQ(std::filesystem::current_path(), work);
}

TEST_F(UserDataTest, FilesAreCreatedInTheWorkingDirectoryFirst)
{
    writeFile(work / "options.txt", "old");
    EXPECT_EQ(filesystem::createUserDataFileAndSetPath("options.txt", "pebblewick"), "options.txt");
    // Only the place is chosen: the old file stays whole until its writer
    // replaces it.
    EXPECT_EQ(quarn::test::readFile(work / "options.txt"), "old");
    EXPECT_EQ(filesystem::userDataPath(), work.string());
}

TEST_F(UserDataTest, FilesThatCannotBeMadeHereGoToTheApplicationDataFolder)
{
    // No "profiles" directory here: the file cannot be made in place.
    std::string path = filesystem::createUserDataFileAndSetPath("profiles/player.save", "pebblewick");
    EXPECT_EQ(path, (dataHome / "pebblewick" / "profiles" / "player.save").string());
    // Its folder is made, the file is not: a crash before the write leaves
    // no empty file behind.
    EXPECT_TRUE(std::filesystem::is_directory(dataHome / "pebblewick" / "profiles"));
    EXPECT_FALSE(std::filesystem::exists(path));
    // The recorded path is the folder of the file itself, so it includes "profiles" and does not
    // stop at the application's own folder.
    EXPECT_EQ(filesystem::userDataPath(), (dataHome / "pebblewick" / "profiles").string());
}

TEST_F(UserDataTest, InRetailModeThePlayersFilesLiveInTheApplicationDataFolder)
{
    quarn::pebblewick::kernel::isRetail = true;
    // The working directory takes files and even holds one: both are passed by.
    writeFile(work / "options.txt", "a = 2\n");
    // An empty string means "not found". The copy in `work` would be a hit outside retail mode.
    EXPECT_EQ(filesystem::findUserDataFileFor("options.txt", "pebblewick"), "");
    writeFile(dataHome / "pebblewick" / "options.txt", "a = 1\n");
    EXPECT_EQ(filesystem::findUserDataFileFor("options.txt", "pebblewick"),
              (dataHome / "pebblewick" / "options.txt").string());
    EXPECT_EQ(filesystem::createUserDataFileAndSetPath("default.save", "pebblewick"),
              (dataHome / "pebblewick" / "default.save").string());
    EXPECT_EQ(filesystem::userDataPath(), (dataHome / "pebblewick").string());

    // Without any data folder the working directory is all there is.
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The value is copied before unsetenv(), since the pointer from getenv() may no longer be
    // valid after the environment changes. From then on `home` serves just to tell whether there
    // was a value to restore.
    const std::string savedHome = home ? home : "";
    unsetenv("HOME");
    EXPECT_EQ(filesystem::createUserDataFileFor("logfile.txt", "pebblewick"), "logfile.txt");
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(UserDataTest, FindingLooksHereThenInTheApplicationDataFolder)
{
    EXPECT_EQ(filesystem::findUserDataFileAndSetPath("options.txt", "pebblewick"), "");
    writeFile(dataHome / "pebblewick" / "options.txt", "a = 1\n");
    EXPECT_EQ(filesystem::findUserDataFileAndSetPath("options.txt", "pebblewick"),
              (dataHome / "pebblewick" / "options.txt").string());
    EXPECT_EQ(filesystem::userDataPath(), (dataHome / "pebblewick").string());
    writeFile(work / "options.txt", "a = 2\n");
    // With a copy in both places the working directory wins, and the relative name is returned.
    EXPECT_EQ(filesystem::findUserDataFileFor("options.txt", "pebblewick"), "options.txt");
    // Set once, never changed.
    EXPECT_EQ(filesystem::userDataPath(), (dataHome / "pebblewick").string());
}

TEST_F(UserDataTest, AFailedSearchLeavesThePathForTheFirstFileMade)
{
    // Finding nothing must not record a folder. If it did, the log file made next in `work` could
    // no longer decide the path.
    EXPECT_EQ(filesystem::findUserDataFileAndSetPath("options.txt", "pebblewick"), "");
    filesystem::createUserDataFileAndSetPath("logfile.txt", "pebblewick");
    EXPECT_EQ(filesystem::userDataPath(), work.string());
}

TEST_F(UserDataTest, WithoutAnyFileThePathIsTheApplicationDataFolderMadeOnDemand)
{
    std::string path = filesystem::userDataPathFor("pebblewick");
    EXPECT_EQ(path, (dataHome / "pebblewick").string());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(UserDataTest, LongPathsAreKeptWhole)
{
    std::filesystem::path deep = work;
    // Ten names of 10 characters and twenty of 11, with 30 separators, add 350 characters to
    // `work`, which puts the path well over the 259 asserted below.
    for (int i = 0; i < 30; ++i)
        deep /= "directory" + std::to_string(i);
    std::filesystem::create_directories(deep);
    std::string file = (deep / "options.txt").string();
    writeFile(file, "");
    ASSERT_GT(deep.string().size(), 259u);
    filesystem::setUserDataPathFromFile(file);
    EXPECT_EQ(filesystem::userDataPath(), deep.string());
}

TEST_F(UserDataTest, WritabilityIsProbedOnceAndLeavesNothingBehind)
{
    EXPECT_TRUE(filesystem::isWorkingDirectoryWritable());
    EXPECT_FALSE(std::filesystem::exists(work / "testtestest123.tmp"));
    // Remembered: the probe file's place being taken changes nothing.
    std::filesystem::create_directory(work / "testtestest123.tmp");
    // A new probe could not create its file where a directory of that name stands, so a true
    // result here has to be the remembered one.
    EXPECT_TRUE(filesystem::isWorkingDirectoryWritable());
}

} // namespace
