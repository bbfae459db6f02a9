/*
 * Puts a box-shaped ghost body into the physics space at the stored box's place and takes it out
 * again. The body is made from the box as it is on entry, so a later setBox does not move it.
 */
#include "apps/pebblewick/model/cutbox.h"

#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/math/quaternion.h"

namespace quarn::pebblewick {

CutBox::CutBox() : Entity(AB_AUTOMATIC, RB_KEEP, BO_NONE) { setUpdateBehaviour(UB_NOUPDATES); }

void CutBox::addToWorld(LevelServices* stage)
{
    quarn::physics::Space* space = stage ? stage->getPhysicsSpace() : nullptr;
    if (!space)
        return;
    quarn::physics::BodyRefPtr body = space->createBody();
    body->createBoxShape(m_box.halfLengths);
    body->buildGhost();
    const quarn::math::Vector at = m_box.transform.translationVector();
    body->setPosition(quarn::math::Vector(at.x, at.y, at.z, 1.0f));
    body->setOrientation(quarn::math::Quaternion::quaternionFromRotationMatrix(m_box.transform));
    body->setCollisionGroup(COLLISION_GROUP);
    body->setCollisionMask(COLLISION_MASK);
    body->setReportMask(0);
    space->addBody(body.get());
    setBody(body.get());
}

void CutBox::removeFromWorld(LevelServices* stage)
{
    quarn::physics::Body* body = getBody();
    if (!body)
        return;
    // destroyBody drops the reference without telling the listeners, so the
    // world model's body map is told here.
    const quarn::physics::BodyRefPtr held(body);
    // Without a stage the body's own space is passed, since destroyBody takes a body only out of
    // the space it is in; held keeps the body alive for the listeners afterwards.
    destroyBody(stage ? stage->getPhysicsSpace() : body->getSpace());
    firePropertyChange(PROPERTY_BODY, held.get(), nullptr);
}

} // namespace quarn::pebblewick
