#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quarn::test {

// The game program run as a player starts it, with its output kept in a file.
class GameProcess
{
public:
    GameProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, const std::filesystem::path& output);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The exit status once the program ended by itself within the time;
    // nothing while it runs. A program killed by a signal reads as 128 + it.
    std::optional<int> waitForExit(std::chrono::seconds timeout);
    bool running();
    // Stops the program wherever it is, as a frame of a loaded machine that
    // takes seconds does, until resume.
    void stop();
    void resume();
    std::string output() const;
    // Ends the program at once, as a crash or a power cut ends it: nothing
    // of its own ending runs. The status once it is gone.
    std::optional<int> killNow();

private:
    int m_pid = -1;
    std::optional<int> m_status;
    std::filesystem::path m_output;
};

// A text file the program writes while it runs, read afresh on each look.
class GrowingText
{
public:
    explicit GrowingText(std::filesystem::path path) : m_path(std::move(path)) {}
    std::string read() const;
    bool contains(const std::string& text) const { return read().find(text) != std::string::npos; }
    std::size_t count(const std::string& text) const;
    bool waitFor(const std::string& text, std::chrono::seconds timeout) const;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace quarn::test
