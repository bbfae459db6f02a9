/*
 * Casts a ray from the player's camera to choose the object a tool acts on, and holds the frame
 * conversions and feedback helpers that go with it. ToolTarget::pick gathers every hit along the
 * ray, sorts them by distance and settles on the first one that passes its filters. A default
 * ToolTarget, with a null entity, is the answer for a missing camera, world or space as well as
 * for a plain miss, so callers test entity first. The helpers keep no state here and fetch the
 * level, profile or camera anew at each call.
 */
#include "apps/pebblewick/pellix/tooltarget.h"

#include <algorithm>
#include <vector>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/fx/typo.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/rebirth.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/ray.h"
#include "quarn/objects/camera.h"
#include "quarn/physics/body.h"
#include "quarn/physics/rayintersector.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick::pellix {

using quarn::math::Vector;
using quarn::physics::RayIntersector;

namespace {

constexpr float DIRECTION_EPSILON = 0.00001f;

// The world's own space comes first; the level's space stands in when there is no world or the
// world has none. May return null.
quarn::physics::Space* spaceOf(Pellix& player)
{
    if (WorldModel* world = player.getWorldModel())
        if (quarn::physics::Space* space = world->getPhysicsSpace())
            return space;
    LevelServices* level = playerLevel();
    return level ? level->getPhysicsSpace() : nullptr;
}

Vector bodyPosition(Pellix& player)
{
    if (quarn::physics::Body* body = player.getBody())
        return body->position();
    quarn::objects::Node* node = player.getNode();
    return node ? node->translationAbsolute() : Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

} // namespace

// The reach is measured from the camera, but inRange from the player's body. With a range of 10
// the ray runs 40 units: an object 25 from the body is still returned, with inRange false.
ToolTarget ToolTarget::pick(Pellix& player, bool needsBody)
{
    ToolTarget target;
    quarn::objects::Camera* camera = player.getCamera();
    WorldModel* world = player.getWorldModel();
    quarn::physics::Space* space = spaceOf(player);
    if (!camera || !world || !space)
        return target;
    Vector direction = camera->direction();
    if (direction.normalize() <= DIRECTION_EPSILON)
        return target;
    RayIntersector ray(quarn::math::Ray(camera->translationAbsolute(), direction));
    // All hits are needed, not just the nearest: the loop below may reject the first one and must
    // then find what lies behind it.
    ray.setMode(RayIntersector::MODE_ALL);
    const float range = player.getRange();
    space->rayTest(ray, range * REACH_FACTOR);

    std::vector<RayIntersector::Intersection> hits = ray.intersections();
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const RayIntersector::Intersection& hit : hits) {
        Entity* entity = hit.body ? world->getEntityByBody(hit.body) : nullptr;
        if (!entity || !entity->getNode() || (needsBody && !entity->getBody()) ||
            entity->identifier() == Pellix::IDENTIFIER)
            continue;
        target.entity = entity;
        target.point = Vector(hit.point.x, hit.point.y, hit.point.z, 1.0f);
        target.normal = Vector(hit.normal.x, hit.normal.y, hit.normal.z, 0.0f);
        target.inRange = (target.point - bodyPosition(player)).length() < range;
        return target;
    }
    return target;
}

// Undoes pointInWorld in reverse order. For a node at (5, 0, 0) turned half round the y axis, the
// world point (7, 0, 0) gives the offset (2, 0, 0) and then the local point (-2, 0, 0).
Vector pointInNodeFrame(quarn::objects::Node& node, const Vector& point)
{
    const Vector local = node.rotationAbsolute().inverse().rotate(point - node.translationAbsolute());
    return Vector(local.x, local.y, local.z, 1.0f);
}

Vector directionInNodeFrame(quarn::objects::Node& node, const Vector& direction)
{
    const Vector local = node.rotationAbsolute().inverse().rotate(direction);
    return Vector(local.x, local.y, local.z, 1.0f);
}

Vector pointInWorld(quarn::objects::Node& node, const Vector& local)
{
    const Vector world = node.translationAbsolute() + node.rotationAbsolute().rotate(local);
    return Vector(world.x, world.y, world.z, 1.0f);
}

void playRefusal(Pellix& player) { playSoundOnNode(player.getNode(), "sounds.pellix.thatdoesntwork"); }

void showToolBubble(const char* speaker, const std::string& text, float seconds)
{
    LevelServices* level = playerLevel();
    if (Scenario* scenario = level ? level->getScenario() : nullptr)
        scenario->showBubbleText(speaker, std::wstring(text.begin(), text.end()), seconds);
}

// The current profile is used only when the player has no progress object; a progress object
// without a profile counts nothing.
void countToolUse(Pellix& player, int stat)
{
    PlayerProgress* progress = player.getPlayerProgress();
    persistence::PlayerProfile* profile =
        progress ? progress->getProfile() : persistence::PlayerProfile::current();
    if (profile)
        profile->addStat(stat, 1);
}

void popUpWord(Pellix& player, const char* first, const char* second, const Vector& at)
{
    // Drawn before the camera is checked, so the generator advances by one value per call even
    // when no word is shown.
    const char* word = toolRandom().next() < 0.5 ? first : second;
    if (quarn::objects::Camera* camera = player.getCamera())
        showTypo(word, "materials.typo.black", camera->translationAbsolute(), at, *camera);
}

} // namespace quarn::pebblewick::pellix
