#pragma once

#include <cstdint>
#include <string>

#include "quarn/math/vector.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

// What a vegetation scatters: a model, how many copies per 100 units of
// emitter weight, their size with a random variance, up to two random
// rotation axes and where the merged copies hang.
struct Stamp
{
    // Asset key of the scene to copy.
    std::string resource;
    // Material resource bound to the merged mesh; empty means none.
    std::string material = "materials.hatch";
    quarn::math::Vector scale{1.0f, 1.0f, 1.0f, 1.0f};
    // Random size variation per axis.
    quarn::math::Vector variance{0.0f, 0.0f, 0.0f, 1.0f};
    // Random rotation axes; (0, 0, 0) means none.
    quarn::math::Vector rotationAxis0{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector rotationAxis1{0.0f, 0.0f, 0.0f, 1.0f};
    // Parent of the merged mesh; none means the vegetation's own node. Held,
    // since the script that sets it may drop its own reference before the
    // vegetation uses it.
    quarn::objects::NodeRefPtr node;
    // Copies per 100 units of emitter weight.
    std::int32_t amount = 10;

    quarn::objects::Node* getNode() const { return node.get(); }
    void setNode(quarn::objects::Node* value) { node = value; }
};

} // namespace quarn::pebblewick
