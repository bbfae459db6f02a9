/*
 * Derives the node from each new controllable; one that is no node counts as null.
 */
#include "quarn/logic/nodecontroller.h"

#include "quarn/objects/node.h"

namespace quarn::logic {

void NodeController::controllableChanged(quarn::core::Controllable* controllable)
{
    quarn::core::Controller::controllableChanged(controllable);
    auto* node = dynamic_cast<quarn::objects::Node*>(controllable);
    if (node != m_node) {
        // Runs before the store, so getNode still returns the previous node inside the hook.
        nodeChanged(node);
        m_node = node;
    }
}

} // namespace quarn::logic
