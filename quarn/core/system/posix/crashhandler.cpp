/*
 * Catches fatal signals and writes a crash report file, plus a stack trace to the output
 * descriptor and, if one is set, to the log. The constructor does the preparation and installs the
 * signal actions; on a crash handleSignal finds the object through g_current and runs reportCrash,
 * which calls writeMiniDump and then writeReason. The signal path works with fixed buffers and
 * plain system calls, because the heap or stdio may be locked or damaged at that moment. After the
 * report the process exits with status 1.
 */
#include "quarn/core/system/posix/crashhandler.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

namespace quarn::posix {

namespace {

// m_previous is indexed in step with this array and needs a slot for each entry. SIGTRAP is not
// among them, so a debugger trap does not end up here.
constexpr int SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int MAX_FRAMES = 64;
constexpr std::size_t ALTERNATE_STACK_SIZE = 64 * 1024;

// A signal handler receives no user pointer, so handleSignal finds its object here. Null means
// that no handler is alive.
std::atomic<CrashHandler*> g_current{nullptr};
// The handler must run even when the crash is a stack overflow.
alignas(16) char g_alternateStack[ALTERNATE_STACK_SIZE];

// Writes to a descriptor with nothing but write(2).
class SafeWriter
{
public:
    explicit SafeWriter(int fd) : m_fd(fd) {}

    SafeWriter& text(const char* text) { return bytes(text, std::strlen(text)); }
    // write may take only part of the data, so the loop moves on by what was taken and repeats
    // after an interrupt. An error or a zero result sets m_failed, which stays set for the rest of
    // the writer's life.
    SafeWriter& bytes(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_failed = true;
                break;
            }
            data += written;
            size -= std::size_t(written);
        }
        return *this;
    }
    // Digits come out lowest first and are then reversed: 305 is collected as 5, 0, 3. The do loop
    // makes zero print as "0", and a 64-bit value has at most 20 digits, so the buffers suffice.
    SafeWriter& decimal(std::uint64_t value)
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        char out[24];
        for (int i = 0; i < n; ++i)
            out[i] = digits[n - 1 - i];
        return bytes(out, std::size_t(n));
    }
    // Walks the sixteen hex digits from the top and skips leading zeros; the last digit is written
    // in any case, so zero prints as "0". With the prefix the longest result is 18 characters.
    SafeWriter& hex(std::uint64_t value, bool prefix)
    {
        char out[20];
        int n = 0;
        if (prefix) {
            out[n++] = '0';
            out[n++] = 'x';
        }
        bool started = false;
        for (int shift = 60; shift >= 0; shift -= 4) {
            const unsigned digit = unsigned(value >> shift) & 0xf;
            if (digit || started || shift == 0) {
                out[n++] = "0123456789abcdef"[digit];
                started = true;
            }
        }
        return bytes(out, std::size_t(n));
    }
    bool failed() const { return m_failed; }

private:
    int m_fd;
    bool m_failed = false;
};

// Appends text to a fixed buffer; false when it does not fit.
bool append(char* out, std::size_t size, std::size_t& length, const char* text)
{
    const std::size_t add = std::strlen(text);
    // The extra 1 is the terminator: with size 8 and length 5, "ab" just fits and "abc" does not.
    // A refused text leaves the buffer as it was.
    if (length + add + 1 > size)
        return false;
    std::memcpy(out + length, text, add);
    length += add;
    out[length] = '\0';
    return true;
}

// Copies until read reports the end rather than asking for a size first, since files under /proc
// report none. A file that cannot be opened adds nothing.
void copyFile(const char* path, SafeWriter& out)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buffer[1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        out.bytes(buffer, std::size_t(got));
    }
    ::close(fd);
}

// The instruction that faulted, from the signal's machine context.
void* faultingInstruction(void* context)
{
    if (!context)
        return nullptr;
    // The program counter has a different name on each architecture. Elsewhere the answer is null,
    // and reportCrash then keeps the whole trace.
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return reinterpret_cast<void*>(machine->gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<void*>(machine->pc);
#else
    (void)machine;
    return nullptr;
#endif
}

// The error number is written in hex without a prefix, so 28 shows as 1c. The text passed as last
// must open the parenthesis that is closed here.
void reportFailure(int fd, const char* first, const char* path, const char* last, int error)
{
    SafeWriter(fd).text(first).text(path).text(last).hex(std::uint32_t(error), false).text(")\n");
}

} // namespace

const char* const CrashHandler::MESSAGE = "Pebblewick crashed unexpectedly. We're very sorry for that!\n"
                                          "You could help us by sending a crash dump and the logfile.txt to "
                                          "support@pebblewick.example.\n"
                                          "Do you want to save a crash dump?";

// Translates a signal and its si_code into the name of the matching Windows exception. The code
// tells apart causes that share a signal, such as integer and floating-point division by zero
// under SIGFPE. Signals without a case, SIGABRT among them, and unlisted codes of SIGFPE and
// SIGTRAP get the text at the end.
const char* exceptionCodeName(int signal, int code)
{
    switch (signal) {
    case SIGSEGV:
        return "EXCEPTION_ACCESS_VIOLATION";
    case SIGBUS:
        return code == BUS_ADRALN ? "EXCEPTION_DATATYPE_MISALIGNMENT" : "EXCEPTION_IN_PAGE_ERROR";
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? "EXCEPTION_PRIV_INSTRUCTION"
                                                        : "EXCEPTION_ILLEGAL_INSTRUCTION";
    case SIGTRAP:
        if (code == TRAP_BRKPT)
            return "EXCEPTION_BREAKPOINT";
        if (code == TRAP_TRACE)
            return "EXCEPTION_SINGLE_STEP";
        break;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            return "EXCEPTION_INT_DIVIDE_BY_ZERO";
        case FPE_INTOVF:
            return "EXCEPTION_INT_OVERFLOW";
        case FPE_FLTDIV:
            return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
        case FPE_FLTOVF:
            return "EXCEPTION_FLT_OVERFLOW";
        case FPE_FLTUND:
            return "EXCEPTION_FLT_UNDERFLOW";
        case FPE_FLTRES:
            return "EXCEPTION_FLT_INEXACT_RESULT";
        case FPE_FLTINV:
            return "EXCEPTION_FLT_INVALID_OPERATION";
        case FPE_FLTSUB:
            return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
        default:
            break;
        }
        break;
    default:
        break;
    }
    return "Unknown exception code";
}

// The static is built by the first call; later calls return the same handler and their ask
// argument has no effect.
CrashHandler& CrashHandler::install(bool ask)
{
    static CrashHandler handler(ask);
    return handler;
}

CrashHandler::CrashHandler(bool ask) : m_ask(ask), m_message(MESSAGE), m_output(STDERR_FILENO)
{
    // backtrace loads its unwinder on first use, which allocates: do it now
    // rather than inside the signal handler.
    void* frames[2];
    backtrace(frames, 2);

    // A stack overflow leaves no room for a handler on the normal stack, so this buffer is
    // registered here and chosen by SA_ONSTACK below.
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    sigaltstack(&stack, nullptr);

    // Set before the signal actions are installed: a crash right after the first sigaction would
    // otherwise find null and go unreported.
    g_current.store(this);
    struct sigaction action
    {
    };
    action.sa_sigaction = &CrashHandler::handleSignal;
    // SA_SIGINFO selects the three-argument handler, which supplies the signal code, the fault
    // address and the machine context.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(SIGNALS); ++i)
        sigaction(SIGNALS[i], &action, &m_previous[i]);
}

CrashHandler::~CrashHandler()
{
    // The earlier actions come back before the pointer is cleared. The exchange below clears
    // g_current only if it still points to this object.
    for (std::size_t i = 0; i < std::size(SIGNALS); ++i)
        sigaction(SIGNALS[i], &m_previous[i], nullptr);
    CrashHandler* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

// Stores the path with a closing slash, so "/tmp" becomes "/tmp/" and a file name can be appended
// directly. The length is capped to leave room for that slash and the terminator. Null or an empty
// path clears the setting, and dumps then go beside the executable.
void CrashHandler::setDumpDirectory(const char* path)
{
    m_dumpDirectory[0] = '\0';
    if (!path || !*path)
        return;
    std::size_t length = std::strlen(path);
    if (length > PATH_SIZE - 2)
        length = PATH_SIZE - 2;
    std::memcpy(m_dumpDirectory, path, length);
    if (m_dumpDirectory[length - 1] != '/')
        m_dumpDirectory[length++] = '/';
    m_dumpDirectory[length] = '\0';
}

void CrashHandler::setLogFile(const char* path)
{
    m_logFile[0] = '\0';
    if (!path)
        return;
    const std::size_t length = std::strlen(path);
    // A cut path would name another file.
    if (length >= PATH_SIZE)
        return;
    std::memcpy(m_logFile, path, length + 1);
}

// Builds directory, executable name, seconds and extension, for example "/tmp/game.1234.dmp". The
// number is formatted by hand to stay clear of stdio. The answer is false when a part does not
// fit; out then ends after the last part that did.
bool CrashHandler::makeDumpFileName(char* out, std::size_t size, std::uint32_t seconds)
{
    if (!m_executableName[0])
        readExecutablePath();
    char digits[16];
    std::size_t n = 0;
    do {
        digits[n++] = char('0' + seconds % 10);
        seconds /= 10;
    } while (seconds);
    char number[16];
    for (std::size_t i = 0; i < n; ++i)
        number[i] = digits[n - 1 - i];
    number[n] = '\0';

    std::size_t length = 0;
    out[0] = '\0';
    const char* directory = m_dumpDirectory[0] ? m_dumpDirectory : m_executableDirectory;
    return append(out, size, length, directory) && append(out, size, length, m_executableName) &&
           append(out, size, length, ".") && append(out, size, length, number) &&
           append(out, size, length, ".dmp");
}

// Reads the link into m_executableDirectory and splits it in place: "/opt/game/run" leaves
// "/opt/game/" there and "run" in m_executableName. If the link cannot be read, the directory is
// empty and a fixed name is used.
void CrashHandler::readExecutablePath()
{
    const ssize_t length = ::readlink("/proc/self/exe", m_executableDirectory, PATH_SIZE - 1);
    if (length <= 0) {
        m_executableDirectory[0] = '\0';
        std::memcpy(m_executableName, "quarn", 6);
        return;
    }
    // readlink adds no terminator; the size passed above keeps one byte free for it.
    m_executableDirectory[length] = '\0';
    char* slash = std::strrchr(m_executableDirectory, '/');
    const char* name = slash ? slash + 1 : m_executableDirectory;
    std::size_t nameLength = std::strlen(name);
    // The name must be copied before slash[1] is zeroed, since that write cuts it off the path it
    // still sits in.
    std::memmove(m_executableName, name, nameLength + 1);
    if (slash)
        slash[1] = '\0';
    else
        m_executableDirectory[0] = '\0';
}

void CrashHandler::handleSignal(int signal, siginfo_t* info, void* context)
{
    CrashHandler* handler = g_current.load();
    if (!handler) {
        // Gone at process end: let the system's default action follow.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // The signal is blocked while its handler runs, so the raised one arrives on return and
        // then meets the default action.
        return;
    }
    // One report per process; another thread that crashes meanwhile waits
    // for the end.
    static std::atomic_flag reporting = ATOMIC_FLAG_INIT;
    // The flag is never cleared: the first crash gets false and goes on, later ones get true and
    // stay in pause until _exit ends the process.
    if (reporting.test_and_set()) {
        for (;;)
            ::pause();
    }
    // _exit follows instead of exit, so no static destructors or atexit functions run on state the
    // crash may have damaged.
    handler->reportCrash(signal, info, faultingInstruction(context));
    ::_exit(1);
}

void CrashHandler::reportCrash(int signal, const siginfo_t* info, void* faultAddress)
{
    SafeWriter out(m_output);
    out.text("Process crashed, writing mini-dump!\n");
    void* captured[MAX_FRAMES];
    int frameCount = backtrace(captured, MAX_FRAMES);
    // The stack starts where the crash happened, not in this handler.
    void** frames = captured;
    // backtrace begins with the handler's own frames. If the faulting address is captured[3] of
    // 12, the trace becomes the nine frames from there on; without a match it is kept whole.
    for (int i = 0; faultAddress && i < frameCount; ++i) {
        if (captured[i] == faultAddress) {
            frames = captured + i;
            frameCount -= i;
            break;
        }
    }
    // The result is not needed here: the reason is still written when the user declines the dump
    // or the file cannot be saved.
    writeMiniDump(signal, info, frames, frameCount);
    writeReason(m_output, signal, info, frames, frameCount);
    // The log is what a player sends in; without the reason in it, a crash
    // there looks like a game that simply stopped.
    if (m_logFile[0]) {
        // Without O_CREAT only an existing log is extended, and O_APPEND puts the reason after
        // what is already in it.
        const int log = ::open(m_logFile, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (log >= 0) {
            SafeWriter(log).text("Process crashed, writing mini-dump!\n");
            writeReason(log, signal, info, frames, frameCount);
            ::close(log);
        }
    }
}

void CrashHandler::writeReason(int fd, int signal, const siginfo_t* info, void* const* frames, int frameCount)
{
    SafeWriter(fd).text(exceptionCodeName(signal, info ? info->si_code : 0)).text(" - Stack trace:\n");
    // Writes the symbols straight to the descriptor, whereas backtrace_symbols would allocate
    // memory for them.
    backtrace_symbols_fd(frames, frameCount, fd);
}

// True means that the dump is to be written, which is also the answer when asking is off or input
// or output is no terminal.
bool CrashHandler::askToWrite()
{
    // Only a person at a terminal can answer.
    if (!m_ask || !::isatty(STDIN_FILENO) || !::isatty(m_output))
        return true;
    // A null or empty message is replaced by a general one, so the question always has a text.
    SafeWriter(m_output)
        .text(m_message && *m_message ? m_message
                                      : "The application crashed because of an unexpected error:\n\n"
                                        "Would you like to create a mini-dump file?")
        .text("\n\n")
        .text(m_dumpPath)
        .text("\n(y/n) ");
    char answer = 0;
    bool first = true;
    // The first character of the line decides and the rest is read up to the line end: "yes"
    // counts as yes, " y" as no. End of input before any character also means no.
    for (;;) {
        char c;
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            break;
        if (first)
            answer = c;
        first = false;
    }
    return answer == 'y' || answer == 'Y';
}

// Answers true only once the finished report stands under its final name. Failures to create or
// save the file are printed only if the handler was set to ask.
bool CrashHandler::writeMiniDump(int signal, const siginfo_t* info, void* const* frames, int frameCount)
{
    readExecutablePath();
    makeDumpFileName(m_dumpPath, PATH_SIZE, std::uint32_t(::time(nullptr)));
    if (!askToWrite())
        return false;

    // Written aside and renamed, so no half report is left behind.
    char temporary[PATH_SIZE];
    std::size_t length = 0;
    temporary[0] = '\0';
    if (!append(temporary, PATH_SIZE, length, m_dumpPath) || !append(temporary, PATH_SIZE, length, ".tmp"))
        return false;
    // Mode 0600 lets only the owner read the report, which contains the process's memory map.
    // O_TRUNC empties a leftover file of the same name.
    const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (m_ask)
            reportFailure(m_output, "Failed to create the mini-dump file '", m_dumpPath, "' (error ", errno);
        return false;
    }
    SafeWriter report(fd);
    // The code passes through a 32-bit unsigned type, so a negative one prints as a large number:
    // -6 becomes 4294967290. Without signal info, code and address are written as zero.
    report.text("Crash report\nExecutable: ")
        .text(m_executableDirectory)
        .text(m_executableName)
        .text("\nSignal: ")
        .decimal(std::uint64_t(signal))
        .text(" ")
        .text(exceptionCodeName(signal, info ? info->si_code : 0))
        .text(" (code ")
        .decimal(std::uint64_t(std::uint32_t(info ? info->si_code : 0)))
        .text(")\nAddress: ")
        .hex(reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr), true)
        .text("\nDump type: ")
        .decimal(m_dumpType)
        .text("\nStack:\n");
    backtrace_symbols_fd(frames, frameCount, fd);
    report.text("Memory map:\n");
    // The map shows where each module was loaded, which is needed to relate the raw stack
    // addresses to the binaries.
    copyFile("/proc/self/maps", report);
    const bool written = !report.failed();
    // Taken before close, which may change errno.
    const int error = written ? 0 : errno;
    ::close(fd);
    // The temporary file sits in the same directory, so rename replaces the target in one step. On
    // failure the error is saved before unlink can overwrite it, and the partial file is removed.
    if (!written || ::rename(temporary, m_dumpPath) != 0) {
        const int renameError = written ? errno : error;
        ::unlink(temporary);
        if (m_ask)
            reportFailure(m_output, "Failed to save the mini-dump file to '", m_dumpPath, "' (error ",
                          renameError);
        return false;
    }
    return true;
}

} // namespace quarn::posix
