#pragma once

#include "apps/pebblewick/model/entity.h"

namespace quarn::pebblewick {

// Hung on a thrown stone: breaks the stone, with effects, once delay
// seconds have passed since its first contact.
class FragmentizeStoneContactHandler : public Entity::ContactHandler
{
public:
    // The delay is the setting "game.performator.stoneContactFragmentionDelay".
    explicit FragmentizeStoneContactHandler(Entity* owner);
    FragmentizeStoneContactHandler(Entity* owner, float delay) : m_owner(owner), m_delay(delay) {}

    void handleContact(Entity* other, const Entity::ContactList& contacts) override;

    float getDelay() const { return m_delay; }
    double getFirstContactTime() const { return m_firstContactTime; }

private:
    Entity* m_owner;
    float m_delay;
    double m_firstContactTime = -1.0;
};

} // namespace quarn::pebblewick
