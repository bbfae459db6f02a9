#pragma once

#include "apps/pebblewick/model/statical.h"

namespace quarn::pebblewick {

// A piece that is never drawn but casts shadows. It shares the Statical
// identifier, so the world model files it among the statical pieces.
class ShadowGhostObject : public Statical
{
public:
    ShadowGhostObject();
    ShadowGhostObject(const ShadowGhostObject& other) = default;

    Entity* clone() const override { return new ShadowGhostObject(*this); }
    // No material, script or body: the node is hidden with its whole tree,
    // cast as a hidden shadow caster and hung under the parent node or the
    // stage's root.
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
};

} // namespace quarn::pebblewick
