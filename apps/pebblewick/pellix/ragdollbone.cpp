/*
 * Keeps the pose a bone was reported with beside its current one, so a reset can undo what
 * placement and physics wrote; children are held by reference and the parent by plain pointer,
 * which avoids an ownership cycle.
 */
#include "apps/pebblewick/pellix/ragdollbone.h"

namespace quarn::pebblewick::pellix {

RagdollBone::RagdollBone(int id, int parentId, const std::string& name, const quarn::math::Vector& translation,
                         const quarn::math::Quaternion& rotation)
    : m_relativeTranslation(translation),
      m_initialRelativeTranslation(translation),
      m_relativeRotation(rotation),
      m_initialRelativeRotation(rotation),
      m_id(id),
      m_parentId(parentId),
      m_name(name)
{
}

// The absolute pose stays stale until the model next walks down from the root.
void RagdollBone::reset()
{
    m_relativeTranslation = m_initialRelativeTranslation;
    m_relativeRotation = m_initialRelativeRotation;
    if (m_body) {
        m_body->setLinearVelocity(quarn::math::Vector(0.0f, 0.0f, 0.0f, 0.0f));
        m_body->setAngularVelocity(quarn::math::Vector(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

void RagdollBone::addChild(RagdollBone* child)
{
    m_children.emplace_back(child);
}

} // namespace quarn::pebblewick::pellix
