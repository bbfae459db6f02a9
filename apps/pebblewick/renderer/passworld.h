#pragma once

#include <vector>

#include "quarn/core/identifier.h"
#include "quarn/math/orientedbox.h"

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick::renderer {

// What the game's render passes read of the level being played: which
// entity a node belongs to, the stones the player holds while aiming and
// the entities' boxes. The passes sit below the levels, the world and the
// player, so they reach them only through this interface; the level library
// installs the finder at start-up.
class PassWorld
{
public:
    // The world of the stage manager's current stage when that stage is a
    // level with a world model; null otherwise.
    using Finder = PassWorld* (*)();

    virtual ~PassWorld() = default;

    // False when the node belongs to no entity; else the entity's type.
    virtual bool findEntityType(const quarn::objects::Node* node, quarn::core::Identifier& type) const = 0;
    virtual bool hasPlayer() const = 0;
    // The player's current state is its aim state.
    virtual bool isAiming() const = 0;
    // The nodes of the stones the player's aim state holds, in its order,
    // whether or not aiming is the current state.
    virtual void heldStoneNodes(std::vector<quarn::objects::Node*>& nodes) const = 0;
    // The boxes of the world's entities of the type, in order of addition.
    virtual void entityBoxes(quarn::core::Identifier type, std::vector<quarn::math::OrientedBox>& boxes) const = 0;

    static void setFinder(Finder finder);
    static Finder getFinder();
    static PassWorld* current();
};

} // namespace quarn::pebblewick::renderer
