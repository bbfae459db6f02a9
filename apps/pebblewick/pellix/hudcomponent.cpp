/*
 * Gives each component a scene node of its own and keeps m_visible in step with the hide flag set
 * on that node.
 */
#include "apps/pebblewick/pellix/hudcomponent.h"

namespace quarn::pebblewick::pellix {

HudComponent::HudComponent(Hud* hud) : m_hud(hud), m_node(new quarn::objects::Node) {}

HudComponent::~HudComponent() = default;

void HudComponent::update(double, double) {}

void HudComponent::show()
{
    m_node->hide(false, true);
    m_visible = true;
}

void HudComponent::hide()
{
    m_node->hide(true, true);
    m_visible = false;
}

} // namespace quarn::pebblewick::pellix
