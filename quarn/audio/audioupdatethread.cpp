/*
 * Runs the device update on a thread of its own until asked to stop. start() makes sure a device
 * exists before launching the loop, and stop() sets the flag, wakes the loop, joins it and frees
 * the state. The state pointer has no lock, so start() and stop() must not run at the same time.
 */
#include "quarn/audio/audioupdatethread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "quarn/audio/audiodevice.h"
#include "quarn/core/logger.h"
#include "quarn/threads/runnable.h"
#include "quarn/threads/thread.h"

namespace quarn::audio {

namespace {

class Updater : public quarn::threads::Runnable
{
public:
    void run() override
    {
        const auto start = std::chrono::steady_clock::now();
        double previous = 0.0;
        std::unique_lock<std::mutex> lock(m_lock);
        while (!m_stopping) {
            // The lock is not held during the update, so a stop request can be set while the
            // device is busy.
            lock.unlock();
            const double now =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            try {
                AudioDevice::instance().update(now, now - previous);
            } catch (const std::exception& error) {
                QUARN_LOG(LOG_ERROR) << "Audio update failed: " << error.what() << std::endl;
            }
            previous = now;
            lock.lock();
            // The pause follows the update, so a 30 ms update puts starts about 130 ms apart. The
            // predicate ends the wait at once if a stop arrived during the update.
            m_wake.wait_for(lock, std::chrono::duration<double>(AudioUpdateThread::INTERVAL),
                            [this] { return m_stopping; });
        }
    }

    void requestStop()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        m_wake.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

struct Running
{
    quarn::threads::Thread thread{"audio"};
    Updater updater;
};

std::unique_ptr<Running>& running()
{
    static std::unique_ptr<Running> state;
    return state;
}

} // namespace

void AudioUpdateThread::start()
{
    if (running())
        return;
    // Made on this thread, so the thread never installs one itself.
    AudioDevice::instance();
    running() = std::make_unique<Running>();
    running()->thread.start(&running()->updater);
}

// Must not be called from the audio thread, which would then wait for itself.
void AudioUpdateThread::stop()
{
    if (!running())
        return;
    running()->updater.requestStop();
    running()->thread.join();
    running().reset();
}

bool AudioUpdateThread::isRunning()
{
    return running() != nullptr;
}

} // namespace quarn::audio
