/*
 * Copies level pieces and puts them into the world. A copy gets its own node rather than sharing
 * the source's, while the visual and the parent node stay common to both. The parent is a plain
 * pointer, so it must outlive each piece that names it.
 */
#include "apps/pebblewick/model/statical.h"

#include "quarn/core/controller.h"
#include "quarn/core/logger.h"
#include "quarn/physics/rigidbodycontroller.h"

namespace quarn::pebblewick {

Statical::Statical(const Statical& other)
    : Entity(other), m_parentNode(other.m_parentNode), m_noLOD(other.m_noLOD)
{
    quarn::objects::Node* source = other.getNode();
    // A piece without a node gives a copy without one.
    if (!source)
        return;
    quarn::objects::NodeRefPtr node = new quarn::objects::Node;
    const quarn::math::Vector& translation = source->getTranslation();
    const quarn::math::Quaternion& rotation = source->getRotation();
    const quarn::math::Vector& scale = source->getScale();
    node->setTranslationXYZ(translation.x, translation.y, translation.z);
    node->setRotationXYZW(rotation.x, rotation.y, rotation.z, rotation.w);
    node->setScaleXYZ(scale.x, scale.y, scale.z);
    node->setVisual(source->getVisual());
    node->setName(source->getName());
    node->setShadowMode(source->getShadowMode());
    for (const auto& controller : source->getControllers()) {
        // A rigid-body controller belongs to the source's body; cloning it would bring that tie
        // into the new node.
        if (dynamic_cast<const quarn::physics::RigidBodyController*>(controller))
            continue;
        const quarn::core::RefPtr<quarn::core::Controller> copy = controller->clone();
        node->addController(copy.get());
    }
    setNode(node.get());
}

void Statical::warnWithoutVisual() const
{
    if (getNode() && !getNode()->getVisual())
        QUARN_LOG(LOG_WARNING) << getNode()->getName() << " has no visual!" << std::endl;
}

void Statical::addToWorld(LevelServices* stage)
{
    warnWithoutVisual();
    Entity::addToWorld(stage);
    // Hung after the base call, so the given parent is applied last.
    if (m_parentNode && getNode())
        m_parentNode->addChild(getNode());
}

} // namespace quarn::pebblewick
