#pragma once

#include "quarn/physics/rayintersector.h"

namespace quarn::pebblewick::pellix::walkstate {

// A ray that sees through one collision object: the player's own capsule,
// which would otherwise stand in the way of every ray cast from behind it.
class AVoidSelfCollision : public quarn::physics::RayIntersector
{
public:
    AVoidSelfCollision(const quarn::math::Ray& ray, const quarn::physics::Body* self)
        : RayIntersector(ray), m_self(self)
    {
    }

    bool accept(quarn::physics::Body* body) override { return body != m_self; }

private:
    const quarn::physics::Body* m_self;
};

} // namespace quarn::pebblewick::pellix::walkstate
