#include "quarn/threads/thread.h"

#include <utility>

#include "quarn/core/exception.h"
#include "quarn/threads/posix/posixthread.h"

namespace quarn::threads {

Thread::Thread(const std::string& name) : m_impl(std::make_unique<posix::PosixThread>()), m_name(name) {}

Thread::~Thread()
{
    // The system thread writes through a pointer to m_errorText, so it must be
    // gone before the members are.
    m_impl.reset();
}

void Thread::start(Runnable* runnable)
{
    m_impl->startImpl(runnable, &m_errorText);
}

bool Thread::isRunning() const
{
    return m_impl->isRunningImpl();
}

void Thread::join()
{
    if (!isRunning())
        return;
    m_impl->joinImpl();
    if (!m_errorText.empty()) {
        std::string text = std::move(m_errorText);
        m_errorText.clear();
        QUARN_THROW(quarn::core::Exception, text);
    }
}

} // namespace quarn::threads
