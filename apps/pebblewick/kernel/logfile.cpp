#include "apps/pebblewick/kernel/logfile.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/instancelock.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "quarn/core/logger.h"
#include "quarn/core/rotatelogfile.h"
#include "quarn/core/system/platform.h"
#include "quarn/io/filepath.h"

#ifndef PEBBLEWICK_BUILD_CONFIGURATION
#define PEBBLEWICK_BUILD_CONFIGURATION "unknown"
#endif

namespace quarn::pebblewick::kernel {

namespace {

constexpr const char* LOG_FILE = "logfile.txt";
constexpr const char* OLD_LOG_FILE = "logfile.old";

std::unique_ptr<std::ostringstream>& memoryLog()
{
    static std::unique_ptr<std::ostringstream> log;
    return log;
}

std::ofstream& logFileStream()
{
    static std::ofstream stream;
    return stream;
}

// The log file the logger writes into, absolute; empty while there is none.
std::string& logFileInUse()
{
    static std::string path;
    return path;
}

// Where openLogFile last opened the log.
std::string& logFileOpened()
{
    static std::string path;
    return path;
}

InstanceLock& userFilesLock()
{
    static InstanceLock lock;
    return lock;
}

// The 24 characters of asctime, without its line feed.
std::string timestampText(const std::tm& time)
{
    char text[32] = {};
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &time);
    return text;
}

std::string buildTimestamp()
{
    // __DATE__ pads a one-digit day with a blank: "Dec  7 2026".
    static const char MONTHS[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char month[4] = {};
    std::tm time{};
    std::sscanf(__DATE__, "%3s %d %d", month, &time.tm_mday, &time.tm_year);
    std::sscanf(__TIME__, "%d:%d:%d", &time.tm_hour, &time.tm_min, &time.tm_sec);
    const char* found = std::strstr(MONTHS, month);
    time.tm_mon = found ? static_cast<int>(found - MONTHS) / 3 : 0;
    time.tm_year -= 1900;
    time.tm_isdst = -1;
    std::mktime(&time); // fills in the weekday
    return timestampText(time);
}

std::string compilerText()
{
#if defined(__clang__)
    return "Clang " + std::to_string(__clang_major__);
#elif defined(__GNUC__)
    return "GCC " + std::to_string(__GNUC__);
#else
    return "unknown";
#endif
}

void writeHeader()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    QUARN_LOG(LOG_INFO) << "Log timestamp: " << timestampText(local) << "\n" << std::endl;
    QUARN_LOG(LOG_INFO) << "Build timestamp: " << buildTimestamp() << std::endl;
    QUARN_LOG(LOG_INFO) << "Build #" << BUILD_NUMBER << std::endl;
    QUARN_LOG(LOG_INFO) << "Build URL: none (local build)" << std::endl;
    QUARN_LOG(LOG_INFO) << "Build configuration: " << PEBBLEWICK_BUILD_CONFIGURATION << std::endl;
    QUARN_LOG(LOG_INFO) << "Compiler: " << compilerText() << std::endl;
    system::Platform& platform = system::Platform::instance();
    system::Platform::OSInfo os = platform.getOperatingSystemName();
    QUARN_LOG(LOG_INFO) << "OS: " << os.version << " " << os.architecture << std::endl;
    if (os.availablePhysicalMemory != 0 && os.totalPhysicalMemory != 0)
        QUARN_LOG(LOG_INFO) << "Memory: " << (os.availablePhysicalMemory >> 20) << "MB free, "
                            << (os.totalPhysicalMemory >> 20) << "MB total" << std::endl;
    QUARN_LOG(LOG_INFO) << "CPU: " << platform.getSystemInfo().processorName << std::endl;
}

void openReplacing(std::ofstream& stream, const std::string& path)
{
    if (stream.is_open())
        stream.close();
    stream.clear();
    stream.open(path, std::ios::out | std::ios::trunc);
}

} // namespace

void logToMemory(core::Logger& logger)
{
    std::unique_ptr<std::ostringstream>& log = memoryLog();
    if (log)
        return;
    log = std::make_unique<std::ostringstream>();
    logger.addStream(*log);
}

const std::string& openLogFilePath() { return logFileInUse(); }

std::string memoryLogText()
{
    return memoryLog() ? memoryLog()->str() : std::string();
}

std::string logFilePath(const std::string& application)
{
    std::string path = isRetail ? std::string() : filesystem::findUserDataFileAndSetPath(LOG_FILE, application);
    if (path.empty())
        path = filesystem::createUserDataFileAndSetPath(LOG_FILE, application);
    return path;
}

namespace {

// The user's files are claimed by the folder of their log.
bool lockFolderOf(const std::string& logPath)
{
    const std::string folder =
        io::FilePath::getParent(io::FilePath::makeAbsolute(io::FilePath::normalize(logPath)));
    return userFilesLock().acquire(io::FilePath::toNative(folder));
}

} // namespace

bool lockUserFiles(const std::string& application)
{
    return lockFolderOf(logFilePath(application));
}

namespace {

void openLogFileAt(const std::string& path, std::ofstream& stream)
{
    logFileOpened() = path;
    // The log of a game that runs already is left alone: moving it aside
    // would leave that game writing into a file that is no longer its log.
    if (!lockFolderOf(path)) {
        QUARN_LOG(LOG_WARNING) << "Another game holds the log file " << path << std::endl;
        stream.setstate(std::ios::failbit);
        return;
    }
    const std::string oldPath =
        io::FilePath::toNative(io::FilePath::join(io::FilePath::getParent(io::FilePath::normalize(path)), OLD_LOG_FILE));
    if (isRetail) {
        // The player's previous run stays readable, one run back only.
        std::error_code error;
        if (std::filesystem::exists(path, error))
            std::filesystem::rename(path, oldPath, error);
        openReplacing(stream, path);
        return;
    }
    core::rotateLogFile(oldPath, stream, path);
}

// Before the settings are read the start knows no folder of the player's
// files but the default one: a start that failed that early keeps its log
// there, never in the folder it was started from. Nothing is written when
// the platform names no data folder at all.
void openEarlyLogFile(std::ofstream& stream)
{
    const std::string folder = filesystem::applicationDataFolder(filesystem::DEFAULT_APPLICATION);
    std::error_code error;
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    if (folder.empty() || error) {
        stream.setstate(std::ios::failbit);
        return;
    }
    openLogFileAt(io::FilePath::toNative(io::FilePath::join(folder, LOG_FILE)), stream);
}

} // namespace

void openLogFile(const std::string& application, std::ofstream& stream)
{
    openLogFileAt(logFilePath(application), stream);
}

void startLogFile(core::Logger& logger, const std::string& application)
{
    std::ofstream& file = logFileStream();
    openLogFile(application, file);
    if (std::unique_ptr<std::ostringstream>& log = memoryLog()) {
        logger.removeSink(log->rdbuf(), core::Logger::ALL_LEVELS);
        file << log->str();
        log.reset();
    }
    logger.addStream(file);
    std::error_code error;
    logFileInUse() = file.is_open() ? std::filesystem::absolute(logFileOpened(), error).string() : "";
    if (isRetail)
        logger.setVerbosity(core::Logger::LOG_INFO);
    writeHeader();
}

void flushMemoryLog(const std::string& application)
{
    try {
        if (!memoryLog())
            return;
        std::ofstream file;
        if (application.empty())
            openEarlyLogFile(file);
        else
            openLogFile(application, file);
        file << memoryLog()->str();
    } catch (...) {
    }
}

void closeLogs(core::Logger& logger)
{
    if (std::unique_ptr<std::ostringstream>& log = memoryLog()) {
        logger.removeSink(log->rdbuf(), core::Logger::ALL_LEVELS);
        log.reset();
    }
    std::ofstream& file = logFileStream();
    if (file.is_open()) {
        logger.removeSink(file.rdbuf(), core::Logger::ALL_LEVELS);
        file.close();
    }
    file.clear();
    logFileInUse().clear();
    userFilesLock().release();
}

} // namespace quarn::pebblewick::kernel
