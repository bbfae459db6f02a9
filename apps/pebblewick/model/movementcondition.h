#pragma once

#include "apps/pebblewick/model/helpingarrowcondition.h"
#include "quarn/math/vector.h"

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick::helpingarrow {

// The hint to move a thing: done once the arrow's target stands farther
// than the distance from where it stood when the condition began.
class MovementCondition : public Condition
{
public:
    // False while the arrow, its target or the target's node is missing.
    bool check() override;
    // Takes the target's place as the start.
    void init() override;

    const quarn::math::Vector& getStartPosition() const { return m_startPosition; }
    float getDistance() const { return m_distance; }
    void setDistance(float distance) { m_distance = distance; }
    bool hasStart() const { return m_started; }

private:
    // The node of the arrow's target, or null.
    quarn::objects::Node* targetNode() const;

    quarn::math::Vector m_startPosition{0.0f, 0.0f, 0.0f, 1.0f};
    float m_distance = 2.0f;
    bool m_started = false;
};

using MovementConditionRefPtr = quarn::core::RefPtr<MovementCondition>;

} // namespace quarn::pebblewick::helpingarrow
