#pragma once

#include <vector>

#include "quarn/math/vector.h"

namespace quarn::pebblewick {

class Entity;

// The distance activation of a world model: which entities take part in the
// simulation near the point P within the range R. Piles of touching dynamic
// bodies switch as one group.
namespace activation {

// Groups are the ones a search over every pair would give; a grid of cells
// only narrows the pairs that are compared.
void run(const std::vector<Entity*>& list, const quarn::math::Vector& point, float range);

} // namespace activation

} // namespace quarn::pebblewick
