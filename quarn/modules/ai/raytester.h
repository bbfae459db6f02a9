#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/math/random.h"
#include "quarn/math/vector.h"
#include "quarn/physics/rayintersector.h"

namespace quarn::physics {
class Body;
class Space;
}

namespace quarn::modules::ai {

// The generator every ray tester draws from; start-up seeds it.
quarn::math::Random& rayTesterRandom();

// Probes the world around a point: at a fixed rate it casts one ray from a
// random point of a small rectangle along its direction and records each
// newly hit body once. The owner moves it, reads and clears the hits.
class RayTester : public quarn::core::Updateable, public quarn::core::RefCounted
{
public:
    RayTester(const quarn::math::Vector& position, quarn::physics::Space* space);

    void update(double time, double deltaTime) override;
    void castRay();
    // False when the body was ignored already.
    bool addObject(quarn::physics::Body* body);

    quarn::physics::RayIntersector::IntersectionList hits;
    std::vector<quarn::physics::Body*> ignored;
    quarn::physics::Space* space;
    quarn::math::Vector position;
    quarn::math::Vector axis = quarn::math::Vector::AXIS_Y;
    quarn::math::Vector direction = quarn::math::Vector::AXIS_X;
    std::int32_t rate = 20;
    float length = 2.0f;
    float startSideSpread = 1.0f;
    float startAxisSpread = 1.0f;
    float endSideSpread = 1.0f;
    float endAxisSpread = 1.0f;
    float elapsed = 0.0f;

private:
    bool isIgnored(const quarn::physics::Body* body) const;
    bool isHit(const quarn::physics::Body* body) const;
};

using RayTesterRefPtr = quarn::core::RefPtr<RayTester>;

} // namespace quarn::modules::ai
