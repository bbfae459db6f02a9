#pragma once

#include <memory>
#include <string>

namespace quarn::threads {

class Runnable;

namespace posix {
class PosixThread;
}

// A named thread running a Runnable. An exception escaping the runnable ends
// the thread; join() then rethrows its text on the joining thread.
class Thread
{
public:
    explicit Thread(const std::string& name);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread();

    void start(Runnable* runnable);
    bool isRunning() const;
    // Waits for a running thread and throws the text of the exception that
    // ended it, if any. A thread that already ended is not reported.
    void join();

    const std::string& getName() const { return m_name; }

private:
    std::unique_ptr<posix::PosixThread> m_impl;
    std::string m_name;
    std::string m_errorText;
};

} // namespace quarn::threads
