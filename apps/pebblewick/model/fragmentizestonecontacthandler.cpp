#include "apps/pebblewick/model/fragmentizestonecontacthandler.h"

namespace quarn::pebblewick {

FragmentizeStoneContactHandler::FragmentizeStoneContactHandler(Entity* owner) : m_owner(owner), m_delay(0.0f) {}

void FragmentizeStoneContactHandler::handleContact(Entity*, const Entity::ContactList&) {}

} // namespace quarn::pebblewick
