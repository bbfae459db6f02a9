#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace quarn::threads {
class Runnable;
}

namespace quarn::threads::posix {

// The system side of a Thread: one std::thread that runs a Runnable and
// stores the text of an escaping exception through the owner's pointer.
class PosixThread
{
public:
    PosixThread() = default;
    PosixThread(const PosixThread&) = delete;
    PosixThread& operator=(const PosixThread&) = delete;
    // A started thread is always joined, here at the latest.
    ~PosixThread();

    void startImpl(Runnable* runnable, std::string* errorText);
    void joinImpl();
    bool isRunningImpl() const { return m_running.load(); }

private:
    static void threadProc(PosixThread* record);

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    Runnable* m_runnable = nullptr;
    std::string* m_errorText = nullptr;
};

} // namespace quarn::threads::posix
