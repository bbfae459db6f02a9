/*
 * Keeps the two progress counts and passes their fraction to the listener, whose answer progress()
 * hands back to the running work.
 */
#include "quarn/threads/task.h"

#include <algorithm>

namespace quarn::threads {

void HeavyTask::setProgressTotal(std::uint32_t total)
{
    m_total = total;
    reportProgress();
}

void HeavyTask::setProgressDone(std::uint32_t done)
{
    m_done = done;
    reportProgress();
}

void HeavyTask::restartProgress(std::uint32_t total)
{
    // Both counts change before the one report, so the listener never gets the old done count over
    // the new total.
    m_total = total;
    m_done = 0;
    reportProgress();
}

float HeavyTask::getProgressFraction() const
{
    if (m_total == 0)
        return 1.0f;
    return std::clamp(static_cast<float>(m_done) / static_cast<float>(m_total), 0.0f, 1.0f);
}

void HeavyTask::reportProgress()
{
    if (m_listener)
        m_listener(getProgressFraction());
}

bool HeavyTask::progress()
{
    const float fraction = getProgressFraction();
    return m_listener ? m_listener(fraction) : fraction < 1.0f;
}

} // namespace quarn::threads
