#pragma once

#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>

namespace quarn::posix {

// The fault's name in the engine's crash vocabulary for a signal and its
// si_code; "Unknown exception code" for anything else.
const char* exceptionCodeName(int signal, int code);

// Catches fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) on an
// alternate stack, writes a crash report of our own next to the user's data,
// reports the fault and the stack on standard error and ends the process with
// exit code 1. Everything the handler does at crash time is async-signal-safe:
// fixed buffers and system calls, no allocation.
class CrashHandler
{
public:
    static constexpr std::size_t PATH_SIZE = PATH_MAX;

    // Creates the process's handler on the first call and keeps it until the
    // process ends; later calls return the same handler.
    static CrashHandler& install(bool ask);

    explicit CrashHandler(bool ask);
    CrashHandler(const CrashHandler&) = delete;
    CrashHandler& operator=(const CrashHandler&) = delete;
    // Puts the previous signal actions back.
    ~CrashHandler();

    // Where reports go; empty for the executable's directory.
    void setDumpDirectory(const char* path);
    const char* getDumpDirectory() const { return m_dumpDirectory; }
    void setDumpType(std::uint32_t flags) { m_dumpType = flags; }
    std::uint32_t getDumpType() const { return m_dumpType; }
    // The program's log file, which gets the crash's reason and stack too;
    // empty for none.
    void setLogFile(const char* path);
    const char* getLogFile() const { return m_logFile; }

    // Formats "<directory><executable>.<seconds>.dmp" into out; false when it
    // does not fit.
    bool makeDumpFileName(char* out, std::size_t size, std::uint32_t seconds);

    static const char* const MESSAGE;

private:
    static void handleSignal(int signal, siginfo_t* info, void* context);
    void reportCrash(int signal, const siginfo_t* info, void* faultAddress);
    void writeReason(int fd, int signal, const siginfo_t* info, void* const* frames, int frameCount);
    bool writeMiniDump(int signal, const siginfo_t* info, void* const* frames, int frameCount);
    bool askToWrite();
    void readExecutablePath();

    char m_dumpPath[PATH_SIZE] = {};
    char m_executableDirectory[PATH_SIZE] = {};
    char m_executableName[PATH_SIZE] = {};
    char m_dumpDirectory[PATH_SIZE] = {};
    char m_logFile[PATH_SIZE] = {};
    bool m_ask;
    const char* m_message;
    int m_output;
    std::uint32_t m_dumpType = 0;
    struct sigaction m_previous[5] = {};
};

} // namespace quarn::posix
