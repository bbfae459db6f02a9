/*
 * Copies the entity's pose once, when the mark is made, so later movement of the entity does not
 * reach the mark.
 */
#include "apps/pebblewick/pellix/markedstone.h"

#include "quarn/objects/node.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::pellix::cutmechanics {

MarkedStone::MarkedStone(Entity* entity, float minHitDistance) : m_entity(entity), m_minHitDistance(minHitDistance)
{
    // A null entity, like one with neither node nor body, keeps the origin and the identity
    // rotation.
    if (!entity)
        return;
    if (quarn::objects::Node* node = entity->getNode()) {
        m_position = node->translationAbsolute();
        m_position.w = 1.0f;
        m_orientation = node->rotationAbsolute();
    } else if (quarn::physics::Body* body = entity->getBody()) {
        m_position = body->position();
        m_position.w = 1.0f;
        m_orientation = body->orientation();
    }
}

} // namespace quarn::pebblewick::pellix::cutmechanics
