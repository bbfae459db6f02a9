#pragma once

#include <string>

#include "quarn/graphics/texture.h"
#include "quarn/objects/node.h"
#include "quarn/physics/particlesystem/particlesystem.h"

namespace quarn::pebblewick {

// A new node drawing the particle system as a crowd of textured quads with
// a shader of its own, set up by the "init" function of the Lua resource
// under the script key (called with the system, the crowd and the current
// level) and hung into the current level's particle scene.
//
// Null, logged, when the effect cannot be set up: no current level, no
// Lua function resource under the key, or no "init" in it. An "init" that
// fails is logged the same way; the node is not added then.
quarn::objects::NodeRefPtr createParticleSystemNode(quarn::physics::particlesystem::ParticleSystem* system,
                                                   const std::string& scriptKey,
                                                   quarn::graphics::Texture* texture);

// Queues on the current level's scheduler: after the delay the system
// stops emitting (particles alive live on). The task holds the system.
void scheduleParticleSystemStop(quarn::physics::particlesystem::ParticleSystem* system, double delay);
// Queues on the current level's scheduler: after the delay the node leaves
// its parent. The task holds the node.
void scheduleParticleSystemRemoval(quarn::objects::Node* node, double delay);

} // namespace quarn::pebblewick
