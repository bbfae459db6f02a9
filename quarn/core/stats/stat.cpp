/*
 * A new value is stored first and then either goes straight to the listeners or into m_pending,
 * depending on whether the registry is deferred at that moment. A later flush sends the queue
 * through the same notifyListeners.
 */
#include "quarn/core/stats/stat.h"

#include "quarn/core/stats/statistics.h"

namespace quarn::core {

Stat::Stat(Statistics& registry, Identifier::Code group, Identifier::Code name)
    : m_registry(registry), m_group(group), m_name(name),
      m_displayName(Identifier::decodeCode(group) + "." + Identifier::decodeCode(name))
{
}

void Stat::setValue(float value)
{
    m_value.value = value;
    if (m_registry.isDeferred())
        m_pending.push_back(m_value);
    else
        notifyListeners(m_value);
}

// By index: a listener may add listeners while it records.
void Stat::notifyListeners(const StatValue& value)
{
    for (std::size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->record(value, *this);
}

void Stat::flush()
{
    // The queue is swapped out before the loop, so a value that a listener sets while deferred
    // lands in the fresh m_pending and waits for the next flush instead of growing the vector
    // being walked.
    std::vector<StatValue> pending;
    pending.swap(m_pending);
    for (const StatValue& value : pending)
        notifyListeners(value);
}

void Stat::beginFrame()
{
    for (std::size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->beginFrame();
}

void Stat::endFrame(double frameStep)
{
    for (std::size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->endFrame(frameStep);
}

void Stat::addListener(StatListener* listener)
{
    if (listener)
        m_listeners.emplace_back(listener);
}

} // namespace quarn::core
