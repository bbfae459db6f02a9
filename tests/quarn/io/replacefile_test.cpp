/*
 * Checks replaceFile by the files it leaves in a scratch folder. One helper reads a file back as
 * raw bytes, the other turns a write failure into its message, so a test can compare both content
 * and error text. The tests look at the target and at replacementPath(path), where the temporary
 * file goes, during a write, after a good one and after failed ones.
 */
#include "quarn/io/replacefile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "quarn/core/io/ioexception.h"
#include "tests/support/scratchdirectory.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Catches FileNotWritableException alone: another exception leaves the helper and fails the test.
// A write that succeeds returns a text that matches none of the expected messages.
std::string failureOf(const std::string& path, const std::string& content)
{
    try {
        quarn::io::replaceFile(path, [&](std::ostream& out) { out << content; });
    } catch (const quarn::io::FileNotWritableException& e) {
        return e.getMessage();
    }
    return "no failure";
}

class ReplaceFileTest : public testing::Test
{
protected:
    fs::path dir = quarn::test::freshScratchDirectory("replacefile");
    std::string path = (dir / "default.save").string();
};

TEST_F(ReplaceFileTest, NothingIsAtTheTargetUntilTheWholeFileIsRenamedOntoIt)
{
    // Starts as true so that a writer that is never called fails the test too.
    bool seenWhileWriting = true;
    quarn::io::replaceFile(path, [&](std::ostream& out) {
        seenWhileWriting = fs::exists(path) || fs::exists(quarn::io::replacementPath(path));
        out << "first";
    });
    EXPECT_FALSE(seenWhileWriting);
    EXPECT_EQ(readFile(path), "first");
    quarn::io::replaceFile(path, [](std::ostream& out) { out << "second, longer"; });
    EXPECT_EQ(readFile(path), "second, longer");
    EXPECT_FALSE(fs::exists(quarn::io::replacementPath(path)));
}

TEST_F(ReplaceFileTest, AWriterThatThrowsLeavesNoFile)
{
    EXPECT_THROW(quarn::io::replaceFile(path, [](std::ostream&) { throw std::runtime_error("broken"); }),
                 std::runtime_error);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ReplaceFileTest, AFailureNamesTheTargetAndTheSystemsReasonAndKeepsTheOldFile)
{
    // The unnamed stream closes at the end of this statement, so "old" is on disk before the
    // replacement is tried.
    std::ofstream(path) << "old";
    // A folder where the temporary file goes: it cannot be made.
    fs::create_directory(quarn::io::replacementPath(path));
    EXPECT_EQ(failureOf(path, "new"), "File not writable: Is a directory (in '" + path + "')");
    EXPECT_EQ(readFile(path), "old");
    fs::remove(quarn::io::replacementPath(path));

    EXPECT_EQ(failureOf((dir / "missing" / "options.txt").string(), "new"),
              "File not writable: No such file or directory (in '" + (dir / "missing" / "options.txt").string() +
                  "')");

    // A disk that takes no more bytes; the file-size limit makes one.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowering just the soft limit lets the saved one be set again afterwards. The text below has
    // 20 bytes, so it cannot fit into 4.
    small.rlim_cur = 4;
    // By default SIGXFSZ ends the process; when it is ignored, the write fails with an error that
    // can be reported.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string failure = failureOf(path, "more than four bytes");
    // The limit holds for the whole process, so it is lifted before the checks, which may write
    // output themselves.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(failure, "File not writable: File too large (in '" + path + "')");
    EXPECT_EQ(readFile(path), "old");
    EXPECT_FALSE(fs::exists(quarn::io::replacementPath(path)));
}

} // namespace
