#pragma once

#include <vector>

#include "apps/pebblewick/kernel/framelog.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick::kernel {

// A recorded play: its frames in order, and the seed every random generator
// of the game started from, so that a replay draws the same numbers.
class Record : public quarn::core::RefCounted
{
public:
    const std::vector<FrameLogRefPtr>& getFrameLogs() const { return m_frameLogs; }
    // Null is ignored.
    void addFrameLog(const FrameLogRefPtr& frameLog);
    void removeFrameLog(const FrameLogRefPtr& frameLog);
    void clearFrameLogs() { m_frameLogs.clear(); }

    // The width the reflection system stores.
    using Seed = unsigned long long;
    Seed getSeed() const { return m_seed; }
    void setSeed(Seed seed) { m_seed = seed; }

private:
    std::vector<FrameLogRefPtr> m_frameLogs;
    Seed m_seed = 0;
};

using RecordRefPtr = quarn::core::RefPtr<Record>;

} // namespace quarn::pebblewick::kernel
