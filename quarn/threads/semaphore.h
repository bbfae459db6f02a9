#pragma once

#include <memory>

namespace quarn::threads {

namespace posix {
class PosixSemaphore;
}

// A semaphore that is signalled or not: the engine uses only the maximum
// count 1, and a second signal without a wait in between throws.
class Semaphore
{
public:
    explicit Semaphore(int initialCount, int maximumCount = 1);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;
    ~Semaphore();

    void signal();
    void wait();
    // Waits at most the given time (plus one millisecond); false on time-out.
    bool wait(unsigned int milliseconds);
    // Back to the initial count.
    void reset();

private:
    std::unique_ptr<posix::PosixSemaphore> m_impl;
};

} // namespace quarn::threads
