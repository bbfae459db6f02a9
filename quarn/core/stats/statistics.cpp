/*
 * Creates entries on demand in a map and passes frame brackets and flushes on to each of them in
 * key order. The text overloads encode both names and then use the lookups by code. getStat adds a
 * missing entry, while findStat leaves the map alone and answers null.
 */
#include "quarn/core/stats/statistics.h"

#include "quarn/core/assert.h"
#include "quarn/core/isvalidid.h"

namespace quarn::core {

Statistics& Statistics::instance()
{
    static Statistics statistics;
    return statistics;
}

Stat& Statistics::getStat(Identifier::Code group, Identifier::Code name)
{
    // operator[] puts an empty pointer in for a new key, so one lookup both finds and creates.
    // Each Stat has its own allocation, so references handed out stay valid as the map grows.
    std::unique_ptr<Stat>& stat = m_stats[Key(group, name)];
    if (!stat)
        stat = std::make_unique<Stat>(*this, group, name);
    return *stat;
}

Stat& Statistics::getStat(const char* groupName, const char* statName)
{
    QUARN_ASSERT(isValidID(groupName));
    QUARN_ASSERT(isValidID(statName));
    return getStat(Identifier::encodeName(groupName), Identifier::encodeName(statName));
}

Stat* Statistics::findStat(Identifier::Code group, Identifier::Code name) const
{
    const auto it = m_stats.find(Key(group, name));
    return it == m_stats.end() ? nullptr : it->second.get();
}

Stat* Statistics::findStat(const char* groupName, const char* statName) const
{
    return findStat(Identifier::encodeName(groupName), Identifier::encodeName(statName));
}

void Statistics::beginFrame()
{
    for (const auto& entry : m_stats)
        entry.second->beginFrame();
}

void Statistics::endFrame(double frameStep)
{
    for (const auto& entry : m_stats)
        entry.second->endFrame(frameStep);
}

void Statistics::flush()
{
    for (const auto& entry : m_stats)
        entry.second->flush();
}

} // namespace quarn::core
