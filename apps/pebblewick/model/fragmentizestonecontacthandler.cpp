/*
 * Breaks its owner on a contact that comes later than the delay after the first one. No timer
 * runs: without a further contact after the delay, nothing breaks. Time is the frame time of the
 * other entity's world.
 */
#include "apps/pebblewick/model/fragmentizestonecontacthandler.h"

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/settings/settingsregistry.h"

namespace quarn::pebblewick {

FragmentizeStoneContactHandler::FragmentizeStoneContactHandler(Entity* owner)
    : m_owner(owner), m_delay(kernel::Settings::registryMutable().getFloatValue(
                          "game.performator.stoneContactFragmentionDelay"))
{
}

void FragmentizeStoneContactHandler::handleContact(Entity* other, const Entity::ContactList&)
{
    if (!other || !other->getWorldModel() || !other->getBody() || !m_owner)
        return;
    const double time = other->getWorldModel()->getFrameTime();
    if (m_firstContactTime < 0.0)
        m_firstContactTime = time;
    // With a delay of 0.5 and a first contact at 10.0, a contact at 10.5 does nothing and one at
    // 10.6 breaks the owner.
    if (!(time > m_firstContactTime + double(m_delay)))
        return;
    // The owner may go with the effect; the handler goes with the owner.
    EntityRefPtr owner(m_owner);
    quarn::core::RefPtr<FragmentizeStoneContactHandler> self(this);
    // The cast compares identifiers exactly, so a subclass with its own identifier takes the plain
    // removal below.
    if (auto* crystal = Entity::entityCast<Crystal>(owner.get()))
        crystal->createDeleteEffect();
    else if (WorldModel* world = owner->getWorldModel())
        world->removeEntity(owner.get());
    owner->removeContactHandler(this);
}

} // namespace quarn::pebblewick
