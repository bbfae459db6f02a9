/*
 * Keeps a count under one mutex: signalling raises it and wakes one waiter, and waiting blocks
 * until it is above zero, then takes one. The condition is tested under the lock, so neither a
 * spurious wake-up nor a signal sent before the wait upsets the count.
 */
#include "quarn/threads/posix/posixsemaphore.h"

#include <cerrno>
#include <chrono>

#include "quarn/core/system/posix/systemexception.h"

namespace quarn::threads::posix {

PosixSemaphore::PosixSemaphore(int initialCount, int maximumCount)
    : m_count(initialCount), m_initialCount(initialCount), m_maximumCount(maximumCount)
{
}

void PosixSemaphore::signalImpl()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Checked before the increment, so a signal that throws leaves the count as it was.
    if (m_count >= m_maximumCount)
        QUARN_THROW(quarn::posix::SystemException, "ReleaseSemaphore() failed!",
                    quarn::posix::formatErrorMessage(EOVERFLOW));
    ++m_count;
    // Notified under the lock: a woken waiter may destroy the semaphore.
    m_signalled.notify_one();
}

void PosixSemaphore::waitImpl()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_signalled.wait(lock, [this] { return m_count > 0; });
    --m_count;
}

bool PosixSemaphore::waitTimeoutImpl(unsigned int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Widened before one is added, so the largest unsigned value does not wrap to zero.
    auto limit = std::chrono::milliseconds(static_cast<long long>(milliseconds) + 1);
    if (!m_signalled.wait_for(lock, limit, [this] { return m_count > 0; }))
        return false;
    --m_count;
    return true;
}

void PosixSemaphore::resetImpl()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_count = m_initialCount;
}

} // namespace quarn::threads::posix
