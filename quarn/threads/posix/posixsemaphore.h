#pragma once

#include <condition_variable>
#include <mutex>

namespace quarn::threads::posix {

// A counting semaphore with a maximum, on a mutex and a condition variable.
// Signalling beyond the maximum fails, as the engine relies on it to catch a
// broken handshake.
class PosixSemaphore
{
public:
    PosixSemaphore(int initialCount, int maximumCount);
    PosixSemaphore(const PosixSemaphore&) = delete;
    PosixSemaphore& operator=(const PosixSemaphore&) = delete;

    void signalImpl();
    void waitImpl();
    bool waitTimeoutImpl(unsigned int milliseconds);
    // Back to the initial count.
    void resetImpl();

private:
    std::mutex m_mutex;
    std::condition_variable m_signalled;
    int m_count;
    const int m_initialCount;
    const int m_maximumCount;
};

} // namespace quarn::threads::posix
