/*
 * Drives a list of updateables with scaled time. An update turns the caller's time into scaled
 * time, works out the delta and passes both to the entries in list order, unless updating is
 * disabled or the frequency limit skips the call. Removals requested during a pass are queued and
 * applied after the loop. Changing the scale or offset recovers the last caller time and runs an
 * update with it at once.
 */
#include "quarn/core/pacemaker.h"

#include <algorithm>
#include <exception>

#include "quarn/core/logger.h"
#include "quarn/core/stats/profiler.h"
#include "quarn/core/stats/statistics.h"

namespace quarn::logic {

namespace {

// Restores the updating flag on every way out, also for an update that runs
// inside another one (a scale change made by an updateable).
class UpdatingScope
{
public:
    // The old value is read before the flag is set, so an inner update restores true and the outer
    // one keeps queueing removals.
    explicit UpdatingScope(bool& flag) : m_flag(flag), m_previous(flag) { m_flag = true; }
    ~UpdatingScope() { m_flag = m_previous; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace

Pacemaker::~Pacemaker()
{
    // An exception leaving a destructor would end the program, so it is logged instead.
    try {
        removeAllUpdateables();
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << e.what() << std::endl;
    } catch (...) {
        QUARN_LOG(LOG_ERROR) << "Unknown exception in Pacemaker destructor" << std::endl;
    }
}

Pacemaker& Pacemaker::instance()
{
    static Pacemaker pacemaker;
    return pacemaker;
}

void Pacemaker::addUpdateable(core::Updateable* updateable)
{
    if (updateable)
        m_updateables.push_back(updateable);
}

void Pacemaker::removeUpdateable(core::Updateable* updateable)
{
    const auto it = std::find(m_updateables.begin(), m_updateables.end(), updateable);
    if (it == m_updateables.end())
        return;
    // Erasing during a pass would shift later entries under the loop's index.
    if (m_updating)
        m_pendingRemovals.push_back(updateable);
    else
        m_updateables.erase(it);
}

void Pacemaker::removeAllUpdateables()
{
    if (m_updating)
        m_pendingRemovals.insert(m_pendingRemovals.end(), m_updateables.begin(), m_updateables.end());
    else
        m_updateables.clear();
}

bool Pacemaker::contains(const core::Updateable* updateable) const
{
    if (!updateable)
        return false;
    for (const core::Updateable* entry : m_updateables) {
        // Checked before the dynamic_cast, which would read an object that may be gone once
        // removed.
        if (isPendingRemoval(entry))
            continue;
        if (entry == updateable)
            return true;
        const auto* nested = dynamic_cast<const Pacemaker*>(entry);
        if (nested && nested->contains(updateable))
            return true;
    }
    return false;
}

void Pacemaker::update(double time, double step)
{
    if (!m_updateEnabled)
        return;
    UpdatingScope updating(m_updating);

    const double scaled = (m_timeOffset + time) * m_timeScale;
    m_frameTime = scaled;
    // With offset 1 and scale 2, time 3 scales to 8; after a last time of 6 the delta is 2. If
    // time stands still or runs back, scale times step is used, which is 0 for tick.
    const double delta = scaled > m_lastTime ? scaled - m_lastTime : m_timeScale * step;
    m_lastTime = scaled;
    m_deltaTime = delta;
    // A call faster than the limit is skipped, and its time is not carried
    // into the next step.
    if (m_maximumFrequency != 0.0 && 1.0 / m_maximumFrequency > delta)
        return;

    // By index, re-reading the list each time: appending may move its storage.
    const std::size_t count = m_updateables.size();
    // Entries appended during the pass lie beyond count. The second test stops the loop if a
    // nested update has shrunk the list.
    for (std::size_t i = 0; i < count && i < m_updateables.size(); ++i) {
        core::Updateable* updateable = m_updateables[i];
        if (!isPendingRemoval(updateable))
            updateable->update(scaled, delta);
    }
    applyPendingRemovals();
}

void Pacemaker::tick(double time)
{
    update(time, 0.0);
}

double Pacemaker::lastCallerTime() const
{
    // Inverts the formula in update: 8 / 2 - 1 = 3. A scale of 0 cannot be divided out, so the
    // frame time is used as it is.
    const double unscaled = m_timeScale != 0.0 ? m_frameTime / m_timeScale : m_frameTime;
    return unscaled - m_timeOffset;
}

void Pacemaker::setUpdateTimeScale(float scale)
{
    const double newScale = scale;
    if (newScale == m_timeScale)
        return;
    // Must run before the new scale is stored, since the frame time was made with the old one.
    const double callerTime = lastCallerTime();
    m_timeScale = newScale;
    // A smaller scale can put the scaled time behind the last one; the previous delta then serves
    // as the step.
    update(callerTime, m_deltaTime);
}

void Pacemaker::setUpdateTimeOffset(double offset)
{
    if (offset == m_timeOffset)
        return;
    const double callerTime = lastCallerTime();
    m_timeOffset = offset;
    update(callerTime, m_deltaTime);
}

bool Pacemaker::isPendingRemoval(const core::Updateable* updateable) const
{
    return std::find(m_pendingRemovals.begin(), m_pendingRemovals.end(), updateable) !=
           m_pendingRemovals.end();
}

void Pacemaker::applyPendingRemovals()
{
    for (core::Updateable* removed : m_pendingRemovals)
        m_updateables.erase(std::remove(m_updateables.begin(), m_updateables.end(), removed),
                            m_updateables.end());
    m_pendingRemovals.clear();
}

void Pacemaker::beginFrame()
{
    core::Profiler::instance().beginFrame();
    core::Statistics::instance().beginFrame();
}

void Pacemaker::endFrame(double frameStep)
{
    // Replaces the delta left by the shared instance's last update, so a later scale or offset
    // change there uses the frame step.
    instance().m_deltaTime = frameStep;
    // Ends in the reverse order of beginFrame, keeping the statistics frame inside the profiler's.
    core::Statistics::instance().endFrame(frameStep);
    core::Profiler::instance().endFrame();
}

} // namespace quarn::logic
