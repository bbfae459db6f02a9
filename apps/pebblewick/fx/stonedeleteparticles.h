#pragma once

namespace quarn::pebblewick {

class Entity;

// Particle bursts where a stone is deleted, on the current level's particle
// scene.
//
// Records its calls (in recordedFunctionCalls) until the effects land.
void spawnStoneDeleteParticles(Entity* entity);

} // namespace quarn::pebblewick
