/*
 * Answers the engine's questions about its surroundings from the environment, /proc and system
 * calls, and carries messages to the user. Path lookups report failure with an empty string, while
 * loading a library or changing directory throws. Messages go to standard error and the log first;
 * a question then tries a display window, next the terminal, and finally settles for OK. The
 * process-wide display switch starts off and governs windows and canAsk alike, so it has to be
 * turned on before a question may open one.
 */
#include "quarn/core/system/posix/posixplatform.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "quarn/core/logger.h"
#include "quarn/core/system/posix/machineinfo.h"
#include "quarn/core/system/posix/posixlibrary.h"
#include "quarn/core/system/posix/systemexception.h"
#include "quarn/core/system/posix/x11messagebox.h"

namespace quarn::posix {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool isSet(const char* name)
{
    return std::getenv(name) != nullptr;
}

std::string joinPath(const std::string& base, const std::string& relative)
{
    return base + "/" + relative;
}

} // namespace

PosixPlatform::PosixPlatform()
{
    clock_gettime(CLOCK_MONOTONIC, &m_start);
}

PosixPlatform::~PosixPlatform() = default;

double PosixPlatform::time()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond part may be negative and still add up: from 10.9 s to 12.1 s is 2 - 0.8 =
    // 1.2. Subtracting before converting to double keeps the precision on long uptimes.
    return static_cast<double>(now.tv_sec - m_start.tv_sec) +
           static_cast<double>(now.tv_nsec - m_start.tv_nsec) * 1e-9;
}

quarn::system::Library* PosixPlatform::loadLibrary(const std::string& name)
{
    QUARN_LOG(LOG_TRACE) << "PosixPlatform::loadLibrary: " << name << std::endl;
    // The raw pointer leaves here only after open succeeds; on a throw nobody else holds it, so it
    // is deleted before the exception passes on.
    auto* library = new PosixLibrary;
    try {
        library->open(name);
    } catch (...) {
        delete library;
        throw;
    }
    return library;
}

std::string PosixPlatform::getLibraryExtension(const std::string& name) const
{
    // The result is the whole file name, not just the suffix, and gets no lib prefix: renderer
    // becomes renderer.so.
    return name + ".so";
}

std::string PosixPlatform::getExecutablePath() const
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string PosixPlatform::getUserDirectory(int kind, int) const
{
    std::string home;
    if (isSet("HOME"))
        home = environment("HOME");
    else if (isSet("USERPROFILE"))
        home = environment("USERPROFILE");
    else
        return {};
    switch (kind) {
    case USER_DIRECTORY_HOME:
        return home;
    case USER_DIRECTORY_DESKTOP:
        return joinPath(home, "Desktop");
    default:
        return {};
    }
}

std::string PosixPlatform::getApplicationDataPath(const std::string& relativePath) const
{
    // APPDATA is a Windows variable; on Linux user data belongs under the XDG
    // data directory, never in the working directory.
    if (isSet("APPDATA"))
        return joinPath(environment("APPDATA"), relativePath);
    // An empty XDG_DATA_HOME counts as unset. With only HOME=/home/user set, Game becomes
    // /home/user/.local/share/Game; the directory is not created here.
    std::string dataHome = environment("XDG_DATA_HOME");
    if (!dataHome.empty())
        return joinPath(dataHome, relativePath);
    std::string home = environment("HOME");
    if (!home.empty())
        return joinPath(home + "/.local/share", relativePath);
    return {};
}

std::string PosixPlatform::getCurrentDirectory() const
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

void PosixPlatform::changeDirectory(const std::string& path)
{
    if (chdir(path.c_str()) != 0)
        QUARN_THROW(SystemException, "Couldn't change directory");
}

void PosixPlatform::showWarning(const std::string& text)
{
    std::cerr << "This might be a problem...\n" << text << std::endl;
    QUARN_LOG(LOG_DEBUG) << "Warning shown: " << text << std::endl;
}

namespace {

// A function-local static is ready on first use, even during another file's static initialisation,
// and being atomic it can be read while another thread sets it.
std::atomic<bool>& questionsOnDisplay()
{
    static std::atomic<bool> enabled{false};
    return enabled;
}

} // namespace

void PosixPlatform::setQuestionsOnDisplay(bool enabled)
{
    questionsOnDisplay() = enabled;
}

bool PosixPlatform::canAsk()
{
    const char* display = std::getenv("DISPLAY");
    // Checks only that DISPLAY is non-empty; no connection is tried, so a later question can still
    // fall through to the terminal.
    return (questionsOnDisplay() && display && *display) || isatty(STDIN_FILENO);
}

std::optional<bool> PosixPlatform::askOnDisplayImpl(const std::string& title, const std::string& text)
{
    // An empty optional means not asked, which showError tells apart from Cancel and answers by
    // trying the terminal.
    if (!questionsOnDisplay())
        return std::nullopt;
    return X11MessageBox(title, text, X11MessageBox::BUTTONS_OK_CANCEL).ask();
}

void PosixPlatform::tellOnDisplayImpl(const std::string& title, const std::string& text)
{
    // ask blocks until the window is dismissed; with a single button its answer carries nothing
    // and is dropped.
    if (questionsOnDisplay())
        X11MessageBox(title, text, X11MessageBox::BUTTONS_OK).ask();
}

void PosixPlatform::showNotice(const std::string& text)
{
    std::cerr << ERROR_TITLE << "\n" << text << std::endl;
    QUARN_LOG(LOG_DEBUG) << "Notice shown: " << text << std::endl;
    tellOnDisplayImpl(ERROR_TITLE, text);
}

bool PosixPlatform::showError(const std::string& text, bool okOnly)
{
    std::cerr << ERROR_TITLE << "\n" << text << std::endl;
    QUARN_LOG(LOG_DEBUG) << "Error shown: " << text << std::endl;
    // With okOnly there is nothing to answer: the text is printed and logged, no window opens, and
    // false does not mean Cancel.
    if (okOnly)
        return false;
    if (const std::optional<bool> answer = askOnDisplayImpl(ERROR_TITLE, text)) {
        QUARN_LOG(LOG_INFO) << "Answered " << (*answer ? "OK" : "Cancel") << " on the display" << std::endl;
        return *answer;
    }
    std::istream* in = promptInputImpl();
    if (!in) {
        // Every question asked this way offers OK as the answer that keeps
        // the player's data and lets the game go on.
        QUARN_LOG(LOG_WARNING) << "No display or terminal to ask; answering OK to: " << text << std::endl;
        return true;
    }
    std::cerr << "Press (O)K / (C)ancel: " << std::flush;
    char c = 0;
    // Other characters, including a newline left from earlier typing, are skipped; end of input
    // counts as Cancel.
    while (in->get(c)) {
        if (c == 'O' || c == 'o')
            return true;
        if (c == 'C' || c == 'c')
            return false;
    }
    return false;
}

const quarn::system::Platform::SystemInfo& PosixPlatform::getSystemInfo()
{
    // Read once and kept, so the returned reference stays valid as long as the platform object.
    if (!m_systemInfo) {
        auto info = std::make_unique<SystemInfo>();
        info->processorName = readProcessorBrand();
        info->description = info->processorName;
        info->processorMHz = readProcessorMHz();
        m_systemInfo = std::move(info);
    }
    return *m_systemInfo;
}

quarn::system::Platform::OSInfo PosixPlatform::getOperatingSystemName()
{
    OSInfo info;
    info.name = "Linux";
    info.version = "Linux";
    utsname names{};
    if (uname(&names) == 0) {
        info.version += std::string(" ") + names.release;
        std::string machine = names.machine;
        if (machine == "x86_64") {
            info.architecture = "x64";
            info.is64Bit = true;
        } else if (machine == "ia64") {
            info.architecture = "IA64";
            info.is64Bit = true;
        } else if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0) {
            // Matches i386, i486, i586 and i686; other machine names leave the architecture fields
            // at their defaults.
            info.architecture = "x86";
        }
    }
    MemoryFigures memory = readMemoryFigures();
    info.availablePhysicalMemory = memory.available;
    info.totalPhysicalMemory = memory.total;
    return info;
}

bool isDebuggerAttached()
{
    std::ifstream in("/proc/self/status");
    std::ostringstream text;
    text << in.rdbuf();
    return parseTracerPid(text.str()) != 0;
}

int getUserLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = environment(name);
        // The first non-empty variable decides, even when its language has no index: LC_ALL=C
        // beats LANG=fr_FR and gives 0.
        if (!value.empty())
            return languageIndex(value);
    }
    return 0;
}

} // namespace quarn::posix
