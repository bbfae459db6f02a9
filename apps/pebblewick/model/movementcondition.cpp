#include "apps/pebblewick/model/movementcondition.h"

#include "apps/pebblewick/model/helpingarrow.h"

namespace quarn::pebblewick::helpingarrow {

quarn::objects::Node* MovementCondition::targetNode() const
{
    HelpingArrow* arrow = findArrow();
    Entity* target = arrow ? arrow->getTarget() : nullptr;
    return target ? target->getNode() : nullptr;
}

void MovementCondition::init()
{
    if (quarn::objects::Node* node = targetNode()) {
        m_startPosition = node->translationAbsolute();
        m_started = true;
    }
}

bool MovementCondition::check()
{
    quarn::objects::Node* node = targetNode();
    if (!node)
        return false;
    // A condition given to its arrow before the arrow was in a world found
    // no target to start from: the start is where the target stands now,
    // not the world's origin, from which it would be gone at once.
    if (!m_started) {
        m_startPosition = node->translationAbsolute();
        m_started = true;
        return false;
    }
    return (node->translationAbsolute() - m_startPosition).length() > m_distance;
}

} // namespace quarn::pebblewick::helpingarrow
