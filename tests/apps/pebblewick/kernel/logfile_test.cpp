#include "apps/pebblewick/kernel/logfile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "quarn/core/logger.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"

namespace {

using quarn::test::readFile;
using LogFileTest = quarn::test::UserFilesTest;

void start(const std::string& text)
{
    std::ofstream stream;
    quarn::pebblewick::kernel::openLogFile("pebblewick", stream);
    stream << text;
}

TEST_F(LogFileTest, EachStartKeepsThePreviousLogInTheOldLog)
{
    start("first\n");
    EXPECT_FALSE(std::filesystem::exists(work / "logfile.old"));
    start("second\n");
    start("third\n");
    std::string separator = "\n" + std::string(80, '-') + "\n\n";
    EXPECT_EQ(readFile(work / "logfile.old"), "first\n" + separator + "second\n");
    EXPECT_EQ(readFile(work / "logfile.txt"), "third\n");
}

TEST_F(LogFileTest, InRetailModeTheLogIsReplacedAndTheOldLogLeftAlone)
{
    quarn::pebblewick::kernel::isRetail = true;
    quarn::test::writeFile(work / "logfile.txt", "earlier\n");
    start("now\n");
    EXPECT_EQ(readFile(work / "logfile.txt"), "now\n");
    EXPECT_FALSE(std::filesystem::exists(work / "logfile.old"));
}

TEST_F(LogFileTest, TheMemoryLogMovesIntoTheLogFileBeforeTheHeader)
{
    quarn::core::Logger& logger = quarn::core::Logger::instance();
    quarn::pebblewick::kernel::logToMemory(logger);
    QUARN_LOG(LOG_INFO) << "an early line" << std::endl;
    quarn::pebblewick::kernel::startLogFile(logger, "pebblewick");
    QUARN_LOG(LOG_WARNING) << "a later line" << std::endl;
    EXPECT_EQ(quarn::pebblewick::kernel::memoryLogText(), "");
    std::string log = readFile(work / "logfile.txt");
    std::size_t early = log.find("an early line");
    std::size_t header = log.find("Log timestamp: ");
    ASSERT_NE(early, std::string::npos) << log;
    ASSERT_NE(header, std::string::npos) << log;
    EXPECT_LT(early, header);
    for (const char* item : {"Build timestamp: ", "Build #", "Build URL: ", "Build configuration: ", "Compiler: ",
                             "OS: ", "CPU: ", "a later line"})
        EXPECT_NE(log.find(item, header), std::string::npos) << item;
}

TEST_F(LogFileTest, AnEarlyFailureStillLeavesALogFile)
{
    quarn::core::Logger& logger = quarn::core::Logger::instance();
    quarn::pebblewick::kernel::logToMemory(logger);
    QUARN_LOG(LOG_ERROR) << "it broke" << std::endl;
    quarn::pebblewick::kernel::flushMemoryLog("");
    EXPECT_NE(readFile(work / "logfile.txt").find("it broke"), std::string::npos);
    // The memory log stays.
    EXPECT_NE(quarn::pebblewick::kernel::memoryLogText().find("it broke"), std::string::npos);
}

} // namespace
