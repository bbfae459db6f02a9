#pragma once

#include <cstdint>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {

class HelpingArrow;

namespace helpingarrow {

// Decides when the hint of a helping arrow is done. It knows its arrow by
// entity id and finds it in the current level's world model.
class Condition : public quarn::core::RefCounted
{
public:
    ~Condition() override = default;

    // True: the hint is done and the arrow goes.
    virtual bool check() = 0;
    // Called when the condition is given to its arrow.
    virtual void init() = 0;

    std::int32_t getArrow() const { return m_arrow; }
    void setArrow(std::int32_t id) { m_arrow = id; }

protected:
    // The arrow in the current level's world model; null when it is not
    // there.
    HelpingArrow* findArrow() const;

private:
    std::int32_t m_arrow = -1;
};

using ConditionRefPtr = quarn::core::RefPtr<Condition>;

} // namespace helpingarrow
} // namespace quarn::pebblewick
