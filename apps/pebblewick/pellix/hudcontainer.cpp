/*
 * Forwards updates to the held components and ties their nodes to its own.
 */
#include "apps/pebblewick/pellix/hudcontainer.h"

namespace quarn::pebblewick::pellix {

HudContainer::HudContainer(Hud* hud) : HudComponent(hud) {}

HudContainer::~HudContainer() = default;

void HudContainer::update(double time, double dt)
{
    // By index: a component may add another while it updates.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        // A reference of its own keeps the component alive and valid even if add() makes the
        // vector reallocate during the update.
        const HudComponentRefPtr component = m_components[i];
        component->update(time, dt);
    }
}

void HudContainer::add(HudComponent* component)
{
    if (!component)
        return;
    m_components.push_back(component);
    m_node->addChild(component->getNode());
}

} // namespace quarn::pebblewick::pellix
