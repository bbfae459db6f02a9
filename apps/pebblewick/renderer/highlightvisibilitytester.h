#pragma once

#include "quarn/scene/visibilitytester.h"

namespace quarn::pebblewick::renderer {

// Sees exactly the stones the player's aim state holds, wherever they are;
// nothing without a level or a player.
class HighlightVisibilityTester : public quarn::scene::VisibilityTester
{
public:
    void test(const quarn::math::Frustum& frustum, quarn::scene::VisibilitySet& set) override;
};

} // namespace quarn::pebblewick::renderer
