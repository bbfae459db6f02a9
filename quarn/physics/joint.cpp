/*
 * Keeps a joint and its bodies' joint lists in agreement: both body setters go through attach, the
 * destructor takes the joint off the lists again, and each setter marks the joint dirty.
 */
#include "quarn/physics/joint.h"

namespace quarn::physics {

Joint::Joint(Space* space) : m_space(space) {}

Joint::Joint(const Joint& other)
    : RefCounted(other), Dumpable(other), m_space(other.m_space), m_anchor1(other.m_anchor1),
      m_anchor2(other.m_anchor2), m_dirty(other.m_dirty), m_enabled(other.m_enabled)
{
    // Through the setters, so the bodies list the copy too.
    setBody1(other.getBody1());
    // The slots start empty here, so attach only adds the copy, and it leaves the copy dirty even
    // if the source was not.
    setBody2(other.getBody2());
}

Joint::~Joint()
{
    if (Body* body = m_body1.get())
        body->removeJoint(this);
    if (Body* body = m_body2.get())
        body->removeJoint(this);
    m_body1 = nullptr;
    m_body2 = nullptr;
    m_space = nullptr;
}

void Joint::attach(quarn::core::WeakPtr<Body>& slot, Body* body)
{
    // Leaving the old body first means that setting the same body again does not list the joint
    // twice.
    if (Body* old = slot.get())
        old->removeJoint(this);
    if (body)
        body->addJoint(this);
    slot = body;
    m_dirty = true;
}

void Joint::setBody1(Body* body)
{
    attach(m_body1, body);
}

void Joint::setBody2(Body* body)
{
    attach(m_body2, body);
}

void Joint::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_dirty = true;
}

void Joint::setAnchor1(const quarn::math::Vector& anchor)
{
    m_anchor1 = anchor;
    m_dirty = true;
}

void Joint::setAnchor2(const quarn::math::Vector& anchor)
{
    m_anchor2 = anchor;
    m_dirty = true;
}

} // namespace quarn::physics
