/*
 * Each crash is provoked in a forked child, so the test process survives and can judge the exit
 * status, the captured output and the files left behind. One runner gives the child a pipe for
 * standard error and no terminal, the other a pseudo-terminal on which a question can be answered.
 * The fixture supplies a fresh report directory per test, and g_logFile reaches the child through
 * the memory that fork copies. The last two tests call the file naming and the code names
 * directly, without a crash.
 */
#include "quarn/core/system/posix/crashhandler.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quarn::posix::CrashHandler;

void* g_faultAddress = nullptr;

void accessViolation()
{
    // The page is mapped but refuses every access, so the write below raises SIGSEGV at a non-null
    // address that the process's memory map lists as ---p.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    g_faultAddress = page;
    *static_cast<volatile int*>(page) = 1;
}

void integerDivisionByZero()
{
#if defined(__x86_64__)
    // The division is done by the processor, not by code the sanitizer checks.
    int dividend = 1, divisor = 0;
    // cltd extends the sign of eax into edx, and idivl then divides that pair by the zero
    // register. The processor faults and Linux delivers SIGFPE. edx is declared as overwritten,
    // and volatile keeps the division although its result goes unused.
    asm volatile("cltd\n\tidivl %1" : "+a"(dividend) : "r"(divisor) : "edx");
#else
    std::raise(SIGFPE);
#endif
}

void illegalInstruction()
{
    // On x86 this executes an instruction defined to be invalid, which arrives as SIGILL.
    __builtin_trap();
}

void abortProcess()
{
    std::abort();
}

struct ChildResult
{
    int status = 0;
    std::string output;
};

// Collects everything until the writing side is gone, so it blocks for as long as a process still
// holds that side open.
std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read loses no data, so the read is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and errors both end the text quietly, because a terminal master reports a
        // departed child as an error and not as end of file.
        if (got <= 0)
            break;
        text.append(buffer, std::size_t(got));
    }
    return text;
}

// The log file the child's handler is given, when a test sets one.
std::string g_logFile;

// Runs only in the child and never returns: either the handler ends the process or the last line
// does. A return would let the child carry on with the parent's tests.
void crashInChild(bool ask, const fs::path& directory, void (*crash)())
{
    CrashHandler& handler = CrashHandler::install(ask);
    handler.setDumpDirectory(directory.c_str());
    handler.setLogFile(g_logFile.c_str());
    crash();
    // _exit skips the exit handlers and buffered output inherited from the parent. Status 99
    // cannot be mistaken for the 1 that the tests expect from the handler.
    _exit(99); // the crash did not happen
}

// Runs crash in a child with standard error on a pipe and no terminal.
ChildResult runCrashingChild(const fs::path& directory, void (*crash)())
{
    int pipeFds[2];
    EXPECT_EQ(0, pipe(pipeFds));
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], STDERR_FILENO);
        const int null = open("/dev/null", O_RDONLY);
        // Standard input is replaced as well, otherwise the child would share the terminal from
        // which the tests were started.
        dup2(null, STDIN_FILENO);
        crashInChild(false, directory, crash);
    }
    // The parent's copy of the write end has to go before reading. While it is open, read never
    // reports end of file and readAll would wait forever.
    close(pipeFds[1]);
    ChildResult result;
    // Reading comes before waitpid: a child with more output than the pipe holds would block in
    // write while the parent waited for its exit.
    result.output = readAll(pipeFds[0]);
    close(pipeFds[0]);
    waitpid(child, &result.status, 0);
    return result;
}

// Runs crash in a child on a terminal that answers the question with answer.
ChildResult runAskingChild(const fs::path& directory, void (*crash)(), const char* answer)
{
    int master = -1;
    // The child gets the terminal as standard input, output and error, so the collected output
    // mixes all it prints with the echo of the typed answer.
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0)
        crashInChild(true, directory, crash);
    EXPECT_GT(child, 0);
    // Typed ahead: the terminal keeps the line until the handler reads it.
    EXPECT_EQ(ssize_t(std::strlen(answer)), write(master, answer, std::strlen(answer)));
    ChildResult result;
    result.output = readAll(master); // ends with EIO once the child is gone
    close(master);
    waitpid(child, &result.status, 0);
    return result;
}

// Lists every entry, whatever its name, in no particular order. The directory must exist, or the
// iterator throws.
std::vector<fs::path> reports(const fs::path& directory)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory))
        found.push_back(entry.path());
    return found;
}

// <executable>.<seconds>.dmp
bool isDumpName(const std::string& name)
{
    const std::string prefix = "quarn_core_tests.", suffix = ".dmp";
    // The length test demands at least one character between prefix and suffix:
    // "quarn_core_tests..dmp" has 21 characters, exactly 17 + 4, and is refused. It also keeps the
    // subtraction in the suffix comparison from wrapping around.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string seconds = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return seconds.find_first_not_of("0123456789") == std::string::npos;
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct CrashHandlerTest : testing::Test
{
    void SetUp() override
    {
        // Process id and test name keep parallel runs apart. Leftovers of an earlier run with the
        // same id are removed first, since the tests count the files.
        directory =
            fs::path(testing::TempDir()) / ("crash_" + std::to_string(getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    fs::path directory;
};

TEST_F(CrashHandlerTest, CrashingChildExitsWithOneAndLeavesAReport)
{
    struct Case
    {
        void (*crash)();
        int signal;
        const char* name;
    } cases[] = {
        {&accessViolation, SIGSEGV, "EXCEPTION_ACCESS_VIOLATION"},
#if defined(__x86_64__)
        {&integerDivisionByZero, SIGFPE, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
#endif
        {&illegalInstruction, SIGILL, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {&abortProcess, SIGABRT, "Unknown exception code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult result = runCrashingChild(directory, c.crash);
        // The child must end by exiting. Had the signal itself killed it, WIFEXITED would be false
        // and the exit code meaningless.
        ASSERT_TRUE(WIFEXITED(result.status)) << result.output;
        EXPECT_EQ(1, WEXITSTATUS(result.status)) << result.output;
        // Position 0 means that nothing was printed ahead of this line.
        EXPECT_EQ(0u, result.output.find("Process crashed, writing mini-dump!\n")) << result.output;
        const std::string heading = std::string(c.name) + " - Stack trace:\n";
        const auto stack = result.output.find(heading);
        ASSERT_NE(std::string::npos, stack) << result.output;
        EXPECT_NE(std::string::npos, result.output.find("quarn_core_tests", stack));
        // The trace starts at the crash, not inside the handler.
        EXPECT_EQ(std::string::npos, result.output.find("CrashHandler", stack)) << result.output;

        const auto files = reports(directory);
        ASSERT_EQ(1u, files.size());
        EXPECT_TRUE(isDumpName(files[0].filename().string())) << files[0];
        const std::string report = fileText(files[0]);
        // For the access violation, where SIGSEGV is 11 on Linux, this looks for "Signal: 11
        // EXCEPTION_ACCESS_VIOLATION".
        EXPECT_NE(std::string::npos, report.find("Signal: " + std::to_string(c.signal) + " " + c.name));
        EXPECT_NE(std::string::npos, report.find("\nStack:\n"));
        EXPECT_NE(std::string::npos, report.find("\nMemory map:\n"));
        EXPECT_NE(std::string::npos, report.find("[stack]"));
        // All cases share one directory, so the report has to go before the next case expects
        // exactly one file.
        fs::remove(files[0]);
    }
}

TEST_F(CrashHandlerTest, ReportNamesTheFaultingAddress)
{
    // The child's mapping is not known here; the address is written in the
    // report and must lie in a mapping that the report lists without access.
    runCrashingChild(directory, &accessViolation);
    const auto files = reports(directory);
    ASSERT_EQ(1u, files.size());
    const std::string report = fileText(files[0]);
    const auto at = report.find("Address: 0x");
    ASSERT_NE(std::string::npos, at);
    const auto begin = at + std::strlen("Address: 0x");
    // Takes the hexadecimal digits after the prefix: "Address: 0x7f12a000" gives "7f12a000". If
    // the digits run to the end of the report, the oversized length is cut by substr.
    const std::string address =
        report.substr(begin, report.find_first_not_of("0123456789abcdef", begin) - begin);
    ASSERT_FALSE(address.empty());
    // The fault hits the first byte of the page, so its address followed by a dash is expected as
    // the start of a mapping's range.
    EXPECT_NE(std::string::npos, report.find(address + "-")) << report.substr(0, 400);
    EXPECT_NE(std::string::npos, report.find("---p"));
}

TEST_F(CrashHandlerTest, AnswerNoOnATerminalWritesOnlyTheStackTrace)
{
    const ChildResult result = runAskingChild(directory, &accessViolation, "n\n");
    ASSERT_TRUE(WIFEXITED(result.status)) << result.output;
    EXPECT_EQ(1, WEXITSTATUS(result.status));
    EXPECT_NE(std::string::npos, result.output.find("Do you want to save a crash dump?"));
    EXPECT_NE(std::string::npos, result.output.find("EXCEPTION_ACCESS_VIOLATION - Stack trace:"));
    EXPECT_TRUE(reports(directory).empty());

    // The first child left no file, so the single report counted below comes from the answer "y".
    const ChildResult yes = runAskingChild(directory, &accessViolation, "y\n");
    EXPECT_EQ(1, WEXITSTATUS(yes.status));
    EXPECT_EQ(1u, reports(directory).size());
}

TEST_F(CrashHandlerTest, TheLogFileGetsTheReasonAfterWhatItHeld)
{
    const fs::path log = directory / "logfile.txt";
    // The temporary stream closes at the end of the statement, so the line is on disk before the
    // child starts.
    std::ofstream(log) << "[level] Init: stage 'retro01'\n";
    g_logFile = log.string();
    const ChildResult result = runCrashingChild(directory, &accessViolation);
    // The path is global, so it is cleared before a later test's child could inherit it.
    g_logFile.clear();
    EXPECT_EQ(1, WEXITSTATUS(result.status)) << result.output;
    const std::string text = fileText(log);
    // Position 0 for the old line followed directly by the new ones shows that the handler appends
    // and does not truncate.
    EXPECT_EQ(0u, text.find("[level] Init: stage 'retro01'\n"
                            "Process crashed, writing mini-dump!\n"
                            "EXCEPTION_ACCESS_VIOLATION - Stack trace:\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("quarn_core_tests")) << "no stack in the log";
}

TEST_F(CrashHandlerTest, UnwritableDirectoryStillGivesTheStackTrace)
{
    const ChildResult result = runCrashingChild(directory / "missing", &illegalInstruction);
    EXPECT_EQ(1, WEXITSTATUS(result.status));
    EXPECT_NE(std::string::npos, result.output.find("EXCEPTION_ILLEGAL_INSTRUCTION - Stack trace:"));
    // Without asking, failures are not reported.
    EXPECT_EQ(std::string::npos, result.output.find("Failed to"));
}

TEST(CrashHandler, DumpFileNames)
{
    CrashHandler handler(false);
    // The link names the running executable, whose own directory is expected as the default place
    // for dumps.
    const std::string executable = fs::read_symlink("/proc/self/exe").string();
    const std::string name = fs::path(executable).filename().string();
    const std::string directory = fs::path(executable).parent_path().string() + "/";
    char path[CrashHandler::PATH_SIZE];

    ASSERT_TRUE(handler.makeDumpFileName(path, sizeof path, 1234567890u));
    EXPECT_EQ(directory + name + ".1234567890.dmp", path);

    handler.setDumpDirectory("/tmp/dumps");
    // A missing final slash is added, an existing one is kept, and an empty path stays empty and
    // does not turn into the root directory.
    EXPECT_STREQ("/tmp/dumps/", handler.getDumpDirectory());
    ASSERT_TRUE(handler.makeDumpFileName(path, sizeof path, 0));
    EXPECT_EQ("/tmp/dumps/" + name + ".0.dmp", path);

    handler.setDumpDirectory("/var/crash/");
    EXPECT_STREQ("/var/crash/", handler.getDumpDirectory());
    handler.setDumpDirectory("");
    EXPECT_STREQ("", handler.getDumpDirectory());

    // ".1.dmp" and its terminator already take seven of the eight bytes, so the name cannot fit
    // and the call must report failure.
    char tiny[8];
    EXPECT_FALSE(handler.makeDumpFileName(tiny, sizeof tiny, 1));
}

TEST(CrashHandler, ExceptionCodeNames)
{
    // Signal and code are looked up together: SIGFPE is a division by zero with FPE_INTDIV but
    // unknown with SI_USER, where a process sent it and no arithmetic failed.
    struct Case
    {
        int signal;
        int code;
        const char* name;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, "EXCEPTION_ACCESS_VIOLATION"},
        {SIGSEGV, SEGV_ACCERR, "EXCEPTION_ACCESS_VIOLATION"},
        {SIGBUS, BUS_ADRALN, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {SIGBUS, BUS_ADRERR, "EXCEPTION_IN_PAGE_ERROR"},
        {SIGILL, ILL_ILLOPN, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {SIGILL, ILL_PRVOPC, "EXCEPTION_PRIV_INSTRUCTION"},
        {SIGFPE, FPE_INTDIV, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_INTOVF, "EXCEPTION_INT_OVERFLOW"},
        {SIGFPE, FPE_FLTDIV, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_FLTINV, "EXCEPTION_FLT_INVALID_OPERATION"},
        {SIGFPE, FPE_FLTSUB, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
        {SIGTRAP, TRAP_BRKPT, "EXCEPTION_BREAKPOINT"},
        {SIGTRAP, TRAP_TRACE, "EXCEPTION_SINGLE_STEP"},
        {SIGFPE, SI_USER, "Unknown exception code"},
        {SIGABRT, SI_TKILL, "Unknown exception code"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, quarn::posix::exceptionCodeName(c.signal, c.code)) << c.signal << "/" << c.code;
}

} // namespace
