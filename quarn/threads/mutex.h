#pragma once

#include <mutex>

namespace quarn::threads {

// A lock that the holding thread may enter again; only that thread leaves it.
class Mutex
{
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void enter() { m_mutex.lock(); }
    void leave() { m_mutex.unlock(); }
    // Enters only when no other thread holds the mutex.
    bool tryEnter() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

} // namespace quarn::threads
