/*
 * Drives one creature: sets it up in the world, moves it, and answers questions about stones,
 * obstacles, holes and routes. addToWorld builds the character, the animation controller and the
 * ray testers; update then runs the base actor, the testers, the current state, the movement, the
 * animation and the stone test, in that order. The two testers' hit lists are shared state: update
 * fills and clears them over time, and the obstacle checks read them. A state may take the
 * creature out of the world, so update asks for the world model again after the state's update and
 * after the switch to the disabled state.
 */
#include "apps/pebblewick/dottie/dottie.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/actor/actoreffectcontroller.h"
#include "apps/pebblewick/dottie/dottieanimationcontroller.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/materials/pellixmaterial.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/dottiehole.h"
#include "apps/pebblewick/model/navigation.h"
#include "apps/pebblewick/model/waypoint.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

using quarn::math::Vector;
using quarn::navigation::Route;

namespace {

constexpr float PI = 3.14159265f;

// Keeps x, y and z and sets w to 1, whatever the arithmetic on positions left in w.
Vector point(const Vector& v) { return Vector(v.x, v.y, v.z, 1.0f); }

// Collects only the dynamic bodies of crystals.
class DynamicCrystalCallback : public quarn::physics::Space::CollisionCallback
{
public:
    explicit DynamicCrystalCallback(WorldModel& world) : m_world(world) {}
    bool accept(quarn::physics::Body* body) override
    {
        // The order matters: the null test guards isDynamic, and bodies that are not dynamic are
        // turned away before the entity lookup.
        return body && body->isDynamic() && Entity::entityCast<Crystal>(m_world.getEntityByBody(body));
    }

private:
    WorldModel& m_world;
};

// The box is grown by the tolerance on all six sides and its bounds count as inside. Without that,
// a flat mesh, whose box has no height, would reject a creature standing slightly above it.
bool within(const Vector& p, const quarn::math::AxisAlignedBox& box)
{
    constexpr float t = Navigation::TOLERANCE;
    return box.minimum.x - t <= p.x && p.x <= box.maximum.x + t && box.minimum.y - t <= p.y &&
           p.y <= box.maximum.y + t && box.minimum.z - t <= p.z && p.z <= box.maximum.z + t;
}

// The route over the mesh, or one without waypoints when there is none.
Route routeOn(quarn::navigation::NavMesh& mesh, const Vector& from, const Vector& to)
{
    Route route;
    if (Route::findNodePath(route, mesh, from, to)) {
        Route::collectPortals(route);
        Route::smoothPath(from, route, to, Dottie::AGENT_RADIUS);
    }
    return route;
}

// Adds up the distances between neighbouring waypoints. Waypoints at (0,0,0), (3,0,0) and (3,0,4)
// give 3 + 4 = 7. A route with no waypoints or just one gives 0, which findNearestHole treats as a
// case of its own.
float routeLength(const Route& route)
{
    float length = 0.0f;
    for (std::size_t i = 1; i < route.waypoints.size(); ++i)
        length += (route.waypoints[i] - route.waypoints[i - 1]).length();
    return length;
}

} // namespace

Dottie::Dottie()
{
    setActivationBehaviour(AB_AUTOMATIC);
    setResetBehavior(RB_RESET);
    setBodyBehavior(BO_NONE);
}

// Members missing from this list start from their initialisers in the class, so a copy shares no
// material, ray tester or target hole with its source. A new tuning field has to be added here, or
// clones fall back to its default.
Dottie::Dottie(const Dottie& other)
    : Actor(other),
      m_resource(other.m_resource),
      m_scale(other.m_scale),
      m_range(other.m_range),
      m_testForStationary(other.m_testForStationary),
      m_isPacifist(other.m_isPacifist)
{
    setPoi(true);
}

Dottie::~Dottie() = default;

// ---- the world ----

void Dottie::addToWorld(LevelServices* stage)
{
    QUARN_LOG(LOG_INFO) << "Apply dottie with " << m_resource << std::endl;
    loadScene(m_resource);
    Actor::addToWorld(stage);

    findCal3DAnimationController();
    QUARN_LOG(LOG_INFO) << "create dottie withs scale " << m_scale << std::endl;
    quarn::physics::Space* space = stage ? stage->getPhysicsSpace() : nullptr;
    if (!space && getWorldModel())
        space = getWorldModel()->getPhysicsSpace();
    // A creature of scale 0.75, as the spawner makes them, passes 0.75 and 1.5 here.
    createCharacterController(space, m_scale, 2.0f * m_scale);

    // The creature has no physical presence of its own: the states place
    // its body, and its node follows the body (see update).
    ActorCharacterController* character = getCharacterController();
    character->setEnabled(false);
    character->setDriving(false);
    if (quarn::physics::Body* body = getBody()) {
        body->setPosition(point(getResetPosition()));
        body->setEnabled(false);
    }

    DottieAnimationControllerRefPtr animation = new DottieAnimationController(this);
    setAnimationController(animation.get());
    if (quarn::cal3d::Cal3DAnimationController* cal3d = getCal3DAnimationController())
        cal3d->removeAllControllers();
    // The material was applied before the effect controller existed; one
    // whose shader could not be built has no uniforms to bind.
    if (ActorEffectController* effects = getEffectController())
        if (m_material && !m_material->isDirty())
            effects->bindMaterial(m_material.get());

    // The script's apply runs once the character and the animation controller exist. On a first
    // add the ray testers do not exist yet, so isBlockedAhead and isLowObstacleAhead answer false
    // during this call.
    if (!getEntityScript().empty())
        if (LevelServices* level = stage ? stage : LevelServices::current()) {
            const quarn::reflect::Value self(static_cast<Entity*>(this));
            level->callStageFunction(getEntityScript(), "apply", &self, 1);
        }

    // Read after the script has run, so the testers start from wherever apply left the creature.
    // The upper one sits one unit above the lower, the same offset aimRayTesters keeps later.
    const Vector at = bodyPosition();
    m_upperRayTester = new quarn::modules::ai::RayTester(at + Vector(0.0f, 1.0f, 0.0f, 0.0f), space);
    m_lowerRayTester = new quarn::modules::ai::RayTester(at, space);
    if (quarn::physics::Body* body = getBody()) {
        m_upperRayTester->addObject(body);
        m_lowerRayTester->addObject(body);
    }
    QUARN_LOG(LOG_INFO) << "Create dottie named: '" << getName() << "' " << std::endl;
}

void Dottie::removeFromWorld(LevelServices* stage)
{
    // Holds a reference until the end of the call: the base class may give up the last other one,
    // and m_targetDottieHole is still written after it.
    const DottieRefPtr self(this);
    Actor::removeFromWorld(stage);
    // Held holes would keep a world's entities alive past the world.
    m_targetDottieHole = nullptr;
}

void Dottie::applyMaterial(renderer::LevelRenderPass*)
{
    m_material = new materials::PellixMaterial;
    // Its shader needs the display's programs and the level's textures;
    // without them the creature keeps the look its model came with.
    try {
        // Without a display the shader is not built here, yet the material is still applied to the
        // node. m_material also stays set when an exception is caught below, which is why
        // addToWorld asks isDirty as well as testing for null.
        if (m_material->isDirty() && quarn::graphics::Display::displayCreated())
            m_material->shader();
        if (quarn::objects::Node* node = getNode())
            materials::applyMaterial(*m_material, *node, true);
    } catch (const quarn::core::Exception& error) {
        QUARN_LOG(LOG_WARNING) << "Dottie '" << getName() << "': its material cannot be built: " << error.what()
                               << std::endl;
    }
}

// ---- the frame ----

void Dottie::update(double time, double dt)
{
    // Keeps the object alive to the end of the frame, since a state can remove the creature from
    // its world while members are still to be read.
    const DottieRefPtr self(this);
    m_sightTimer += dt;
    // Hits are dropped once more than SIGHT_PERIOD has passed, not every frame. With steps of 0.25
    // the fourth reaches 1.0, which is not enough, and the fifth clears at 1.25; the timer
    // restarts from 0 and the extra 0.25 is lost. This runs before the enabled test, so a disabled
    // creature also forgets old hits.
    if (m_sightTimer > SIGHT_PERIOD) {
        m_sightTimer = 0.0;
        if (m_upperRayTester)
            m_upperRayTester->hits.clear();
        if (m_lowerRayTester)
            m_lowerRayTester->hits.clear();
    }
    if (!isEnabled())
        return;

    Actor::update(time, dt);
    // The testers run before the state, so the state's obstacle checks see this frame's hits, cast
    // with the aim of an earlier check.
    if (m_upperRayTester)
        m_upperRayTester->update(time, dt);
    if (m_lowerRayTester)
        m_lowerRayTester->update(time, dt);
    if (ActorState* state = getCurrentState())
        state->update(time, dt);
    // The state may have ended the creature's life.
    if (!getWorldModel())
        return;
    // Comes after the state so that a run speed or body position set in this frame takes effect in
    // the same frame.
    moveAlongHeading(dt);
    if (quarn::core::Controller* animation = getAnimationController()) {
        animation->update(time, dt);
        if (animation->isEnabled())
            animation->evaluate(time, dt);
    }

    // Without a disabled state neither test is made. The box query in isStationaryThreat is the
    // costlier part and runs only when there is no crystal contact and m_testForStationary is set.
    if (ActorState* disabled = getState(STATE_DISABLED))
        if (checkCrystalContacts(0.5f) != 0 || (m_testForStationary && isStationaryThreat())) {
            switchState(disabled);
            // Entering the state may have removed the creature, and then there is no world left to
            // update the mesh visibility for.
            if (!getWorldModel())
                return;
        }
    updateMeshVisibility();
}

void Dottie::moveAlongHeading(double dt)
{
    ActorCharacterController* character = getCharacterController();
    // An enabled character does its own moving; adding the step here as well would move the
    // creature twice.
    if (!character || character->isEnabled())
        return;
    // With the character switched off nothing else moves the creature: the
    // run speed the walking states set carries the body along its heading.
    // Nothing evaluates a switched-off character, so nothing would end a
    // jump over a low obstacle: it lands at once, or the creature would
    // count as off the ground for good and never check its way again.
    if (character->getMovementState() != quarn::physics::CharacterController::MS_GROUNDED)
        character->setMovementState(quarn::physics::CharacterController::MS_GROUNDED);
    const Vector m = character->planarMovement();
    Vector at = bodyPosition();
    // Only x and z advance, so the height stays as the states set it. A movement of (2, 0, 0) with
    // dt 0.1 shifts x by 0.2.
    if (m.x != 0.0f || m.z != 0.0f)
        at = point(at + Vector(m.x, 0.0f, m.z, 0.0f) * float(dt));
    // Written even when the creature stands still, because this call is what brings the character
    // or node to a body that a state has placed.
    setBodyPosition(at);
}

// ---- senses ----

Vector Dottie::vectorToPlayer() const
{
    WorldModel* world = getWorldModel();
    Entity* player = world ? world->getPellix() : nullptr;
    quarn::objects::Node* node = getNode();
    if (!player || !player->getNode() || !node)
        return Vector(0.0f, 0.0f, 0.0f, 1.0f);
    // Uses absolute translations, so parent nodes do not matter. The zero point returned above for
    // a missing player or node looks the same as standing exactly on the player.
    return point(player->getNode()->translationAbsolute() - node->translationAbsolute());
}

// The box reaches one unit from the node in each direction, so it is two units wide. The callback
// has already kept just crystals with dynamic bodies. With a player in the world a crystal must
// also have the dynamic body behaviour; without one, a single result is enough.
bool Dottie::isStationaryThreat()
{
    WorldModel* world = getWorldModel();
    quarn::physics::Space* space = world ? world->getPhysicsSpace() : nullptr;
    if (!space || !getNode())
        return false;
    const Vector at = getNode()->translationAbsolute();
    DynamicCrystalCallback callback(*world);
    space->boxTest(callback, quarn::math::AxisAlignedBox(at.x - 1.0f, at.y - 1.0f, at.z - 1.0f, at.x + 1.0f,
                                                         at.y + 1.0f, at.z + 1.0f));
    if (!world->getPellix())
        return !callback.results().empty();
    for (const auto& result : callback.results()) {
        Entity* crystal = world->getEntityByBody(result.body);
        if (crystal && crystal->getBodyBehavior() == BO_DYNAMIC)
            return true;
    }
    return false;
}

// In this class the testers are placed only here, when an obstacle check asks. Between checks they
// keep casting from the last position and direction they were given.
void Dottie::aimRayTesters(const Vector& direction)
{
    const Vector at = bodyPosition();
    if (m_lowerRayTester) {
        m_lowerRayTester->position = at;
        m_lowerRayTester->direction = direction;
    }
    if (m_upperRayTester) {
        m_upperRayTester->position = point(at + Vector(0.0f, 1.0f, 0.0f, 0.0f));
        m_upperRayTester->direction = direction;
    }
}

// Aims the testers first but judges the hits they already hold, so a new direction shows in the
// answer only after a later update. At least one head-height hit is needed, and no fewer than at
// the feet: 2 upper and 2 lower hits block, 1 upper and 3 lower do not.
bool Dottie::isBlockedAhead(const Vector& direction)
{
    aimRayTesters(direction);
    if (!m_upperRayTester || !m_lowerRayTester)
        return false;
    const std::size_t upper = m_upperRayTester->hits.size();
    return upper >= 1 && upper >= m_lowerRayTester->hits.size();
}

// Looks for a body in the lower tester's hits that the upper one did not hit. If the lower tester
// hit bodies A and B and the upper one only A, then B can be jumped. Other creatures of this kind
// are passed over, while a body without an entity still counts.
bool Dottie::isLowObstacleAhead(const Vector& direction)
{
    aimRayTesters(direction);
    if (!m_upperRayTester || !m_lowerRayTester)
        return false;
    WorldModel* world = getWorldModel();
    for (const auto& hit : m_lowerRayTester->hits) {
        Entity* owner = world ? world->getEntityByBody(hit.body) : nullptr;
        if (owner && owner->identifier() == IDENTIFIER)
            continue;
        bool upperToo = false;
        for (const auto& high : m_upperRayTester->hits)
            upperToo = upperToo || high.body == hit.body;
        if (upperToo)
            continue;
        // Emptying both lists keeps one obstacle from being reported again before new hits come
        // in, and makes isBlockedAhead answer false until then. The loop is walking one of these
        // lists, so the method has to return at once.
        m_lowerRayTester->hits.clear();
        m_upperRayTester->hits.clear();
        return true;
    }
    return false;
}

// ---- holes and routes ----

bool Dottie::isHoleFarFromPlayer(DottieHole* hole) const
{
    WorldModel* world = getWorldModel();
    Entity* player = world ? world->getPellix() : nullptr;
    if (!player)
        return true;
    Vector at;
    if (quarn::physics::Body* body = player->getBody())
        at = body->position();
    else if (player->getNode())
        at = player->getNode()->translationAbsolute();
    const Vector d = hole->getPosition() - at;
    // The comparison is strict: a hole exactly m_range away is still near. A hole 10 units off is
    // far for a spawned creature with range 5, but near for one with the default of 15.
    return Vector(d.x, d.y, d.z).length() > m_range * 1.0f;
}

bool Dottie::isHoleBlocked(DottieHole* hole) const
{
    WorldModel* world = getWorldModel();
    quarn::physics::Space* space = world ? world->getPhysicsSpace() : nullptr;
    if (!space)
        return false;
    const Vector& at = hole->getPosition();
    quarn::physics::Space::CollisionCallback callback;
    space->boxTest(callback, quarn::math::AxisAlignedBox(at.x - 1.0f, at.y - 1.0f, at.z - 1.0f, at.x + 1.0f,
                                                         at.y + 1.0f, at.z + 1.0f));
    for (const auto& result : callback.results()) {
        auto* crystal = Entity::entityCast<Crystal>(world->getEntityByBody(result.body));
        // All three must hold: a crystal, dynamic behaviour, and a mass strictly above the limit,
        // so a stone of exactly 200 leaves the hole open.
        if (crystal && crystal->getBodyBehavior() == BO_DYNAMIC && result.body->getMass() > BLOCKING_MASS)
            return true;
    }
    return false;
}

DottieHole* Dottie::findOtherHole()
{
    WorldModel* world = getWorldModel();
    if (!world)
        return nullptr;
    // A copy on purpose: the shuffle below would otherwise reorder the world's own list.
    std::vector<Entity*> holes = world->getEntitiesOfType(DottieHole::IDENTIFIER);
    if (holes.empty())
        return nullptr;
    // A uniform permutation on the C library's generator, which tests seed.
    for (std::size_t i = holes.size() - 1; i > 0; --i)
        std::swap(holes[i], holes[std::size_t(std::rand()) % (i + 1)]);
    for (Entity* entity : holes) {
        auto* hole = static_cast<DottieHole*>(entity);
        if (hole != m_targetDottieHole.get() && isHoleFarFromPlayer(hole) && !isHoleBlocked(hole))
            return hole;
    }
    // The fallback ignores the three conditions, so it may return the current target, a hole near
    // the player or a blocked one. With a single hole in the world the result is that hole,
    // whatever its state.
    return static_cast<DottieHole*>(holes.back());
}

DottieHole* Dottie::findNearestHole()
{
    WorldModel* world = getWorldModel();
    if (!world)
        return nullptr;
    const WorldModel::EntityList& navigations = world->getEntitiesOfType(Navigation::IDENTIFIER);
    // Takes the mesh of the first navigation entity, unlike createRoute, which picks one by its
    // box.
    quarn::navigation::NavMesh* mesh =
        navigations.empty() ? nullptr : static_cast<Navigation*>(navigations.front())->getNavMesh();
    if (!mesh)
        return nullptr;
    const Vector from = bodyPosition();
    const Vector toPlayer = vectorToPlayer();
    float best = FLT_MAX;
    DottieHole* nearest = nullptr;
    for (Entity* entity : world->getEntitiesOfType(DottieHole::IDENTIFIER)) {
        auto* hole = static_cast<DottieHole*>(entity);
        Route route;
        if (!Route::findNodePath(route, *mesh, from, hole->getPosition()))
            continue;
        Route::collectPortals(route);
        Route::smoothPath(from, route, hole->getPosition(), AGENT_RADIUS);
        const float length = routeLength(route);
        // Angle between the route's first leg and the direction to the player. A leg straight at
        // the player gives 0 and one straight away gives PI; a hole needs more than PI / 2. A
        // route of zero length has no direction, so it gets 0 and is refused.
        float leaving = PI;
        if (length == 0.0f)
            leaving = 0.0f;
        else if (route.waypoints.size() >= 2)
            leaving = (route.waypoints[1] - from).angle(toPlayer);
        // Whether the creature stands in the hole is asked without queuing
        // it as entering: the hole's own pass does that.
        if (length < best && leaving > PI / 2.0f && !isHoleBlocked(hole) && !hole->isInside(this)) {
            best = length;
            nearest = hole;
        }
    }
    return nearest;
}

// Both ends must lie in the box of the same navigation entity. The loop does not stop at a match,
// so where boxes overlap the last one in the world's list is used. The route is empty when no box
// holds both ends, the chosen entity has no mesh, or no path is found.
Route Dottie::createRoute(const Vector& target) const
{
    WorldModel* world = getWorldModel();
    if (!world)
        return Route();
    const Vector from = bodyPosition();
    Navigation* chosen = nullptr;
    for (Entity* entity : world->getEntitiesOfType(Navigation::IDENTIFIER)) {
        auto* navigation = static_cast<Navigation*>(entity);
        const quarn::math::AxisAlignedBox box = navigation->getAabox();
        if (within(from, box) && within(target, box))
            chosen = navigation;
    }
    quarn::navigation::NavMesh* mesh = chosen ? chosen->getNavMesh() : nullptr;
    return mesh ? routeOn(*mesh, from, point(target)) : Route();
}

// Takes the front of the world's list, which need not be the nearest waypoint.
Route Dottie::routeToFirstWaypoint() const
{
    WorldModel* world = getWorldModel();
    if (!world)
        return Route();
    const WorldModel::EntityList& waypoints = world->getEntitiesOfType(Waypoint::IDENTIFIER);
    if (waypoints.empty())
        return Route();
    return createRoute(static_cast<Waypoint*>(waypoints.front())->getPosition());
}

// ---- the body ----

Vector Dottie::bodyPosition() const
{
    if (quarn::physics::Body* body = getBody())
        return point(body->position());
    if (quarn::objects::Node* node = getNode())
        return point(node->getTranslation());
    return Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

void Dottie::setBodyPosition(const Vector& position)
{
    const Vector at = point(position);
    // The body is written first, then the character is warped to the same point; the node is set
    // directly only when there is no character.
    if (quarn::physics::Body* body = getBody())
        body->setPosition(at);
    if (ActorCharacterController* character = getCharacterController())
        character->warp(at);
    else if (quarn::objects::Node* node = getNode())
        node->setTranslation(at);
}

void Dottie::setVisible(bool visible)
{
    if (quarn::objects::Node* node = getNode())
        node->hide(!visible, true);
}

void Dottie::setTimeFactor(double factor)
{
    if (quarn::cal3d::Cal3DAnimationController* cal3d = getCal3DAnimationController())
        cal3d->setTimeFactor(factor);
}

double Dottie::animationDuration(const std::string& name, bool scaled) const
{
    auto* animation = getDottieAnimationController();
    if (!animation)
        return 0.0;
    const double duration = animation->findAnimation(name).animation->getDuration();
    quarn::cal3d::Cal3DAnimationController* cal3d = getCal3DAnimationController();
    const double factor = cal3d ? cal3d->getTimeFactor() : 1.0;
    // An animation of 2 seconds at time factor 4 lasts 0.5 seconds. A factor of 0 would divide by
    // zero, so the plain duration is returned instead.
    return scaled && factor != 0.0 ? duration / factor : duration;
}

// ---- properties ----

DottieHole* Dottie::getTargetDottieHole() const { return m_targetDottieHole.get(); }

// The reference keeps the hole alive until another is set or removeFromWorld clears it.
void Dottie::setTargetDottieHole(DottieHole* hole) { m_targetDottieHole = hole; }

DottieAnimationController* Dottie::getDottieAnimationController() const
{
    // Null when there is no controller or it is of another type; animationDuration relies on this
    // to answer 0.
    return dynamic_cast<DottieAnimationController*>(getAnimationController());
}

} // namespace quarn::pebblewick
