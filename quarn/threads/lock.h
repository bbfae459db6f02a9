#pragma once

#include "quarn/threads/mutex.h"

namespace quarn::threads {

// Holds a mutex for the lifetime of the scope.
class Lock
{
public:
    explicit Lock(Mutex& mutex) : m_mutex(&mutex) { m_mutex->enter(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock()
    {
        m_mutex->leave();
        m_mutex = nullptr;
    }

private:
    Mutex* m_mutex;
};

} // namespace quarn::threads
