/*
 * Forwards each call to the PosixSemaphore it owns, which keeps the count and does the blocking.
 */
#include "quarn/threads/semaphore.h"

#include "quarn/threads/posix/posixsemaphore.h"

namespace quarn::threads {

Semaphore::Semaphore(int initialCount, int maximumCount)
    : m_impl(std::make_unique<posix::PosixSemaphore>(initialCount, maximumCount))
{
}

// Defined here because the unique_ptr needs the complete PosixSemaphore type to delete it.
Semaphore::~Semaphore() = default;

void Semaphore::signal()
{
    m_impl->signalImpl();
}

void Semaphore::wait()
{
    m_impl->waitImpl();
}

bool Semaphore::wait(unsigned int milliseconds)
{
    return m_impl->waitTimeoutImpl(milliseconds);
}

void Semaphore::reset()
{
    m_impl->resetImpl();
}

} // namespace quarn::threads
