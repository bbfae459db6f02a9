#include "quarn/modules/ai/raytester.h"

#include <algorithm>

#include "quarn/math/matrix.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/ray.h"
#include "quarn/physics/space.h"

namespace quarn::modules::ai {

using quarn::math::Vector;

namespace {

Vector normalized(const Vector& v)
{
    const float length = v.length();
    return Vector(v.x / length, v.y / length, v.z / length);
}

} // namespace

quarn::math::Random& rayTesterRandom()
{
    static quarn::math::Random random;
    return random;
}

RayTester::RayTester(const Vector& position, quarn::physics::Space* space) : space(space), position(position) {}

void RayTester::update(double, double deltaTime)
{
    elapsed += float(deltaTime);
    // Integer rate 0 gives an infinite interval: the tester never fires.
    if (elapsed > 1.0f / float(rate)) {
        elapsed = 0.0f;
        castRay();
    }
}

void RayTester::castRay()
{
    const Vector side = quarn::math::Quaternion(direction, 1.5707963705062866f).matrix().multiply3(axis);
    const float u = float(rayTesterRandom().next()) - 0.5f;
    const float v = float(rayTesterRandom().next()) - 0.5f;
    // A zero axis or direction has no spread or heading: casting would send a
    // NaN ray into the world.
    if (axis.lengthsq() == 0.0f || direction.lengthsq() == 0.0f || !space)
        return;
    const Vector a = normalized(axis);
    const Vector s = normalized(side);
    const Vector start = position + a * (u * startAxisSpread) + s * (v * startSideSpread);
    const Vector end =
        position + normalized(direction) * length + a * (u * endAxisSpread) + s * (v * endSideSpread);
    // The space scales the direction by the length it is given, so the ray
    // is handed over as a unit of the length: it then ends at `end`, and hit
    // distances come back in world units.
    if (length <= 0.0f)
        return;
    const Vector reach = end - start;
    quarn::physics::RayIntersector intersector(
        quarn::math::Ray(Vector(start.x, start.y, start.z, position.w),
                         Vector(reach.x / length, reach.y / length, reach.z / length)));
    intersector.setMode(quarn::physics::RayIntersector::MODE_ALL);
    space->rayTest(intersector, length);
    for (const auto& hit : intersector.intersections())
        if (!isIgnored(hit.body) && !isHit(hit.body))
            hits.push_back(hit);
}

bool RayTester::addObject(quarn::physics::Body* body)
{
    if (isIgnored(body))
        return false;
    ignored.push_back(body);
    return true;
}

bool RayTester::isIgnored(const quarn::physics::Body* body) const
{
    return std::find(ignored.begin(), ignored.end(), body) != ignored.end();
}

bool RayTester::isHit(const quarn::physics::Body* body) const
{
    return std::any_of(hits.begin(), hits.end(), [body](const auto& hit) { return hit.body == body; });
}

} // namespace quarn::modules::ai
