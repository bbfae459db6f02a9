#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quarn::core {

namespace debug {
class StackTrace;
}

// Diagnostic record of counting events per object. It is off unless a
// developer turns it on; while off it records and dumps nothing.
class ReferenceTracker
{
public:
    enum EventKind { EVENT_ADD_REFERENCE = 0, EVENT_REMOVE_REFERENCE = 1, EVENT_RELEASE = 2 };

    static ReferenceTracker& instance();

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    void record(EventKind kind, const void* object, const std::string& place, bool captureStackTrace);
    // Writes the events of one object in recording order, each captured
    // stack trace once.
    void dump(const void* object, std::ostream& out) const;

    ~ReferenceTracker();

private:
    ReferenceTracker();

    struct Event
    {
        EventKind kind;
        const void* object;
        std::string place;
        int stackTrace; // index into m_stackTraces, negative for none
    };

    std::vector<Event> m_events;
    std::vector<std::unique_ptr<debug::StackTrace>> m_stackTraces;
    bool m_enabled = false;
};

} // namespace quarn::core
