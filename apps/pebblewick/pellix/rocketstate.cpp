/*
 * Fires a rocket at a picked entity, sticks it there and lets it push the entity. The phases run
 * from idle through armed and flying to placed and burning: tasks drive the first steps,
 * checkArrival places the rocket, and a further press of the rocket tool ignites it. Rocket moves
 * along the spline that RocketState builds and extends, and both compare the same flight time with
 * flightEnd. The target is kept as a point and a normal in its own frame, so it may move
 * meanwhile. Leaving the state clears everything except a placed rocket, which waits for the next
 * entry.
 */
#include "apps/pebblewick/pellix/rocketstate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/fx/particlesystemnode.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/pellix/hudquad.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/lookcamerastrategy.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/tooltarget.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/camera.h"
#include "quarn/physics/body.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick::pellix::rocketstate {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::physics::particlesystem::ParticleSystem;
using quarn::physics::particlesystem::ParticleSystemRefPtr;

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float PI = std::numbers::pi_v<float>;
// Compared with a squared length, so it stands for a length of 0.1.
constexpr float NORMAL_MINIMUM = 0.01f;
constexpr float UPRIGHT_ANGLE = 0.1f;
// This is pi less 0.1, the mirror of UPRIGHT_ANGLE at the other end of the half turn.
constexpr float DOWNRIGHT_ANGLE = 3.0415928f;

float setting(const char* key) { return kernel::Settings::registryMutable().getFloatValue(key); }

Vector pointOf(const Vector& v) { return Vector(v.x, v.y, v.z, 1.0f); }

// A particle system drawn by a node of the current level; the node is null
// (logged by the maker) when the effect cannot be set up.
quarn::objects::NodeRefPtr particleNode(ParticleSystem& system, const char* script, const char* textureKey)
{
    auto* texture = quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(textureKey);
    return createParticleSystemNode(&system, script, texture);
}

// Nodes without a visual are not marked, but the walk still goes on below them.
void castShadows(quarn::objects::Node& node)
{
    if (node.getVisual())
        node.setShadowMode(quarn::objects::Node::SHADOW_CASTER);
    for (const quarn::objects::NodeRefPtr& child : node.getChildren())
        castShadows(*child);
}

// A copy of the scene resource casting shadows with the material; an empty
// node (logged) when the resource is missing.
quarn::objects::NodeRefPtr rocketModel(const char* key, materials::DefaultMaterial* material)
{
    quarn::objects::Node* model = quarn::assets::ResourceManager::instance().getResourceAs<quarn::objects::Node>(key);
    if (!model) {
        QUARN_LOG(LOG_WARNING) << "No model " << key << std::endl;
        return new quarn::objects::Node;
    }
    // The resource belongs to the manager and may be in use elsewhere, so the shadow mode and the
    // material go onto a clone.
    quarn::objects::NodeRefPtr copy = model->clone();
    castShadows(*copy);
    if (material)
        materials::applyMaterial(*material, *copy, true);
    return copy;
}

void detach(quarn::objects::Node* node)
{
    if (node)
        if (quarn::objects::Node* parent = node->getParent())
            parent->removeChild(node);
}

// Either of two keys with even odds.
const char* either(const char* first, const char* second) { return toolRandom().next() < 0.5 ? first : second; }

controllers::AnimationController* animationOf(const RocketState& state)
{
    Pellix* player = state.getPellix();
    return player ? player->getPellixAnimationController() : nullptr;
}

} // namespace

// ---- the rocket ----

Rocket::Rocket(RocketState* state) : GenericEntity(AB_AUTOMATIC), m_state(state)
{
    setResetBehavior(RB_REMOVE);
    setBodyBehavior(BO_DYNAMIC);
    setType(TYPE);
    auto* material =
        quarn::assets::ResourceManager::instance().getResourceAs<materials::DefaultMaterial>("materials.plainshadow");
    m_closedModel = rocketModel("rocketclosed", material);
    m_openModel = rocketModel("rocketopen", material);
    quarn::objects::NodeRefPtr node = new quarn::objects::Node;
    // The node starts with the closed model alone. Both models are also held by members, so taking
    // one off the node in hideModels does not destroy it.
    node->addChild(m_closedModel.get());
    setNode(node.get());
    m_flyingParticles = new ParticleSystem;
    m_flyingSmokeNode =
        particleNode(*m_flyingParticles, "scripts.particles.rocketflyingsmoke", "textures.particles.rocketparticle");
    if (m_flyingSmokeNode)
        node->addChild(m_flyingSmokeNode.get());
}

void Rocket::addToWorld(LevelServices* stage)
{
    quarn::objects::Node* fluff = stage ? stage->getFluffScene() : nullptr;
    if (fluff && getNode())
        fluff->addChild(getNode());
}

// Detaches from whatever parent the node has now, since after checkArrival that is the target's
// node and no longer the fluff scene.
void Rocket::removeFromWorld(LevelServices*) { detach(getNode()); }

// Both models come off first, so at most one of them hangs on the node.
void Rocket::showModel(quarn::objects::Node* model)
{
    hideModels();
    if (model && getNode())
        getNode()->addChild(model);
}

// Only the models go; the smoke node stays attached, and its output is controlled separately.
void Rocket::hideModels()
{
    if (quarn::objects::Node* node = getNode()) {
        node->removeChild(m_openModel.get());
        node->removeChild(m_closedModel.get());
    }
}

// The left factor acts first: the model is tipped about its x axis, then turned to the direction.
Quaternion Rocket::noseAlong(const Vector& direction)
{
    return Quaternion(Vector(1.0f, 0.0f, 0.0f), NOSE_TURN) *
           Quaternion::lookAtQuaternion(Vector(0.0f, 0.0f, 0.0f), direction, Vector(0.0f, 1.0f, 0.0f));
}

// Past the end of the path the pose is left alone, because by then checkArrival sets it in the
// target's frame. The flight time still goes on growing.
void Rocket::update(double time, double dt)
{
    GenericEntity::update(time, dt);
    m_flightTime += dt;
    quarn::objects::Node* node = getNode();
    if (!m_state || !node || m_flightTime > m_state->flightEnd())
        return;
    quarn::math::Spline& path = m_state->getFlightPath();
    const float* at = path.interpolate(float(m_flightTime), quarn::math::Spline::INTERPOLATION_CUBIC);
    if (!at)
        return;
    // Copied out before the path is sampled again, so p does not depend on what the second call
    // does with the returned storage.
    const Vector p(at[0], at[1], at[2]);
    const float* ahead = path.interpolate(float(m_flightTime + LOOK_AHEAD), quarn::math::Spline::INTERPOLATION_CUBIC);
    const Vector q(ahead[0], ahead[1], ahead[2]);
    node->setTranslation(pointOf(p));
    const Vector flight = q - p;
    // The heading comes from the step between two samples. When they nearly coincide there is no
    // direction to normalize, and the last rotation is kept.
    if (flight.lengthsq() > TURN_EPSILON)
        node->setRotation(noseAlong(-flight.normalized()));
}

// ---- the state ----

RocketState::RocketState(Actor* owner, walkstate::WalkState* walk) : PellixState(owner, "RocketState"), m_walkState(walk)
{
    // The camera strategy is the walk state's own, so the view carries over when the states
    // change. It is null without a walk state.
    strategies::LookCameraStrategy* camera = walk ? walk->getWalkCameraStrategy() : nullptr;
    setCameraStrategy(camera);
    setInputStrategy(new RocketInputStrategy(this, camera));
    setAnimationStrategy(new RocketAnimationStrategy(this));
    m_rocket = new Rocket(this);

    m_engineParticles = new ParticleSystem;
    m_engineNode = particleNode(*m_engineParticles, "scripts.particles.rocketengine", "textures.particles.rocketblast");
    // Both engine systems stay silent until setBurning turns them on.
    m_engineParticles->setOutput(0.0f);
    m_smokeParticles = new ParticleSystem;
    m_smokeNode = particleNode(*m_smokeParticles, "scripts.particles.rocketsmoke", "textures.particles.rocketparticle");
    m_smokeParticles->setOutput(0.0f);

    m_force.setForcePerMass(setting("pellix.rocket.forcePerMass"));
    m_force.setPitch(setting("pellix.rocket.pitch"));
    m_force.setAngularFactor(setting("pellix.rocket.angularFactor"));
    m_force.setOffset(setting("pellix.rocket.offset"));
    m_force.setMaximumMass(setting("pellix.rocket.maxMass"));
    resetRocket();
}

RocketState::~RocketState()
{
    // A rocket still in the world outlives the state it flew for.
    if (m_rocket)
        m_rocket->forgetState();
}

Scheduler* RocketState::scheduler() const
{
    Pellix* player = getPellix();
    return player ? player->getScheduler() : nullptr;
}

// Control points are added with rising times, so the last one ends the flight. An empty path gives
// 0, which any positive flight time exceeds.
float RocketState::flightEnd() const
{
    const auto& points = m_flightPath.getControlPoints();
    return points.empty() ? 0.0f : points.back().time;
}

// Clears the target point but not the target lock or the normal, so a caller that needs a target
// has to pick one afterwards.
void RocketState::resetRocket()
{
    m_targetLocalPoint = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    m_targetPoint = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    m_speed = DEFAULT_SPEED;
    m_phase = PHASE_IDLE;
}

bool RocketState::canEnter()
{
    Pellix* player = getPellix();
    if (!player)
        return false;
    PlayerProgress* progress = player->getPlayerProgress();
    if (!progress || !progress->hasItem(Items::ROCKET)) {
        showToolBubble("pellix", "I have to find my rocket first!", 1.5f);
        playRefusal(*player);
        return false;
    }
    // A placed rocket already has its target, and the entry will only ignite it.
    if (m_phase == PHASE_PLACED)
        return true;
    if (pickRocketTarget())
        return true;
    playRefusal(*player);
    // canEnter is also asked by pressTool while this state is current, so a refusal has to lead
    // back to walking.
    player->switchToState(Pellix::STATE_WALK);
    return false;
}

// The checks run in order and the first failure chooses the bubble. The target's fields are
// written only after all have passed, so a refusal leaves the earlier target as it was.
bool RocketState::pickRocketTarget()
{
    Pellix* player = getPellix();
    if (!player)
        return false;
    PlayerProgress* progress = player->getPlayerProgress();
    if (!progress || !progress->hasItem(Items::TOOL)) {
        showToolBubble("pellix", "I have to find my tools first!", 1.5f);
        playRefusal(*player);
        return false;
    }
    const ToolTarget target = ToolTarget::pick(*player, false);
    if (!target.entity) {
        showToolBubble("radio", "You selected nothing to rocketize!", 2.0f);
        return false;
    }
    if (!target.entity->getCantRocketizeText().empty()) {
        showToolBubble("radio", target.entity->getCantRocketizeText(), 2.0f);
        return false;
    }
    if (!target.inRange) {
        showToolBubble("radio", "That's too far away!", 2.0f);
        return false;
    }
    m_targetLock.setEntity(target.entity);
    quarn::objects::Node& node = *target.entity->getNode();
    m_targetPoint = target.point;
    // Point and normal are stored in the target's frame, so they stay right when the target moves
    // or turns during the flight. m_targetPoint is the world position at this moment, which
    // followTarget compares against later.
    m_targetLocalNormal = directionInNodeFrame(node, target.normal);
    m_targetLocalPoint = pointInNodeFrame(node, target.point);
    return true;
}

void RocketState::enter()
{
    Pellix* player = getPellix();
    // Made at the first entry that finds a HUD, then reused for later ones.
    if (!m_hudComponent && player && player->getHud()) {
        m_hudComponent = new ImageHudComponent(hudMaterial("materials.rockethud"), player->getHud());
        player->getHud()->add(m_hudComponent.get());
        m_hudComponent->hide();
    }
    if (m_hudComponent)
        m_hudComponent->show();
    if (m_phase == PHASE_PLACED) {
        ignite();
        return;
    }
    // pressTool may call enter again while this state is current. Tasks of the earlier round have
    // to go first, or they would arm and launch a rocket in the new one.
    cancelRocketTasks();
    resetRocket();
    if (controllers::AnimationController* animation = animationOf(*this))
        animation->arm();
    // canEnter has picked a target already, but resetRocket has just wiped its point, so it is
    // picked again.
    pickRocketTarget();
    if (Scheduler* tasks = scheduler())
        tasks->addTask(new ArmRocketTask(this), ARM_DELAY);
}

void RocketState::launchRocket()
{
    Pellix* player = getPellix();
    WorldModel* world = player ? player->getWorldModel() : nullptr;
    if (!player || !world)
        return;
    m_force.setElapsed(0.0f);
    // Must come before the node is placed, because it also computes m_launchPoint.
    buildFlightPath();

    m_rocket->setFlightTime(0.0);
    const auto& entities = world->getEntities();
    // One rocket serves every shot and may still be in the world from the last one, so it is
    // removed before being added again.
    if (std::find(entities.begin(), entities.end(), EntityRefPtr(m_rocket.get())) != entities.end())
        world->removeEntity(m_rocket.get());
    world->addEntity(m_rocket.get());
    m_rocket->showModel(m_rocket->getClosedModel());
    ParticleSystem* trail = m_rocket->getFlyingParticles();
    // This rate keeps the system just full: 100 particles that live 2 seconds need 50 a second. A
    // lifetime of zero gives no output instead of a division by zero.
    trail->setOutput(trail->getLifetime() > 0.0f ? float(trail->getMaxParticleCount()) / trail->getLifetime() : 0.0f);

    countToolUse(*player, PlayerProgress::STAT_ROCKET_USED);
    if (quarn::objects::Node* node = m_rocket->getNode())
        node->setTranslation(m_launchPoint);
    m_phase = PHASE_FLYING;
    if (Scheduler* tasks = scheduler())
        tasks->addTask(new UnarmRocketTask(this), UNARM_DELAY);

    if (quarn::objects::Camera* camera = player->getCamera())
        popUpWord(*player, "typo.bam", "typo.souse",
                  pointOf(m_launchPoint + camera->rotationAbsolute().rotate(Vector(0.0f, 0.0f, 1.0f))));
    playSoundOnNode(player->getNode(), "sounds.pellix.firerocket");
    playSoundOnNode(m_rocket->getNode(), either("sounds.pellix.rockethappy1", "sounds.pellix.rockethappy2"));
    checkArrival();
}

// The path starts at the claw. With a body the claw offset is turned by the body's orientation;
// with only a node it is added as it is.
void RocketState::buildFlightPath()
{
    Pellix* player = getPellix();
    controllers::AnimationController* animation = animationOf(*this);
    const Vector hand = animation ? animation->clawPosition() : Vector(0.0f, 0.0f, 0.0f);
    if (quarn::physics::Body* body = player ? player->getBody() : nullptr)
        m_launchPoint = pointOf(body->position() + body->orientation().rotate(hand));
    else if (quarn::objects::Node* node = player ? player->getNode() : nullptr)
        m_launchPoint = pointOf(node->translationAbsolute() + hand);

    m_flightPath = quarn::math::Spline(PATH_KIND);
    const Vector d = m_targetPoint - m_launchPoint;
    // The lower bound keeps the control points apart in time when the target is right at the claw.
    const float flight = std::max(d.length() / m_speed, MINIMUM_FLIGHT_TIME);
    WorldModel* world = player ? player->getWorldModel() : nullptr;
    quarn::physics::Space* space = world ? world->getPhysicsSpace() : nullptr;
    const Vector g = space ? space->getGravity() : Vector(0.0f, 0.0f, 0.0f);
    // The start is aimed off by what gravity adds over the flight, so the arc ends exactly on the
    // target. With d = (0, 0, 20), a flight of 2 and g = (0, -10, 0), lift is (0, 40, 20). Half
    // way, at t = 1, the offset is (0, 20, 10) + (0, -10, 0) = (0, 10, 10), and at the end (0, 40,
    // 20) + (0, -40, 0) = d. The g terms here and in the loop must keep the same factor, or the
    // end misses the target.
    const Vector lift = d - g * (flight * flight);
    for (int i = 0; i <= 10; ++i) {
        const float u = float(i) * 0.1f;
        const float t = u * flight;
        const Vector p = m_launchPoint + lift * u + g * (t * t);
        const float values[3] = {p.x, p.y, p.z};
        m_flightPath.addControlPoint(t, values);
    }
}

// Lengthens the path when the target has moved since its last recorded point. The extra stretch is
// timed at m_speed: a shift of 3 at speed 15 would add a point 0.2 after the present end.
void RocketState::followTarget()
{
    Entity* target = m_targetLock.getEntity();
    quarn::objects::Node* node = target ? target->getNode() : nullptr;
    if (!node)
        return;
    const Vector n = pointInWorld(*node, m_targetLocalPoint);
    const float s = (n - m_targetPoint).length() / m_speed;
    // Small shifts are ignored so the path does not gain a point every frame. They still add up,
    // since m_targetPoint moves only when a point is added. The negated form turns away a NaN as
    // well.
    if (!(s > FOLLOW_THRESHOLD))
        return;
    const float values[3] = {n.x, n.y, n.z};
    m_flightPath.addControlPoint(flightEnd() + s, values);
    m_targetPoint = n;
}

// Does nothing until the flight time has passed the end of the path, and the phase stays at flying
// while the target has no node.
void RocketState::checkArrival()
{
    Entity* target = m_targetLock.getEntity();
    quarn::objects::Node* targetNode = target ? target->getNode() : nullptr;
    quarn::objects::Node* node = m_rocket->getNode();
    if (!targetNode || !node || !(m_rocket->getFlightTime() > flightEnd()))
        return;
    // As a child of the target's node the rocket follows it without further work. The translation
    // set next is a local one, so it only makes sense under this parent.
    targetNode->addChild(node);
    node->setTranslation(m_targetLocalPoint);
    const Vector normal(m_targetLocalNormal.x, m_targetLocalNormal.y, m_targetLocalNormal.z);
    if (normal.lengthsq() > NORMAL_MINIMUM) {
        const float angle = normal.angle(Vector(0.0f, 1.0f, 0.0f));
        // Within 0.1 of straight up or down, a look-at with y as its up axis is poorly defined, so
        // the rocket keeps the rotation value it has.
        if (angle > UPRIGHT_ANGLE && angle < DOWNRIGHT_ANGLE)
            node->setRotation(Rocket::noseAlong(normal));
    }
    m_rocket->showModel(m_rocket->getOpenModel());
    m_rocket->getFlyingParticles()->setOutput(0.0f);
    if (Pellix* player = getPellix())
        popUpWord(*player, "typo.pok", "typo.spak", node->translationAbsolute());
    m_phase = PHASE_PLACED;
}

void RocketState::ignite()
{
    setBurning(true);
    m_force.setElapsed(0.0f);
    m_phase = PHASE_BURNING;
    // The first toggle is queued here, and the task then queues its own successors.
    if (Scheduler* tasks = scheduler())
        tasks->addTask(new ToogleRocketParticleSystemTask(this),
                       FIRST_FLICKER + FIRST_FLICKER_SPREAD * toolRandom().next());
}

// This switches only the particles and the sound. The phase stays at burning while the flame
// flickers, so applyThrust keeps pushing through the dark spells.
void RocketState::setBurning(bool on)
{
    m_burning = on;
    if (on) {
        if (quarn::objects::Node* node = m_rocket->getNode())
            playSoundAt(either("sounds.pellix.rocketblast1", "sounds.pellix.rocketblast2"), node->translationAbsolute());
        m_engineParticles->setOutput(ENGINE_OUTPUT);
        m_smokeParticles->setOutput(SMOKE_OUTPUT);
    } else {
        m_engineParticles->setOutput(0.0f);
        m_smokeParticles->setOutput(0.0f);
    }
}

void RocketState::applyThrust()
{
    Entity* target = m_targetLock.getEntity();
    quarn::physics::Body* body = target ? target->getBody() : nullptr;
    quarn::objects::Node* node = m_rocket->getNode();
    if (body && body->isDynamic() && node) {
        // The push goes against the surface normal, into the target.
        const Vector n(-m_targetLocalNormal.x, -m_targetLocalNormal.y, -m_targetLocalNormal.z, 1.0f);
        const Vector& r = node->getTranslation();
        // The sine measures how far the push misses the middle. When r and n lie on one line it is
        // 0 and the force gets no offset; at 30 degrees it is 0.5 and the offset is half of r.
        // Values below CENTRAL_PUSH count as 0, so a nearly central rocket does not make its
        // target spin.
        float k = std::sin(r.angle(n));
        if (k < CENTRAL_PUSH)
            k = 0.0f;
        m_force.setBody(body);
        // The direction is turned into the world with the body, while the offset point is passed
        // on in the target's own frame.
        m_force.setDirection(pointOf(body->orientation().rotate(n)));
        m_force.setOffsetPoint(pointOf(r * k));
        const Vector spin = body->angularVelocity();
        const float rate = spin.length();
        // Scaling the whole vector keeps the axis of the spin: at twice MAXIMUM_SPIN the factor is
        // 0.5.
        if (rate > MAXIMUM_SPIN)
            body->setAngularVelocity(spin * (MAXIMUM_SPIN / rate));
    } else {
        // update runs m_force right after this, and it must not go on pushing a body set in an
        // earlier frame.
        m_force.setBody(nullptr);
    }
    if (!node)
        return;
    const Vector p = node->translationAbsolute();
    const Quaternion rotation = node->rotationAbsolute();
    // The speed is read before the velocity is replaced, so only the direction changes and the jet
    // blows along the rocket's negative y axis.
    const float speed = m_engineParticles->getVelocity().length();
    m_engineParticles->setVelocity(rotation.rotate(Vector(0.0f, -1.0f, 0.0f)) * speed);
    // These are world positions, so the smoke and engine nodes need a parent without a transform
    // of its own. The smoke starts farther out than the flame, 1.75 against 0.75.
    if (m_smokeNode)
        m_smokeNode->setTranslation(pointOf(p + rotation.rotate(Vector(0.0f, -1.75f, 0.0f))));
    if (m_engineNode)
        m_engineNode->setTranslation(pointOf(p + rotation.rotate(Vector(0.0f, -0.75f, 0.0f))));
}

// The rocket is only silenced and hidden; it stays an entity of the world until launchRocket
// removes it.
void RocketState::stopRocket()
{
    m_engineParticles->setOutput(0.0f);
    m_smokeParticles->setOutput(0.0f);
    m_rocket->hideModels();
    m_rocket->getFlyingParticles()->setOutput(0.0f);
}

// Covers the four kinds of task the state queues; a new kind has to be added here, or it would
// outlive the state's stay.
void RocketState::cancelRocketTasks()
{
    Scheduler* tasks = scheduler();
    if (!tasks)
        return;
    tasks->removeTasksOf<ArmRocketTask>();
    tasks->removeTasksOf<StartRocketTask>();
    tasks->removeTasksOf<ToogleRocketParticleSystemTask>();
    tasks->removeTasksOf<UnarmRocketTask>();
}

void RocketState::update(double time, double dt)
{
    Pellix* player = getPellix();
    if (!player)
        return;
    if (m_phase == PHASE_FLYING) {
        // Comes before the arrival check: a target that has moved on lengthens the path, and the
        // rocket flies the rest instead of landing at once.
        followTarget();
        checkArrival();
    }
    if (m_phase == PHASE_BURNING) {
        // Sets the body, direction and offset that m_force.update then works with, so the order
        // matters.
        applyThrust();
        m_force.update(time, dt);
    }
    player->checkFallSpeed();
    // A fall that killed the player has switched away: no stone may switch
    // it on into another state.
    if (player->getCurrentState() != this)
        return;
    player->reactToStoneContacts();
}

void RocketState::leave()
{
    m_force.setElapsed(0.0f);
    if (m_hudComponent)
        m_hudComponent->hide();
    // A placed rocket keeps its target, its models and its pending tasks, so the next entry can
    // ignite it where it sits.
    if (m_phase == PHASE_PLACED)
        return;
    stopRocket();
    resetRocket();
    m_targetLock.setEntity(nullptr);
    cancelRocketTasks();
}

// ---- strategies ----

void RocketInputStrategy::pressTool(bool laser, bool rope, bool rocket)
{
    // Laser and rope are left to the walking input, with the rocket flag cleared.
    if (!rocket) {
        WalkInputStrategy::pressTool(laser, rope, false);
        return;
    }
    // The state is already current, so the press acts on it directly and no switch takes place. In
    // phases other than placed it begins a new round, for which canEnter has to find a target.
    if (m_state->getPhase() == RocketState::PHASE_PLACED)
        m_state->ignite();
    else if (m_state->canEnter())
        m_state->enter();
}

void RocketInputStrategy::releaseTool(bool laser, bool rope, bool rocket)
{
    // The rocket burns while the button is held: letting go ends the state in the burning phase
    // and does nothing in the others.
    if (rocket) {
        if (m_state->getPhase() == RocketState::PHASE_BURNING)
            if (Pellix* owner = player())
                owner->switchToState(Pellix::STATE_WALK);
        return;
    }
    if (laser || rope)
        WalkInputStrategy::pressTool(laser, rope, false);
}

float RocketAnimationStrategy::turnHeading(float heading, float target, float maximumTurn)
{
    auto reduce = [](float angle) {
        // fmod keeps the sign of the angle, so negative remainders are lifted into the range from
        // 0 to a full turn.
        const float r = std::fmod(angle, TWO_PI);
        return r < 0.0f ? r + TWO_PI : r;
    };
    float diff = reduce(target) - reduce(heading);
    if (diff > PI)
        diff -= TWO_PI;
    else if (diff <= -PI)
        diff += TWO_PI;
    const float turn = std::min(maximumTurn, std::fabs(diff));
    return heading + (diff < 0.0f ? -turn : turn);
}

void RocketAnimationStrategy::update(double time, double dt)
{
    const int phase = m_state->getPhase();
    // Only before the launch does the player stand and aim; from flying onwards the walking
    // animation takes over.
    if (phase != RocketState::PHASE_IDLE && phase != RocketState::PHASE_ARMED) {
        WalkAnimationStrategy::update(time, dt);
        return;
    }
    Pellix* player = m_state->getPellix();
    PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr;
    auto* camera = dynamic_cast<strategies::LookCameraStrategy*>(m_state->getCameraStrategy());
    if (!character || !camera)
        return;
    // The camera's yaw is taken relative to the character's rotation, as the heading is.
    // Multiplying the turn rate by dt keeps the speed of turning the same at any frame rate.
    const float target = camera->getYaw() - character->getCurrentRotation();
    player->setHeading(turnHeading(player->getHeading(), target, static_cast<float>(dt) * TURN_RATE));
    if (quarn::objects::Node* node = player->getNode())
        blendAimPoses(m_state->getTargetPoint() - node->translationAbsolute());
    if (controllers::AnimationController* animation = player->getPellixAnimationController())
        animation->updateLegAnimation(dt);
}

// ---- tasks ----

void RocketState::ArmRocketTask::run()
{
    // The second step of the launch is queued only when the first has run. It goes into the
    // player's scheduler, the one cancelRocketTasks searches, so leaving in between stops the
    // launch.
    m_target->setPhase(RocketState::PHASE_ARMED);
    if (Pellix* player = m_target->getPellix())
        if (Scheduler* tasks = player->getScheduler())
            tasks->addTask(new StartRocketTask(m_target), RocketState::START_DELAY);
}

void RocketState::StartRocketTask::run() { m_target->launchRocket(); }

void RocketState::UnarmRocketTask::run()
{
    // Queued by the launch, so the arm comes down while the rocket is in flight or later.
    if (Pellix* player = m_target->getPellix())
        if (controllers::AnimationController* animation = player->getPellixAnimationController())
            animation->unarm();
}

void RocketState::ToogleRocketParticleSystemTask::run()
{
    // Ends the chain: once the phase is no longer burning, no further toggle is queued.
    if (m_target->getPhase() != RocketState::PHASE_BURNING)
        return;
    m_target->setBurning(!m_target->isBurning());
    // Each run queues the next with a new random delay, which keeps the flicker uneven.
    if (Scheduler* tasks = getScheduler())
        tasks->addTask(new ToogleRocketParticleSystemTask(m_target),
                       RocketState::FLICKER + RocketState::FLICKER_SPREAD * toolRandom().next());
}

} // namespace quarn::pebblewick::pellix::rocketstate
