/*
 * Keeps one list of events for every object and filters it by address when dumping. Stack traces
 * live in a second list, which events refer to by index. Events recorded earlier survive disabling
 * and can be dumped once the tracker is enabled again.
 */
#include "quarn/core/referencetracker.h"

#include <set>

#include "quarn/core/debug/stacktrace.h"

namespace quarn::core {

namespace {

const char* kindName(ReferenceTracker::EventKind kind)
{
    switch (kind) {
    case ReferenceTracker::EVENT_ADD_REFERENCE:
        return "addReference";
    case ReferenceTracker::EVENT_REMOVE_REFERENCE:
        return "removeReference";
    default:
        return "release";
    }
}

} // namespace

ReferenceTracker::ReferenceTracker() = default;
// Defined here because destroying the unique_ptr elements needs the complete StackTrace.
ReferenceTracker::~ReferenceTracker() = default;

ReferenceTracker& ReferenceTracker::instance()
{
    static ReferenceTracker tracker;
    return tracker;
}

void ReferenceTracker::record(EventKind kind, const void* object, const std::string& place,
                              bool captureStackTrace)
{
    if (!m_enabled)
        return;
    int traceIndex = -1;
    if (captureStackTrace) {
        m_stackTraces.push_back(std::make_unique<debug::StackTrace>());
        // The index is taken after the push, so the first captured trace gets 0.
        traceIndex = static_cast<int>(m_stackTraces.size()) - 1;
    }
    m_events.push_back({kind, object, place, traceIndex});
}

void ReferenceTracker::dump(const void* object, std::ostream& out) const
{
    if (!m_enabled)
        return;
    std::set<int> written;
    for (const Event& event : m_events) {
        if (event.object != object)
            continue;
        out << kindName(event.kind) << ": " << event.place << std::endl;
        // The sign is tested first, so -1 never reaches the set or the vector.
        if (event.stackTrace >= 0 && written.insert(event.stackTrace).second)
            out << *m_stackTraces[event.stackTrace] << std::endl;
    }
}

} // namespace quarn::core
