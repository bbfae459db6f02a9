/*
 * Runs a Runnable on one std::thread, with start, the thread body and join sharing the record's
 * fields. The runnable and the error text stay the caller's and must outlive the run, since the
 * thread reaches them through bare pointers.
 */
#include "quarn/threads/posix/posixthread.h"

#include <exception>
#include <system_error>

#include "quarn/core/system/posix/systemexception.h"
#include "quarn/threads/runnable.h"

namespace quarn::threads::posix {

PosixThread::~PosixThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void PosixThread::startImpl(Runnable* runnable, std::string* errorText)
{
    // Starting again replaces the record; the thread it held is joined first
    // so that no system thread is ever left behind.
    if (m_thread.joinable())
        m_thread.join();
    m_runnable = runnable;
    m_errorText = errorText;
    if (m_errorText)
        m_errorText->clear();
    // Set before the thread exists: a short run could otherwise clear the flag first and leave it
    // stuck at true.
    m_running = true;
    try {
        m_thread = std::thread(&PosixThread::threadProc, this);
    } catch (const std::system_error& error) {
        // No thread came into being that could clear the flag.
        m_running = false;
        QUARN_THROW(quarn::posix::SystemException, "CreateThread() failed!", error.code().message());
    }
}

void PosixThread::joinImpl()
{
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
    m_runnable = nullptr;
    m_errorText = nullptr;
}

void PosixThread::threadProc(PosixThread* record)
{
    try {
        record->m_runnable->run();
    } catch (const std::exception& error) {
        if (record->m_errorText)
            *record->m_errorText = error.what();
    }
    record->m_running = false;
}

} // namespace quarn::threads::posix
