#include "apps/pebblewick/renderer/highlightvisibilitytester.h"

#include <vector>

#include "apps/pebblewick/renderer/passworld.h"

namespace quarn::pebblewick::renderer {

void HighlightVisibilityTester::test(const quarn::math::Frustum&, quarn::scene::VisibilitySet& set)
{
    set.clear();
    // The world is looked up at every test rather than kept: the compiled
    // command outlives levels, and a kept world would dangle.
    PassWorld* world = PassWorld::current();
    if (!world || !world->hasPlayer())
        return;
    std::vector<quarn::objects::Node*> nodes;
    world->heldStoneNodes(nodes);
    for (quarn::objects::Node* node : nodes)
        set.addVisible(node);
}

} // namespace quarn::pebblewick::renderer
