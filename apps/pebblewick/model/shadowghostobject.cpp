/*
 * Puts a node into the scene hidden, in a shadow caster mode, and takes it out again, without
 * going through the base entity's own entry and exit.
 */
#include "apps/pebblewick/model/shadowghostobject.h"

#include "apps/pebblewick/stage/levelservices.h"

namespace quarn::pebblewick {

ShadowGhostObject::ShadowGhostObject()
{
    setParentNode(nullptr);
    setNoLOD(false);
    setBodyBehavior(BO_NONE);
    setActivationBehaviour(AB_NEVER);
    setUpdateBehaviour(UB_NOUPDATES);
    setResetBehavior(RB_KEEP);
}

void ShadowGhostObject::addToWorld(LevelServices* stage)
{
    quarn::objects::Node* node = getNode();
    if (!node)
        return;
    warnWithoutVisual();
    // Hiding comes before attaching, so the node is never in the scene graph visible.
    node->setHidden(true);
    for (const auto& child : node->getChildren())
        child->hide(true, true);
    node->setShadowMode(quarn::objects::Node::SHADOW_CASTER_HIDDEN);
    // Without a parent node the scene root is used; with no stage either, the node stays
    // unattached.
    quarn::objects::Node* parent = getParentNode() ? getParentNode() : (stage ? stage->getSceneRoot() : nullptr);
    if (parent)
        parent->addChild(node);
}

void ShadowGhostObject::removeFromWorld(LevelServices*)
{
    quarn::objects::Node* node = getNode();
    if (!node)
        return;
    warnWithoutVisual();
    // Asks the node for its actual parent, which may be the scene root rather than
    // getParentNode().
    if (quarn::objects::Node* parent = node->getParent())
        parent->removeChild(node);
}

} // namespace quarn::pebblewick
