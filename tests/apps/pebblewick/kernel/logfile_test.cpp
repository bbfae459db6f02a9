/*
 * Each test plays one or more program starts inside the scratch folders of the shared fixture and
 * then reads the resulting files back from disk. The first three tests cover where the log goes,
 * what happens to the log of the previous start, and what a held folder lock prevents. The last
 * two begin with logging to memory and follow that text into a file. The logger, the isRetail flag
 * and the user data path are global state, so the fixture's SetUp and TearDown have to bracket
 * every test.
 */
#include "apps/pebblewick/kernel/logfile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/instancelock.h"
#include "quarn/core/logger.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"

namespace {

using quarn::test::readFile;
using LogFileTest = quarn::test::UserFilesTest;

// Stands for one whole run. The stream is a local, so its destructor closes and flushes the file
// before the next start looks at it. The tests compare complete file contents, which means
// openLogFile itself may write nothing into the new log.
void start(const std::string& text)
{
    std::ofstream stream;
    quarn::pebblewick::kernel::openLogFile("pebblewick", stream);
    stream << text;
}

TEST_F(LogFileTest, EachStartKeepsThePreviousLogInTheOldLog)
{
    start("first\n");
    // The first start finds no earlier log, so no old log may appear.
    EXPECT_FALSE(std::filesystem::exists(work / "logfile.old"));
    start("second\n");
    start("third\n");
    // With the line end of the kept text this gives a blank line, 80 dashes and another blank line
    // between two runs.
    std::string separator = "\n" + std::string(80, '-') + "\n\n";
    // In development mode the old log grows: the second start moves "first" there, and the third
    // appends the separator and "second".
    EXPECT_EQ(readFile(work / "logfile.old"), "first\n" + separator + "second\n");
    EXPECT_EQ(readFile(work / "logfile.txt"), "third\n");
}

TEST_F(LogFileTest, InRetailModeTheLogGoesToTheDataFolderAndTheOldLogIsOnlyTheRunBefore)
{
    // SetUp has just cleared the flag. It must be set before the first start, because that start
    // chooses the folder.
    quarn::pebblewick::kernel::isRetail = true;
    // A developer's log in the working directory is no player's.
    quarn::test::writeFile(work / "logfile.txt", "a developer's\n");
    const std::filesystem::path folder = dataHome / "pebblewick";
    start("first\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "logfile.old"));
    start("second\n");
    start("third\n");
    EXPECT_EQ(readFile(folder / "logfile.txt"), "third\n");
    // Unlike in development mode, "first" is gone: the third start replaced the old log instead of
    // appending to it.
    EXPECT_EQ(readFile(folder / "logfile.old"), "second\n");
    EXPECT_EQ(quarn::pebblewick::kernel::filesystem::userDataPath(), folder.string());
    EXPECT_EQ(readFile(work / "logfile.txt"), "a developer's\n");
    EXPECT_FALSE(std::filesystem::exists(work / "logfile.old"));
}

TEST_F(LogFileTest, TheLogOfAGameThatRunsIsLeftAlone)
{
    for (bool retail : {false, true}) {
        SCOPED_TRACE(retail ? "retail" : "development");
        // Both modes run within one fixture, so the folder found in the first pass must be
        // forgotten before the second.
        quarn::pebblewick::kernel::filesystem::resetUserDataPath();
        quarn::pebblewick::kernel::isRetail = retail;
        const std::filesystem::path folder = retail ? dataHome / "pebblewick" : work;
        // The data folder does not exist yet in the retail pass. For the working directory the
        // call changes nothing.
        std::filesystem::create_directories(folder);
        quarn::test::writeFile(folder / "logfile.txt", "the running game's\n");
        // The running game is another holder of the folder's lock.
        quarn::pebblewick::kernel::InstanceLock running;
        ASSERT_TRUE(running.acquire(folder.string()));
        EXPECT_FALSE(quarn::pebblewick::kernel::lockUserFiles("pebblewick"));
        std::ofstream stream;
        quarn::pebblewick::kernel::openLogFile("pebblewick", stream);
        // Without the lock the stream stays closed, which is how a caller can tell that there is
        // no log to write to.
        EXPECT_FALSE(stream.is_open());
        EXPECT_EQ(readFile(folder / "logfile.txt"), "the running game's\n");
        EXPECT_FALSE(std::filesystem::exists(folder / "logfile.old"));

        // Once that game ended the next start is the one.
        running.release();
        EXPECT_TRUE(quarn::pebblewick::kernel::lockUserFiles("pebblewick"));
        // Shows that lockUserFiles really holds the lock. The next two lines show that closeLogs
        // gives it back along with closing the logs.
        EXPECT_FALSE(running.acquire(folder.string()));
        quarn::pebblewick::kernel::closeLogs(quarn::core::Logger::instance());
        EXPECT_TRUE(running.acquire(folder.string()));
    }
}

TEST_F(LogFileTest, TheMemoryLogMovesIntoTheLogFileBeforeTheHeader)
{
    quarn::core::Logger& logger = quarn::core::Logger::instance();
    quarn::pebblewick::kernel::logToMemory(logger);
    QUARN_LOG(LOG_INFO) << "an early line" << std::endl;
    quarn::pebblewick::kernel::startLogFile(logger, "pebblewick");
    QUARN_LOG(LOG_WARNING) << "a later line" << std::endl;
    // The early text is moved and not copied, so the memory log is empty once the file has taken
    // over.
    EXPECT_EQ(quarn::pebblewick::kernel::memoryLogText(), "");
    std::string log = readFile(work / "logfile.txt");
    std::size_t early = log.find("an early line");
    std::size_t header = log.find("Log timestamp: ");
    ASSERT_NE(early, std::string::npos) << log;
    ASSERT_NE(header, std::string::npos) << log;
    EXPECT_LT(early, header);
    // The search starts at the header's position, so each item counts only if it stands behind the
    // start of the header.
    for (const char* item : {"Build timestamp: ", "Build #", "Build URL: ", "Build configuration: ", "Compiler: ",
                             "OS: ", "CPU: ", "a later line"})
        EXPECT_NE(log.find(item, header), std::string::npos) << item;
    // The crash handler is pointed at this file: absolute, as it outlives
    // any change of folder.
    EXPECT_EQ(quarn::pebblewick::kernel::openLogFilePath(), std::filesystem::absolute(work / "logfile.txt").string());
    // TearDown calls closeLogs once more, so a second call has to be harmless.
    quarn::pebblewick::kernel::closeLogs(logger);
    EXPECT_EQ(quarn::pebblewick::kernel::openLogFilePath(), "");
}

TEST_F(LogFileTest, AnEarlyFailureLeavesItsLogInTheDefaultDataFolderAndNothingWhereItStarted)
{
    quarn::core::Logger& logger = quarn::core::Logger::instance();
    quarn::pebblewick::kernel::logToMemory(logger);
    QUARN_LOG(LOG_ERROR) << "it broke" << std::endl;
    // Before the settings are read: no application name, no mode.
    quarn::pebblewick::kernel::flushMemoryLog("");
    EXPECT_NE(readFile(dataHome / "pebblewick" / "logfile.txt").find("it broke"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(work)) << "no log and no lock in the folder it was started from";
    // The memory log stays.
    EXPECT_NE(quarn::pebblewick::kernel::memoryLogText().find("it broke"), std::string::npos);
}

} // namespace
