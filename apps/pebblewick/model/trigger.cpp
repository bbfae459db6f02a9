/*
 * Tracks which entities are inside an oriented box and runs the enter, in and leave handlers for
 * them. checkEntity queues newcomers, and processEntities then serves the inside list before the
 * queue, so an entity gets its enter handlers in one pass and its in handlers from the next.
 * Handlers may remove entities or the trigger itself, so the pass holds references, checks its
 * indices again and stops once the trigger has no world model.
 */
#include "apps/pebblewick/model/trigger.h"

#include <algorithm>

#include "apps/pebblewick/model/worldmodel.h"

namespace quarn::pebblewick {

using quarn::math::Vector;

namespace {

// Erases the first entry holding the entity; true when there was one.
bool eraseEntity(std::vector<EntityRefPtr>& list, const Entity* entity)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == entity) {
            list.erase(it);
            return true;
        }
    return false;
}

bool holds(const std::vector<EntityRefPtr>& list, const Entity* entity)
{
    return std::any_of(list.begin(), list.end(), [entity](const EntityRefPtr& e) { return e.get() == entity; });
}

} // namespace

Trigger::Trigger() : Entity(AB_AUTOMATIC, RB_RESET, BO_NONE) { setUpdateBehaviour(UB_NOUPDATES); }

Trigger::Trigger(const Trigger& other)
    : Entity(other),
      WorldModelListener(other),
      m_triggerEnabled(other.m_triggerEnabled),
      m_minimum(other.m_minimum),
      m_maximum(other.m_maximum),
      m_position(other.m_position),
      m_orientation(other.m_orientation),
      m_inverseOrientation(other.m_inverseOrientation),
      m_radiusSquared(other.m_radiusSquared),
      m_idString(other.m_idString),
      m_nodeName(other.m_nodeName)
{
}

Trigger::~Trigger() = default;

void Trigger::getBoundingBox(Vector& minimum, Vector& maximum)
{
    // The box is given in the trigger's own space, without position or orientation.
    minimum = m_minimum;
    maximum = m_maximum;
}

void Trigger::setTriggerEnabled(bool enabled)
{
    if (enabled == m_triggerEnabled)
        return;
    // Announced before the field is written, so isTriggerEnabled still returns the old value at
    // that point.
    firePropertyChange(PROPERTY_ENABLED, &m_triggerEnabled, &enabled);
    m_triggerEnabled = enabled;
}

void Trigger::setAabox(const quarn::math::AxisAlignedBox& box)
{
    m_minimum = box.minimum;
    m_maximum = box.maximum;
    const Vector center(m_minimum.x + (m_maximum.x - m_minimum.x) / 2.0f,
                        m_minimum.y + (m_maximum.y - m_minimum.y) / 2.0f,
                        m_minimum.z + (m_maximum.z - m_minimum.z) / 2.0f);
    // Half the diagonal, squared, for the quick test in isInside: a box from (-1, -2, -2) to (1,
    // 2, 2) has the half (1, 2, 2) and the value 9.
    const Vector half(m_maximum.x - center.x, m_maximum.y - center.y, m_maximum.z - center.z);
    m_radiusSquared = half.lengthsq();
}

void Trigger::setOrientation(const quarn::math::Quaternion& orientation)
{
    m_orientation = orientation;
    // Kept in step with the orientation so that isInside need not invert it for each entity.
    m_inverseOrientation = orientation.inverse();
}

// A handler that is not in the list changes nothing. The extra reference keeps the erase from
// dropping the last one.
void Trigger::takeOut(HandlerList& list, trigger::TriggerHandler* handler)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == handler) {
            // The list's reference goes without deleting the handler.
            handler->addReference();
            list.erase(it);
            handler->removeReference();
            return;
        }
}

// ---- the world ----

void Trigger::addToWorld(LevelServices* stage)
{
    if (WorldModel* world = getWorldModel()) {
        world->registerTrigger(this);
        world->addListener(this);
    }
    Entity::addToWorld(stage);
}

void Trigger::removeFromWorld(LevelServices* stage)
{
    // Leaving the world may drop the last reference from outside, and the members are still used
    // below.
    const TriggerRefPtr self(this);
    if (WorldModel* world = getWorldModel()) {
        world->removeListener(this);
        world->unregisterTrigger(this);
    }
    // Both lists are emptied without running the leave handlers.
    m_enteredQueue.clear();
    m_insideList.clear();
    Entity::removeFromWorld(stage);
}

// ---- the trigger pass ----

bool Trigger::isInside(Entity* entity) const
{
    if (!entity || !entity->getNode())
        return false;
    const Vector& at = entity->getNode()->getTranslation();
    const Vector d(at.x - m_position.x, at.y - m_position.y, at.z - m_position.z);
    // A cheap sphere test before the rotation. It is strict, so with the initial radius of zero
    // nothing is inside; the negation also turns NaN away.
    if (!(d.lengthsq() < m_radiusSquared))
        return false;
    // Turns the offset into the box's own axes, where the test is a plain comparison per axis.
    // Only the node's origin counts, not the extent of its body.
    const Vector p = m_inverseOrientation.rotate(d);
    return m_minimum.x - TOLERANCE < p.x && p.x < m_maximum.x + TOLERANCE && m_minimum.y - TOLERANCE < p.y &&
           p.y < m_maximum.y + TOLERANCE && m_minimum.z - TOLERANCE < p.z && p.z < m_maximum.z + TOLERANCE;
}

bool Trigger::checkEntity(Entity* entity)
{
    const bool inside = isInside(entity);
    if (inside && !holds(m_insideList, entity))
        m_enteredQueue.emplace_back(entity);
    return inside;
}

void Trigger::processEntities()
{
    const TriggerRefPtr self(this);
    // Walked backwards, since handlers may shrink the list. If it drops from three entries to one
    // while index 2 is served, index 1 is skipped and index 0 still gets its turn.
    for (std::size_t i = m_insideList.size(); i-- > 0;) {
        if (i >= m_insideList.size())
            continue;
        const EntityRefPtr entity = m_insideList[i];
        if (isInside(entity.get())) {
            runHandlers(m_inHandlers, entity.get());
        } else {
            runHandlers(m_leaveHandlers, entity.get());
            // An entity that its leave handlers took out of the world is not erased here; that is
            // the part of entityRemoved.
            if (entity->getWorldModel())
                eraseEntity(m_insideList, entity.get());
        }
        if (!getWorldModel())
            return;
    }
    for (std::size_t i = m_enteredQueue.size(); i-- > 0;) {
        if (i >= m_enteredQueue.size())
            continue;
        const EntityRefPtr entity = m_enteredQueue[i];
        runHandlers(m_enterHandlers, entity.get());
        // An entity removed by its own enter handlers must not be recorded as inside.
        if (entity->getWorldModel())
            m_insideList.push_back(entity);
        if (!getWorldModel())
            return;
    }
    m_enteredQueue.clear();
}

void Trigger::runHandlers(const HandlerList& handlers, Entity* entity)
{
    const TriggerRefPtr self(this);
    const EntityRefPtr held(entity);
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        // Held for the call: a handler may delete itself from its list.
        const trigger::TriggerHandlerRefPtr handler = handlers[i];
        if (handler->canTrigger(this, entity))
            handler->trigger(this, entity);
        // Only the trigger's own removal ends the run; when just the entity is gone, the remaining
        // handlers still get it.
        if (!getWorldModel())
            return;
    }
}

void Trigger::entityRemoved(Entity* entity)
{
    // Evaluated first so that both lists are always searched. The leave handlers run once, even
    // for an entity that was only queued.
    const bool queued = eraseEntity(m_enteredQueue, entity);
    if (eraseEntity(m_insideList, entity) || queued)
        runHandlers(m_leaveHandlers, entity);
}

} // namespace quarn::pebblewick
