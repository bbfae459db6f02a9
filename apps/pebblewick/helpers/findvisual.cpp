/*
 * Searches a node tree recursively for a visual, stopping at the first hit.
 */
#include "apps/pebblewick/helpers/findvisual.h"

#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

quarn::objects::Visual* findVisual(quarn::objects::Node* node)
{
    // Covers a null root as well as null children, since the recursion passes through here.
    if (!node)
        return nullptr;
    if (quarn::objects::Visual* visual = node->getVisual())
        return visual;
    for (const quarn::objects::NodeRefPtr& child : node->getChildren())
        if (quarn::objects::Visual* visual = findVisual(child.get()))
            return visual;
    return nullptr;
}

} // namespace quarn::pebblewick
