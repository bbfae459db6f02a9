#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace quarn::core {
class Assertion;
}

namespace quarn::system {

class Library;

// The engine's door to the operating system: clock, libraries, paths, message
// boxes, once-marks, machine facts, the debugger and the assertion prompt.
// instance() creates the implementation for the system the program runs on.
class Platform
{
public:
    struct SystemInfo
    {
        std::string description;
        std::string processorName;
        int processorMHz = 0;
    };

    struct OSInfo
    {
        std::string name;
        std::string version;
        std::string architecture;
        bool is64Bit = false;
        std::uint64_t availablePhysicalMemory = 0;
        std::uint64_t totalPhysicalMemory = 0;
    };

    enum UserDirectory { USER_DIRECTORY_HOME = 0, USER_DIRECTORY_DESKTOP = 1 };

    enum AssertionAnswer {
        ASSERTION_IGNORE = 0,
        ASSERTION_IGNORE_FOREVER = 1,
        ASSERTION_IGNORE_ALL = 2,
        ASSERTION_DEBUG = 3,
        ASSERTION_ABORT = 4
    };

    static Platform& instance();

    Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform();

    // Seconds since this platform object was made; callable from any thread.
    virtual double time() = 0;
    // The library comes back with no reference held: the caller adopts it.
    virtual Library* loadLibrary(const std::string& name) = 0;
    virtual std::string getLibraryExtension(const std::string& name) const = 0;
    virtual std::string getExecutablePath() const = 0;
    virtual std::string getUserDirectory(int kind, int options = 0) const = 0;
    virtual std::string getApplicationDataPath(const std::string& relativePath) const = 0;
    virtual std::string getCurrentDirectory() const = 0;
    virtual void changeDirectory(const std::string& path) = 0;
    virtual void showWarning(const std::string& text) = 0;
    virtual bool showError(const std::string& text, bool okOnly) = 0;
    virtual bool markOnce(const std::string& key);
    virtual int unmarkOnce(const std::string& key);
    virtual const SystemInfo& getSystemInfo() = 0;
    virtual OSInfo getOperatingSystemName() = 0;
    virtual bool isDebugBuild() const;
    virtual void breakIntoDebugger();
    virtual int showAssertion(const quarn::core::Assertion& assertion);

    // The platform side of a failed assertion that asks the user: honours
    // "ignore forever" per source position and "ignore all" for the process.
    static void handleAssertion(const quarn::core::Assertion& assertion, Platform& platform);

    // Reads answer keys (I, F, A, D, B in either case) until one arrives;
    // end of input or a failed stream answers ignore.
    static int readAssertionAnswer(std::istream& in);

protected:
    // Where the console prompt reads its answer; null means nobody can
    // answer (standard input is no terminal), which takes "ignore".
    virtual std::istream* promptInputImpl();
};

} // namespace quarn::system
