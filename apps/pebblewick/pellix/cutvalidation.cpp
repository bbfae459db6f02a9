/*
 * Decides whether an aimed line may cut and fills the plan the cut is run from. validateCut casts
 * a fan of rays from the camera through the line and gathers one record per entity hit, holding
 * its samples and its range of t, where 0 is the line's start and 1 its end. The records then pass
 * through filters for cut boxes, covering objects, uncuttable stones, distance and stones the line
 * does not fully cross. The order matters, since later steps rely on flags, limits and sample
 * order left by earlier ones. A refusal leaves a message and an empty stone list.
 */
#include <algorithm>
#include <cmath>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/cutmechanics.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/objects/node.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick::pellix::cutmechanics {

using quarn::math::Vector;
using quarn::physics::RayIntersector;

namespace {

constexpr float T_EPSILON = 0.00001f;
// A power of two, so adding it up is exact and the last ray has t = 1 precisely. The next value,
// 1.03125, lies just above SWEEP_END and ends the loop.
constexpr float SWEEP_STEP = 0.03125f;
constexpr float SWEEP_END = 1.03124f;
constexpr float SWEEP_LENGTH_FACTOR = 4.0f;
constexpr float MIN_LINE_ANGLE = 0.01f;
constexpr float VIEW_RAY_REACH = 8.0f;

Vector asPoint(Vector v)
{
    v.w = 1.0f;
    return v;
}

bool isCrystal(const Entity* entity) { return entity && entity->identifier() == Crystal::IDENTIFIER; }

bool contains(const MarkedStoneList& records, const Entity* entity)
{
    std::size_t position = 0;
    return findMarkedStone(records, entity, position);
}

// The pointer leads into the list and is good until the list changes.
const MarkedStone* find(const MarkedStoneList& records, const Entity* entity)
{
    std::size_t position = 0;
    return findMarkedStone(records, entity, position) ? &records[position] : nullptr;
}

// The samples of a record from index `from` on whose t lies within the
// tolerance of `t`, as [from, end).
std::size_t groupEnd(const std::vector<RayHitSample>& samples, std::size_t from, float t)
{
    // Compares with the given t, not with the previous sample, so a group cannot drift. Samples of
    // one ray have to lie side by side, as the sweep appends them.
    std::size_t end = from;
    while (end < samples.size() && std::fabs(samples[end].t - t) < T_EPSILON)
        ++end;
    return end;
}

// Touching ends count: 0.2 to 0.4 overlaps 0.4 to 0.6. The tests run both ways so that a range
// lying wholly inside the other is found too.
bool overlaps(const MarkedStone& a, const MarkedStone& b)
{
    auto within = [](float v, const MarkedStone& r) { return v >= r.m_tMin && v <= r.m_tMax; };
    return within(a.m_tMin, b) || within(a.m_tMax, b) || within(b.m_tMin, a) || within(b.m_tMax, a);
}

// Cuts a static crystal's range back to the longer side of its cut box.
void trimByCutBox(MarkedStone& crystal, const MarkedStone& box)
{
    // A box wholly in one half leaves the crystal the side that holds the line's middle. Across
    // the middle the two sides are compared: a box from 0.45 to 0.6 leaves 0.45 before it and 0.4
    // after, so m_tMax becomes 0.45; one from 0.3 to 0.6 sets m_tMin to 0.6.
    const float a = box.m_tMin;
    const float b = box.m_tMax;
    if (a > 0.5f)
        crystal.m_tMax = std::min(crystal.m_tMax, a);
    else if (b < 0.5f)
        crystal.m_tMin = std::max(crystal.m_tMin, b);
    else if (a > 1.0f - b)
        crystal.m_tMax = a;
    else
        crystal.m_tMin = b;
    // Samples on the new limits go as well. If none is left, checkRange finds nothing in reach and
    // drops the stone.
    auto& samples = crystal.m_samples;
    samples.erase(std::remove_if(samples.begin(), samples.end(),
                                 [&](const RayHitSample& s) { return !(s.t > crystal.m_tMin && s.t < crystal.m_tMax); }),
                  samples.end());
}

bool refuse(CutPlan& plan, const char* message)
{
    plan.m_message = message;
    plan.m_markedStones.clear();
    return false;
}

} // namespace

// Compares by identity. When nothing is found, position keeps its old value.
bool findMarkedStone(const MarkedStoneList& records, const Entity* entity, std::size_t& position)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].m_entity.get() == entity) {
            position = i;
            return true;
        }
    }
    return false;
}

// Wipes what an earlier aim left in the plan. The distance limits set here, 0 and the aim's range,
// hold unless checkDistances finds a crystal.
void updateLinePoints(CutPlan& plan, const AimLine& aim)
{
    plan.m_markedStones.clear();
    plan.m_cutRangeStart = 0.0f;
    plan.m_cutRangeEnd = 1.0f;
    plan.m_laserPath = quarn::math::Spline(3);
    plan.m_lineStart = aim.lineStart;
    plan.m_lineEnd = aim.lineEnd;
    plan.m_targetPoint = aim.targetPoint;
    plan.m_cameraPosition = aim.camera ? asPoint(aim.camera->translationAbsolute()) : Vector();
    plan.m_viewDirection = asPoint((plan.m_targetPoint - plan.m_cameraPosition).normalized());
    plan.m_minDistance = 0.0f;
    plan.m_maxDistance = aim.range;
    plan.m_targetStone = MarkedStone(aim.target, 1000.0f);
    plan.m_message.clear();
}

// Measures the line as the camera sees it: a long line pointing straight away from the camera has
// an angle near 0 and is too short.
bool isLineLongEnough(const CutPlan& plan)
{
    const Vector a = plan.m_lineStart - plan.m_cameraPosition;
    const Vector b = plan.m_lineEnd - plan.m_cameraPosition;
    return a.angle(b) > MIN_LINE_ANGLE;
}

// Returns all hits, nearest first; firstCrystalHit and the beam's sparks take the first match and
// depend on that order. Hits at equal distance keep the order the physics gave them.
HitList castRay(const quarn::math::Ray& ray, float length, quarn::physics::Space& space)
{
    RayIntersector intersector(ray);
    intersector.setMode(RayIntersector::MODE_ALL);
    space.rayTest(intersector, length);
    HitList hits = std::move(intersector.intersections());
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayIntersector::Intersection& a, const RayIntersector::Intersection& b) {
                         return a.distance < b.distance;
                     });
    return hits;
}

// The reference may dangle once another record is added, as the vector can move its contents;
// finish with it before the next call.
MarkedStone& addRayHit(Entity* entity, MarkedStoneList& records)
{
    std::size_t position = 0;
    if (findMarkedStone(records, entity, position))
        return records[position];
    records.emplace_back(entity);
    return records.back();
}

// Has to be called with rising t, because occludes walks the samples in that order. An entity hit
// several times by one ray gets several samples with the same t.
void collectRayHits(const HitList& hits, const Vector& direction, float t, const WorldModel& world,
                    MarkedStoneList& records)
{
    for (const auto& hit : hits) {
        Entity* entity = world.getEntityByBody(hit.body);
        if (!entity || entity->identifier() == entitytypes::PELLIX)
            continue;
        MarkedStone& record = addRayHit(entity, records);
        // The normal is turned round so that a ray meeting the surface head-on has an angle of 0.
        const Vector negatedNormal(-hit.normal.x, -hit.normal.y, -hit.normal.z);
        record.m_samples.push_back(RayHitSample{hit.point, direction.angle(negatedNormal), t, hit.distance});
        record.m_tMin = std::min(record.m_tMin, t);
        record.m_tMax = std::max(record.m_tMax, t);
        record.m_minHitDistance = std::min(record.m_minHitDistance, hit.distance);
        if (isCrystal(entity))
            record.m_crystal = static_cast<Crystal*>(entity);
    }
}

// Looks past other entities, so a crystal behind something else is still found. The result points
// into hits and lives no longer than that list.
const RayIntersector::Intersection* firstCrystalHit(const HitList& hits, const WorldModel& world)
{
    for (const auto& hit : hits)
        if (isCrystal(world.getEntityByBody(hit.body)))
            return &hit;
    return nullptr;
}

void checkDistances(CutPlan& plan, const WorldModel& world, quarn::physics::Space& space)
{
    const HitList hits =
        castRay(quarn::math::Ray(plan.m_cameraPosition, plan.m_viewDirection), plan.m_maxDistance, space);
    const RayIntersector::Intersection* hit = firstCrystalHit(hits, world);
    if (!hit)
        return;
    const float distance = (asPoint(hit->point) - plan.m_cameraPosition).length();
    plan.m_minDistance = kernel::Settings::registryMutable().getFloatValue("pellix.laser.mindistance");
    // With a range of 50, a crystal 10 away brings the limit to 18, while one 45 away leaves it at
    // 50.
    plan.m_maxDistance = std::min(plan.m_maxDistance, distance + VIEW_RAY_REACH);
}

// One shared ray is enough, provided that all hits of a on it lie before all hits of b. With a at
// 3 and 4 and b at 5, a hides b; with a at 3 and 6 this ray proves nothing and the next is tried.
bool occludes(const MarkedStone& a, const MarkedStone& b)
{
    if (!overlaps(a, b))
        return false;
    const auto& as = a.m_samples;
    const auto& bs = b.m_samples;
    for (std::size_t i = 0; i < as.size();) {
        const float t = as[i].t;
        const std::size_t aEnd = groupEnd(as, i, t);
        float aFarthest = as[i].distance;
        for (std::size_t k = i; k < aEnd; ++k)
            aFarthest = std::max(aFarthest, as[k].distance);
        // Both records come from the same sweep, so an equal t means the same ray.
        auto match = std::find_if(bs.begin(), bs.end(),
                                  [t](const RayHitSample& s) { return std::fabs(s.t - t) <= T_EPSILON; });
        if (match != bs.end()) {
            const std::size_t from = std::size_t(match - bs.begin());
            const std::size_t bEnd = groupEnd(bs, from, match->t);
            float bNearest = bs[from].distance;
            for (std::size_t k = from; k < bEnd; ++k)
                bNearest = std::min(bNearest, bs[k].distance);
            if (aFarthest < bNearest)
                return true;
        }
        i = aEnd;
    }
    return false;
}

// Trims a copy, so the swept records stay as they were and a cut box can be looked up wherever it
// stands in the list.
void collectMarkedStones(const MarkedStoneList& in, MarkedStoneList& out)
{
    for (const MarkedStone& source : in) {
        MarkedStone record = source;
        Crystal* crystal = record.m_crystal.get();
        if (crystal && crystal->getBodyBehavior() == Entity::BO_STATIC) {
            const MarkedStone* box = find(in, crystal->getCutBox());
            if (box && occludes(*box, record))
                trimByCutBox(record, *box);
        }
        // Cut boxes end here; passed on, they would count as covering objects in filterOverlapping
        // and remove the crystals they were meant to trim.
        if (record.m_entity && record.m_entity->identifier() == CutBox::IDENTIFIER)
            continue;
        out.push_back(std::move(record));
    }
}

// Crystals do not cover one another, so several in a row can be cut together. Records of other
// things serve as possible covers and are then dropped.
void filterOverlapping(const MarkedStoneList& in, MarkedStoneList& out)
{
    for (const MarkedStone& record : in) {
        if (!record.m_crystal)
            continue;
        const bool covered = std::any_of(in.begin(), in.end(), [&](const MarkedStone& other) {
            return !other.m_crystal && occludes(other, record);
        });
        if (!covered)
            out.push_back(record);
    }
}

// Sets the flags in the input list, because validateCut reads them there to choose its message.
// One sample below the minimum rejects a stone, while one below the maximum is enough to reach it:
// with limits 1 and 10, distances 12 and 9 pass, 9 and 0.5 do not.
void checkRange(const Vector& playerPosition, const CutPlan& plan, MarkedStoneList& in, MarkedStoneList& out)
{
    const Vector player = asPoint(playerPosition);
    for (MarkedStone& record : in) {
        bool inReach = false;
        for (const RayHitSample& sample : record.m_samples) {
            const float distance = (asPoint(sample.position) - player).length();
            if (distance < plan.m_minDistance) {
                record.m_tooClose = true;
                break;
            }
            if (distance < plan.m_maxDistance)
                inReach = true;
        }
        // Leaving the loop early can set this flag along with m_tooClose, which is why validateCut
        // asks for m_tooClose first.
        record.m_tooFar = !inReach;
        if (!record.m_tooClose && !record.m_tooFar)
            out.push_back(record);
    }
}

// Gaps between stones are included: 0.2 to 0.4 and 0.5 to 0.7 give 0.2 to 0.7. Without stones the
// range stays reversed, 1 to 0, and the cut animation skips its sweep.
void updateCutRange(CutPlan& plan)
{
    float start = 1.0f;
    float end = 0.0f;
    for (const MarkedStone& record : plan.m_markedStones) {
        start = std::min(start, record.m_tMin);
        end = std::max(end, record.m_tMax);
    }
    plan.m_cutRangeStart = start;
    plan.m_cutRangeEnd = end;
}

void validateCut(CutPlan& plan, const AimLine& aim)
{
    updateLinePoints(plan, aim);
    if (!isLineLongEnough(plan)) {
        refuse(plan, MESSAGE_LINE_TOO_SHORT);
        return;
    }
    const float start[3] = {plan.m_lineStart.x, plan.m_lineStart.y, plan.m_lineStart.z};
    const float end[3] = {plan.m_lineEnd.x, plan.m_lineEnd.y, plan.m_lineEnd.z};
    // The straight line is the base of the path; the sweep adds points on the crystals it meets.
    plan.m_laserPath.addControlPoint(0.0f, start);
    plan.m_laserPath.addControlPoint(1.0f, end);
    if (!aim.world || !aim.world->getPhysicsSpace()) {
        refuse(plan, MESSAGE_NOTHING_MARKED);
        return;
    }
    const WorldModel& world = *aim.world;
    quarn::physics::Space& space = *world.getPhysicsSpace();
    Entity* target = aim.target;

    // The sweep: 33 rays from the camera through the line, t stepping by 1/32.
    MarkedStoneList swept;
    for (float t = 0.0f; t <= SWEEP_END; t += SWEEP_STEP) {
        const Vector through = plan.m_lineStart * (1.0f - t) + plan.m_lineEnd * t;
        const Vector direction = asPoint((asPoint(through) - plan.m_cameraPosition).normalized());
        // The rays reach four times the range, so a stone beyond it still gets a record and can be
        // refused as too far.
        const HitList hits =
            castRay(quarn::math::Ray(plan.m_cameraPosition, direction), aim.range * SWEEP_LENGTH_FACTOR, space);
        collectRayHits(hits, direction, t, world, swept);
        if (const RayIntersector::Intersection* hit = firstCrystalHit(hits, world)) {
            const float point[3] = {hit->point.x, hit->point.y, hit->point.z};
            plan.m_laserPath.addControlPoint(t, point);
        }
    }
    // Has to come before checkRange, which uses the limits set here.
    checkDistances(plan, world, space);

    MarkedStoneList collected;
    collectMarkedStones(swept, collected);
    MarkedStoneList uncovered;
    filterOverlapping(collected, uncovered);
    // Also refuses a target crystal that no ray of the sweep met.
    if (isCrystal(target) && !contains(uncovered, target)) {
        refuse(plan, MESSAGE_COVERED);
        return;
    }

    MarkedStoneList cuttable;
    for (const MarkedStone& record : uncovered)
        if (record.m_crystal && record.m_entity->getCantCutText().empty())
            cuttable.push_back(record);
    // The target's own text goes before the general message, even if the target is no crystal.
    if (cuttable.empty()) {
        const bool ownText = target && !target->getCantCutText().empty();
        plan.m_message = ownText ? target->getCantCutText() : std::string(MESSAGE_NOTHING_MARKED);
        plan.m_markedStones.clear();
        return;
    }

    MarkedStoneList inRange;
    checkRange(aim.playerPosition, plan, cuttable, inRange);
    // A target that is not among the cuttable stones, such as one that is no crystal, has no
    // record here and does not stop the others from being cut.
    if (target && !contains(inRange, target)) {
        if (const MarkedStone* record = find(cuttable, target)) {
            if (record->m_tooClose) {
                refuse(plan, MESSAGE_TOO_CLOSE);
                return;
            }
            if (record->m_tooFar) {
                refuse(plan, MESSAGE_TOO_FAR);
                return;
            }
        }
    }

    // The rays at t = 0 and t = 1 have to miss a stone for the line to cross it fully: 0 to 0.3 is
    // dropped, 0.03125 to 0.3 stays. Other stones go silently; the target crystal refuses the cut.
    MarkedStoneList covered;
    for (const MarkedStone& record : inRange)
        if (record.m_tMin > T_EPSILON && record.m_tMax < 1.0f - T_EPSILON)
            covered.push_back(record);
    if (isCrystal(target) && contains(cuttable, target) && !contains(covered, target)) {
        refuse(plan, MESSAGE_NOT_WHOLE);
        return;
    }
    // The filters kept the order in which the sweep first met the stones, and the cut animation
    // leaves the first of them to the finish task. The range is taken from the plan's list, so the
    // list has to be in place first.
    plan.m_markedStones = std::move(covered);
    updateCutRange(plan);
}

} // namespace quarn::pebblewick::pellix::cutmechanics
