/*
 * Starts a program as a child process with its output sent to a file, then watches, pauses or
 * kills it through its process id. The exit status is collected in one place, running(), which
 * waitForExit() polls and killNow() and the destructor go through. GrowingText rereads a whole
 * file on each call, so a caller sees what the child has written so far.
 */
#include "tests/apps/pebblewick/main/gameprocess.h"

#include "tests/apps/pebblewick/main/xsession.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace quarn::test {

namespace {

// The result points into the strings of texts, so texts must outlive it and stay unchanged. The
// closing null ends the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

GameProcess::GameProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, const std::filesystem::path& output)
    : m_output(output)
{
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The caller's environment, with the given entries put in place of the
    // ones of the same name.
    std::vector<std::string> envp = environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        // The comparison includes the equals sign, so a given "HOMEDIR=x" does not displace an
        // inherited "HOME=y".
        for (const std::string& given : environment)
            replaced = replaced || given.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            envp.push_back(text);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of 1: both streams then share one file offset and do not overwrite
    // each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    std::vector<char*> argPointers = pointers(argv), envPointers = pointers(envp);
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number. Throwing here leaves no object, so the destructor
    // never signals a process that was not started.
    if (failed)
        throw std::runtime_error("could not start " + program.string());
    m_pid = pid;
}

GameProcess::~GameProcess()
{
    if (running()) {
        // A game still running when its case ends may hang: its threads'
        // stacks go beside its output, where a debugger is at hand.
        if (access("/usr/bin/gdb", X_OK) == 0) {
            const std::string stacks = "timeout 120 /usr/bin/gdb -p " + std::to_string(m_pid) +
                                       " -batch -ex 'thread apply all bt' > '" + m_output.string() +
                                       ".stacks' 2>&1";
            if (std::system(stacks.c_str()) != 0)
                std::ofstream(m_output.string() + ".stacks", std::ios::app) << "gdb failed\n";
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool GameProcess::running()
{
    // A child can be reaped only once, so the first status found is kept and answers every later
    // call.
    if (m_status)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return true;
    // An exit code of 3 gives 3; death by SIGKILL, signal 9, gives 137.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

void GameProcess::stop()
{
    // A stopped child still counts as running, since waitpid reports stops only when given
    // WUNTRACED.
    kill(m_pid, SIGSTOP);
}

void GameProcess::resume()
{
    kill(m_pid, SIGCONT);
}

std::optional<int> GameProcess::waitForExit(std::chrono::seconds timeout)
{
    // The polled running() fills m_status; on a timeout it stays empty.
    waitUntil([this] { return !running(); }, timeout);
    return m_status;
}

std::string GameProcess::output() const
{
    return GrowingText(m_output).read();
}

std::optional<int> GameProcess::killNow()
{
    if (running())
        kill(m_pid, SIGKILL);
    return waitForExit(std::chrono::seconds(30));
}

std::string GrowingText::read() const
{
    // A file that does not exist yet reads as empty text, so waiting may begin before the program
    // creates it.
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t GrowingText::count(const std::string& text) const
{
    std::string all = read();
    std::size_t found = 0;
    // Matches do not overlap: "aa" is found twice in "aaaa".
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
        ++found;
    return found;
}

bool GrowingText::waitFor(const std::string& text, std::chrono::seconds timeout) const
{
    return waitUntil([&] { return contains(text); }, timeout, std::chrono::milliseconds(200));
}

} // namespace quarn::test
