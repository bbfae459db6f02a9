#pragma once

#include "quarn/core/stats/statlistener.h"

namespace quarn::core {

// A link of a chain of listeners: passes what filter produces to the next
// listener whenever filter answers true.
class StatFilter : public StatListener
{
public:
    void record(const StatValue& value, Stat& stat) override
    {
        if (filter(value.value, m_output) && m_next)
            m_next->record(StatValue{m_output}, stat);
    }
    virtual bool filter(float input, float& output) = 0;

    StatListener* getNext() const { return m_next.get(); }
    void setNext(StatListener* next) { m_next = next; }

private:
    StatListenerRefPtr m_next;
    float m_output = 0.0f;
};

} // namespace quarn::core
