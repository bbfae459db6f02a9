/*
 * Checks what the Linux platform reports about its process and machine, and how its message boxes
 * get an answer. The path tests set environment variables for each case and then ask the shared
 * instance. The tests of questions use ScriptedPlatform, which has no display and reads from a
 * string. A question goes to the display first, then to the terminal input, and with neither it is
 * answered with OK.
 */
#include "quarn/core/system/platform.h"
#include "quarn/core/system/posix/posixplatform.h"
#include "quarn/core/system/posix/systemexception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/quarn/core/system/environment.h"
#include "tests/support/logcapture.h"

namespace {

using quarn::posix::PosixPlatform;
using quarn::system::Platform;
using std::nullopt;
using Env = std::optional<std::string>;

TEST(Platform, InstanceIsOneLinuxPlatform)
{
    Platform& platform = Platform::instance();
    EXPECT_EQ(&platform, &Platform::instance());
    EXPECT_NE(nullptr, dynamic_cast<PosixPlatform*>(&platform));
    EXPECT_FALSE(platform.isDebugBuild());
}

TEST(Platform, ClockStartsAtConstructionAndNeverGoesBack)
{
    // A platform of its own, because the clock starts at construction: the shared instance could
    // be older than the 60 seconds allowed below.
    PosixPlatform platform;
    double first = platform.time();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 60.0);
    double fromOtherThread = 0;
    // join() places the other thread's reading between two of this thread, so the three may not
    // decrease. A clock with a separate start per thread would fail here.
    std::thread([&] { fromOtherThread = platform.time(); }).join();
    EXPECT_GE(fromOtherThread, first);
    EXPECT_GE(platform.time(), fromOtherThread);
}

TEST(Platform, UserDirectoryFromHomeOrUserProfile)
{
    const struct
    {
        // nullopt unsets the variable for the case. HOME wins over USERPROFILE when both are set.
        Env home;
        Env userProfile;
        // The kinds 2 and -1 are neither home nor desktop and give an empty path even though a
        // directory is known.
        int kind;
        const char* expected;
    } cases[] = {
        {"/home/x", "/profile", Platform::USER_DIRECTORY_HOME, "/home/x"},
        {"/home/x", nullopt, Platform::USER_DIRECTORY_DESKTOP, "/home/x/Desktop"},
        {nullopt, "/profile/x", Platform::USER_DIRECTORY_HOME, "/profile/x"},
        {nullopt, "/profile/x", Platform::USER_DIRECTORY_DESKTOP, "/profile/x/Desktop"},
        {nullopt, "/profile/x", 2, ""},
        {"/home/x", nullopt, -1, ""},
        {nullopt, nullopt, Platform::USER_DIRECTORY_HOME, ""},
        {nullopt, nullopt, Platform::USER_DIRECTORY_DESKTOP, ""},
    };
    for (const auto& c : cases) {
        quarn::testing::ScopedEnvironment env;
        env.set("HOME", c.home);
        env.set("USERPROFILE", c.userProfile);
        EXPECT_EQ(c.expected, Platform::instance().getUserDirectory(c.kind))
            << c.home.value_or("-") << " " << c.userProfile.value_or("-") << " kind " << c.kind;
    }
}

TEST(Platform, ApplicationDataPathPrefersAppDataThenXdgThenHome)
{
    const struct
    {
        Env appData;
        // An empty XDG_DATA_HOME counts as unset, so the path falls back to .local/share below
        // HOME. With none of the three variables the result is empty, not a relative path.
        Env xdgDataHome;
        Env home;
        const char* expected;
    } cases[] = {
        {"/appdata", "/xdg", "/home/x", "/appdata/Pebblewick/options"},
        {nullopt, "/xdg", "/home/x", "/xdg/Pebblewick/options"},
        {nullopt, "", "/home/x", "/home/x/.local/share/Pebblewick/options"},
        {nullopt, nullopt, "/home/x", "/home/x/.local/share/Pebblewick/options"},
        {nullopt, nullopt, nullopt, ""},
    };
    for (const auto& c : cases) {
        quarn::testing::ScopedEnvironment env;
        env.set("APPDATA", c.appData);
        env.set("XDG_DATA_HOME", c.xdgDataHome);
        env.set("HOME", c.home);
        EXPECT_EQ(c.expected, Platform::instance().getApplicationDataPath("Pebblewick/options"));
    }
}

TEST(Platform, ExecutablePathIsThisProgram)
{
    std::filesystem::path path = Platform::instance().getExecutablePath();
    EXPECT_TRUE(path.is_absolute());
    // Ties the test to the name of the test program; renaming that program means changing this
    // line.
    EXPECT_EQ("quarn_core_tests", path.filename());
}

TEST(Platform, ChangeDirectoryAndBack)
{
    Platform& platform = Platform::instance();
    const std::string before = platform.getCurrentDirectory();
    // The system reports the working directory with symbolic links resolved, so a temporary
    // directory reached through a link would not compare equal without canonical().
    const std::string temp = std::filesystem::canonical(std::filesystem::temp_directory_path()).string();
    platform.changeDirectory(temp);
    EXPECT_EQ(temp, platform.getCurrentDirectory());
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    platform.changeDirectory(before);
    EXPECT_EQ(before, platform.getCurrentDirectory());
}

TEST(Platform, ChangeDirectoryToAMissingOneThrows)
{
    try {
        Platform::instance().changeDirectory("/no/such/quarn/directory");
        FAIL() << "no exception";
    } catch (const quarn::posix::SystemException& error) {
        EXPECT_EQ("Couldn't change directory: No such file or directory", error.getMessage());
    }
}

TEST(Platform, OnceMarksAreSharedByAllPlatforms)
{
    // A second object shows that the marks are not kept per platform: what one has marked, the
    // other finds marked and can remove.
    PosixPlatform other;
    Platform& platform = Platform::instance();
    EXPECT_TRUE(platform.markOnce("quarn.test.once"));
    EXPECT_FALSE(platform.markOnce("quarn.test.once"));
    EXPECT_FALSE(other.markOnce("quarn.test.once"));
    EXPECT_TRUE(platform.markOnce("quarn.test.other"));
    // The result is the number of marks removed, 1 and then 0. After that the same name counts as
    // new again.
    EXPECT_EQ(1, other.unmarkOnce("quarn.test.once"));
    EXPECT_EQ(0, platform.unmarkOnce("quarn.test.once"));
    EXPECT_TRUE(platform.markOnce("quarn.test.once"));
}

TEST(Platform, SystemInfoIsReadOnce)
{
    PosixPlatform platform;
    const Platform::SystemInfo& info = platform.getSystemInfo();
    // The same address twice means that the record is kept in the platform and not built for each
    // call.
    EXPECT_EQ(&info, &platform.getSystemInfo());
    EXPECT_EQ(info.processorName, info.description);
    // Zero is accepted, so a machine that gives no clock figure still passes.
    EXPECT_GE(info.processorMHz, 0);
}

TEST(Platform, OperatingSystemRecord)
{
    Platform::OSInfo info = Platform::instance().getOperatingSystemName();
    EXPECT_EQ("Linux", info.name);
    // rfind() with position 0 can match only at the start, so this asks whether the version begins
    // with "Linux".
    EXPECT_EQ(0u, info.version.rfind("Linux", 0));
    EXPECT_GT(info.totalPhysicalMemory, 0u);
    EXPECT_LE(info.availablePhysicalMemory, info.totalPhysicalMemory);
#if defined(__x86_64__)
    EXPECT_EQ("x64", info.architecture);
    EXPECT_TRUE(info.is64Bit);
#endif
}

// A platform without a display whose prompts read a given text instead of
// the terminal.
struct ScriptedPlatform : PosixPlatform
{
    explicit ScriptedPlatform(std::optional<std::string> answers)
    {
        if (answers)
            m_answers.emplace(*answers);
    }
    std::istream* promptInputImpl() override { return m_answers ? &*m_answers : nullptr; }
    // nullopt says that no display gave an answer, unlike false, which is an answer; the platform
    // then turns to promptInputImpl().
    std::optional<bool> askOnDisplayImpl(const std::string&, const std::string&) override { return nullopt; }
    std::optional<std::istringstream> m_answers;
};

TEST(Platform, ShowErrorAnswers)
{
    const struct
    {
        // Characters that are no answer are skipped, so "xyzO" means OK. An input that has ended
        // ("") gives false, whereas a missing terminal (nullopt) gives true for a question.
        Env input;
        // With okOnly there is nothing to decide, and the result is false even when "o" is waiting
        // in the input.
        bool okOnly;
        bool expected;
    } cases[] = {
        {"o", true, false}, {"o", false, true},      {"xyzO", false, true},  {"c", false, false},
        {"", false, false},
        // Nobody to ask: the question takes OK, the answer that goes on.
        {nullopt, false, true}, {nullopt, true, false},
    };
    for (const auto& c : cases) {
        ScriptedPlatform platform(c.input);
        EXPECT_EQ(c.expected, platform.showError("The disk is full.", c.okOnly))
            << c.input.value_or("<no terminal>") << " okOnly " << c.okOnly;
    }
}

// A display, when there is one, answers before the terminal is asked.
TEST(Platform, QuestionsGoToTheDisplayFirst)
{
    // The terminal script would answer "o", that is true, so the false expected below can come
    // only from the display.
    struct DisplayPlatform : ScriptedPlatform
    {
        DisplayPlatform() : ScriptedPlatform(std::string("o")) {}
        std::optional<bool> askOnDisplayImpl(const std::string& title, const std::string& text) override
        {
            asked.push_back(title + "|" + text);
            return false;
        }
        std::vector<std::string> asked;
    } platform;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(platform.showError("Rebuild?", false));
    EXPECT_FALSE(platform.showError("Just so you know.", true));
    EXPECT_EQ(std::string::npos, ::testing::internal::GetCapturedStderr().find("Press (O)K"));
    // Just one entry: the okOnly message is not a question and is not passed to
    // askOnDisplayImpl().
    EXPECT_EQ(platform.asked, std::vector<std::string>{"There is something we have to tell you...|Rebuild?"});
}

TEST(Platform, AQuestionNobodyCanAnswerIsLoggedWithItsAnswer)
{
    ScriptedPlatform platform(nullopt);
    // Created before the call, so that it is in place when the line is logged.
    quarn::test::LogCapture log;
    ::testing::internal::CaptureStderr();
    // The result alone looks like a user's OK; the log line checked below tells the two apart.
    EXPECT_TRUE(platform.showError("Failed to load player profile.", false));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.contains("No display or terminal to ask; answering OK to: Failed to load player profile."));
}

TEST(Platform, MessageBoxesGoToStandardError)
{
    ScriptedPlatform platform(std::nullopt);
    ::testing::internal::CaptureStderr();
    platform.showWarning("Your driver is old.");
    platform.showError("The disk is full.", true);
    std::string written = ::testing::internal::GetCapturedStderr();
    // The title stands on a line of its own above the text, and a warning has a different title
    // from an error.
    EXPECT_NE(std::string::npos, written.find("This might be a problem...\nYour driver is old.\n"));
    EXPECT_NE(std::string::npos,
              written.find("There is something we have to tell you...\nThe disk is full.\n"));
    EXPECT_EQ(std::string::npos, written.find("Press (O)K")); // nobody to ask
}

TEST(Platform, AssertionAnswerKeys)
{
    const struct
    {
        // Keys work in either case, and other characters, blanks and line breaks are passed over:
        // "xyz\n b" gives ABORT. Input that ends without a key, such as "" or "q\nz", gives
        // IGNORE, so the program goes on.
        const char* input;
        int expected;
    } cases[] = {
        {"i", Platform::ASSERTION_IGNORE},         {"I", Platform::ASSERTION_IGNORE},
        {"f", Platform::ASSERTION_IGNORE_FOREVER}, {"F", Platform::ASSERTION_IGNORE_FOREVER},
        {"a", Platform::ASSERTION_IGNORE_ALL},     {"A", Platform::ASSERTION_IGNORE_ALL},
        {"d", Platform::ASSERTION_DEBUG},          {"D", Platform::ASSERTION_DEBUG},
        {"b", Platform::ASSERTION_ABORT},          {"B", Platform::ASSERTION_ABORT},
        {"xyz\n b", Platform::ASSERTION_ABORT},    {"", Platform::ASSERTION_IGNORE},
        {"q\nz", Platform::ASSERTION_IGNORE},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        EXPECT_EQ(c.expected, Platform::readAssertionAnswer(in)) << '"' << c.input << '"';
    }
}

} // namespace
