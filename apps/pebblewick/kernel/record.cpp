/*
 * Edits a record's ordered list of frame logs.
 */
#include "apps/pebblewick/kernel/record.h"

#include <algorithm>

namespace quarn::pebblewick::kernel {

void Record::addFrameLog(const FrameLogRefPtr& frameLog)
{
    if (frameLog)
        m_frameLogs.push_back(frameLog);
}

void Record::removeFrameLog(const FrameLogRefPtr& frameLog)
{
    // Removes every entry equal to the given pointer and keeps the others in order.
    m_frameLogs.erase(std::remove(m_frameLogs.begin(), m_frameLogs.end(), frameLog), m_frameLogs.end());
}

} // namespace quarn::pebblewick::kernel
