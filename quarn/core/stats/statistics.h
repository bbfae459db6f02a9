#pragma once

#include <map>
#include <memory>
#include <utility>

#include "quarn/core/identifier.h"
#include "quarn/core/stats/stat.h"

namespace quarn::core {

// The registry of statistics entries, keyed by group and name identifiers.
// In deferred mode (while another thread sets values) entries queue their
// values until they are flushed on the main thread.
class Statistics
{
public:
    using Key = std::pair<Identifier::Code, Identifier::Code>;
    using StatMap = std::map<Key, std::unique_ptr<Stat>>;

    Statistics() = default;
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;

    static Statistics& instance();

    // The entry for the key, made on first request.
    Stat& getStat(Identifier::Code group, Identifier::Code name);
    // Asserts that both texts are identifier names.
    Stat& getStat(const char* groupName, const char* statName);
    Stat* findStat(Identifier::Code group, Identifier::Code name) const;
    Stat* findStat(const char* groupName, const char* statName) const;

    void setDeferred(bool deferred) { m_deferred = deferred; }
    bool isDeferred() const { return m_deferred; }

    // Every entry, in key order.
    const StatMap& getStats() const { return m_stats; }
    void beginFrame();
    void endFrame(double frameStep);
    void flush();

private:
    StatMap m_stats;
    bool m_deferred = false;
};

} // namespace quarn::core
