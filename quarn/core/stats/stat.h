#pragma once

#include <string>
#include <vector>

#include "quarn/core/identifier.h"
#include "quarn/core/stats/statlistener.h"

namespace quarn::core {

class Statistics;

// One named measurement. Setting its value hands the value to its listeners,
// or, while the registry is deferred, queues it for flush.
class Stat
{
public:
    Stat(Statistics& registry, Identifier::Code group, Identifier::Code name);
    Stat(const Stat&) = delete;
    Stat& operator=(const Stat&) = delete;

    void setValue(float value);
    float getValue() const { return m_value.value; }
    void notifyListeners(const StatValue& value);
    // Hands every queued value to the listeners, in order.
    void flush();
    void beginFrame();
    void endFrame(double frameStep);

    // Kept for as long as the entry lives; null is ignored.
    void addListener(StatListener* listener);
    bool hasListeners() const { return !m_listeners.empty(); }

    Identifier::Code getGroup() const { return m_group; }
    Identifier::Code getName() const { return m_name; }
    // "group.name" unless the owner of the entry named it otherwise.
    const std::string& getDisplayName() const { return m_displayName; }
    void setDisplayName(const std::string& name) { m_displayName = name; }
    std::size_t getPendingCount() const { return m_pending.size(); }

private:
    Statistics& m_registry;
    Identifier::Code m_group;
    Identifier::Code m_name;
    std::string m_displayName;
    StatValue m_value;
    std::vector<StatListenerRefPtr> m_listeners;
    std::vector<StatValue> m_pending;
};

} // namespace quarn::core
