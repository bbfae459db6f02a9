/*
 * Keeps a state's active flag and finds its stone through the controller. Nothing is cached, so a
 * state sees at once when its controller is attached elsewhere or detached.
 */
#include "apps/pebblewick/model/stone/stonestate.h"

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/stone/stonecontroller.h"

namespace quarn::pebblewick::stone {

StoneState::~StoneState()
{
    m_stoneController = nullptr;
}

void StoneState::start()
{
    // Set before the hook, so onStart() already sees an active state.
    m_active = true;
    onStart();
}

void StoneState::stop()
{
    m_active = false;
    onStop();
}

Entity* StoneState::getStone() const
{
    return m_stoneController ? m_stoneController->getStone() : nullptr;
}

quarn::physics::Body* StoneState::getBody() const
{
    Entity* stone = getStone();
    return stone ? stone->getBody() : nullptr;
}

} // namespace quarn::pebblewick::stone
