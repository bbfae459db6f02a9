#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "quarn/core/system/platform.h"

namespace quarn::posix {

// The platform on Linux: monotonic clock, the dynamic loader, /proc and the
// environment for paths and machine facts; message boxes on standard error,
// and questions in a window of our own, on the terminal, or answered OK when
// nobody can answer.
class PosixPlatform : public quarn::system::Platform
{
public:
    PosixPlatform();
    ~PosixPlatform() override;

    double time() override;
    quarn::system::Library* loadLibrary(const std::string& name) override;
    std::string getLibraryExtension(const std::string& name) const override;
    std::string getExecutablePath() const override;
    std::string getUserDirectory(int kind, int options = 0) const override;
    std::string getApplicationDataPath(const std::string& relativePath) const override;
    std::string getCurrentDirectory() const override;
    void changeDirectory(const std::string& path) override;
    void showWarning(const std::string& text) override;
    bool showError(const std::string& text, bool okOnly) override;
    const SystemInfo& getSystemInfo() override;
    OSInfo getOperatingSystemName() override;

    static constexpr const char* ERROR_TITLE = "There is something we have to tell you...";

    // A message that asks nothing: on standard error, and in a window with
    // OK when the questions may use the display.
    void showNotice(const std::string& text);

    // Whether questions may open a window on the display: the game turns it
    // on; tools and tests stay on the terminal or the unattended answer.
    static void setQuestionsOnDisplay(bool enabled);
    // Whether a question can reach someone: a display the questions may
    // use, or a terminal on standard input.
    static bool canAsk();

protected:
    // A question in a window on the display: OK (true) or Cancel (false);
    // nothing when no display can be reached.
    virtual std::optional<bool> askOnDisplayImpl(const std::string& title, const std::string& text);
    // A message with OK in a window on the display; nothing when no display
    // can be reached.
    virtual void tellOnDisplayImpl(const std::string& title, const std::string& text);

private:
    timespec m_start{};
    std::unique_ptr<SystemInfo> m_systemInfo;
};

// Whether a tracer (a debugger) is attached to this process.
bool isDebuggerAttached();

// The index of the user's language for the language tables: 1 French,
// 2 German, 3 Italian, 4 Spanish, 0 anything else.
int getUserLanguage();

} // namespace quarn::posix
