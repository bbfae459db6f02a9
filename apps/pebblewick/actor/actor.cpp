/*
 * Gives a level entity its states, model, physics character and controllers, and takes them down
 * again. loadScene comes before createCharacterController and findCal3DAnimationController, since
 * the first fits the loaded model to the character and the second searches it for the Cal3D
 * controller. The reset pose is where the character and its node are placed during set-up. State
 * hooks and scheduled tasks can drop the last reference to the actor, so the methods that run them
 * hold one of their own until they return.
 */
#include "apps/pebblewick/actor/actor.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/actor/actoreffectcontroller.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/math/quaternion.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

namespace {

constexpr float PI = 3.14159265f;

// A deep copy of the tree whose meshes skin vertices of their own.
NodeRefPtr copyTree(const Node& source)
{
    NodeRefPtr copy = source.clone();
    // The clone brings copies of the children that share their visuals;
    // they are replaced by copies with geometry of their own.
    while (!copy->getChildren().empty())
        copy->removeChild(copy->getChildren().back().get());
    if (quarn::objects::Visual* visual = source.getVisual()) {
        // The source is brought up to date first, so that the copy does not start from stale
        // geometry.
        visual->updateMeshIfDirty();
        quarn::core::RefPtr<quarn::objects::Visual> visualCopy = visual->clone();
        if (quarn::objects::Mesh* mesh = visualCopy->asMesh())
            quarn::objects::Mesh::copyGeometryFrom(*visual, *mesh);
        copy->setVisual(visualCopy.get());
    }
    // The recursion refills the child list emptied above, in the source's order.
    for (const auto& child : source.getChildren())
        copy->addChild(copyTree(*child).get());
    return copy;
}

Entity::ContactList& freshContacts(quarn::physics::Body& body)
{
    // Contacts are collected only while the flag is set. Clearing it makes later calls return the
    // stored list until the body flags a change again.
    if (body.getChangedFlags() & quarn::physics::Body::CHANGED_CONTACTS) {
        body.collectContacts(body.getContacts());
        body.setChangedFlags(body.getChangedFlags() & ~quarn::physics::Body::CHANGED_CONTACTS);
    }
    return body.getContacts();
}

} // namespace

Actor::Actor() : Entity(AB_NEVER, RB_RESET, BO_DYNAMIC) {}

Actor::Actor(const Actor& other)
    : Entity(other), m_resetPosition(other.m_resetPosition), m_resetRotation(other.m_resetRotation)
{
    // Without a character controller, the reset pose copied from the source stands.
    if (const ActorCharacterController* character = other.m_characterController.get()) {
        const Vector& p = character->getPosition();
        m_resetPosition = Vector(p.x, p.y, p.z, 1.0f);
        m_resetRotation = character->getCurrentRotation();
    }
}

Actor::~Actor()
{
    // The model may outlive the actor; the animation controller under it
    // refers to this actor and its scheduler, so it leaves with the actor.
    if (m_cal3dAnimationController && m_animationController)
        m_cal3dAnimationController->removeController(m_animationController.get());
    m_animationController = nullptr;
}

// ---- states ----

ActorState* Actor::switchState(ActorState* state)
{
    // Switching to the current state runs neither leave nor enter. Null skips canEnter and leaves
    // the actor with no state.
    if (state == m_currentState.get())
        return state;
    if (state && !state->canEnter())
        return m_currentState.get();
    // A state may remove its actor from the world (and so drop the last
    // references to itself and to the actor) from leave or enter: hold all
    // three until the switch is over.
    const ActorRefPtr self(this);
    const ActorStateRefPtr next(state);
    const ActorStateRefPtr previous = m_currentState;
    if (previous)
        previous->leave();
    // leave still sees the old state as current, while enter already sees the new one.
    m_currentState = next;
    if (next)
        next->enter();
    // This is read from the member again because enter may itself have switched state or removed
    // the actor, so the result can differ from the state asked for.
    return m_currentState.get();
}

ActorState* Actor::switchStateByFlag(std::int32_t index)
{
    ActorState* state = getState(index);
    // An entry not built yet changes nothing: switching to null would leave
    // the actor without a state.
    if (!state) {
        QUARN_LOG(LOG_WARNING) << "Actor '" << getName() << "': no state at index " << index << std::endl;
        return nullptr;
    }
    // A switch refused by canEnter returns the unchanged current state, so a non-null result alone
    // does not prove that the switch took place.
    return switchState(state);
}

ActorState* Actor::getState(std::int32_t index) const
{
    // Slots that createState left empty also give null, just like an index outside the table.
    if (index < 0 || static_cast<std::size_t>(index) >= m_states.size())
        return nullptr;
    return m_states[static_cast<std::size_t>(index)].get();
}

bool Actor::stateIs(std::int32_t index) const
{
    // An index outside the table is false even when there is no current state; comparing with
    // getState's null would make it true.
    if (index < 0 || static_cast<std::size_t>(index) >= m_states.size())
        return false;
    return m_currentState.get() == m_states[static_cast<std::size_t>(index)].get();
}

// The state's index is the table's size before the call: after createState(5, ...) on an empty
// table, the next addState fills index 6.
void Actor::addState(ActorState* state) { m_states.emplace_back(state); }

void Actor::createState(std::int32_t index, ActorState* state)
{
    if (index < 0 || index > MAX_STATE_INDEX) {
        QUARN_LOG(LOG_ERROR) << "Actor '" << getName() << "': state index " << index << " outside 0.."
                             << MAX_STATE_INDEX << "; ignored" << std::endl;
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    // Gaps are filled with null: index 4 on a table of two gives five slots, with 2 and 3 empty.
    // Replacing an occupied slot does not end the old state if it is current, as m_currentState
    // holds its own reference.
    if (m_states.size() <= slot)
        m_states.resize(slot + 1);
    m_states[slot] = state;
}

void Actor::removeState(ActorState* state)
{
    for (auto it = m_states.begin(); it != m_states.end(); ++it)
        if (it->get() == state) {
            // Erasing moves every later state down one index, so indices kept by callers no longer
            // match. The current state is neither left nor changed, even if it is the one removed.
            m_states.erase(it);
            return;
        }
}

void Actor::clearStates()
{
    const ActorRefPtr self(this);
    // The local reference keeps the state alive through leave, which still finds the table filled
    // and itself current.
    if (const ActorStateRefPtr current = m_currentState) {
        current->leave();
        m_currentState = nullptr;
    }
    m_states.clear();
}

// ---- world ----

void Actor::createScheduler(LevelServices* stage)
{
    // The scheduler's clock is the level time, or a constant 0 without a stage. The stage is
    // captured as a plain pointer, so it has to outlive any use of this clock.
    m_scheduler = new Scheduler([stage] { return stage ? stage->getLevelTime() : 0.0; });
}

void Actor::addToWorld(LevelServices* stage)
{
    // The scheduler is created first so that getScheduler already returns one while the init
    // script runs.
    createScheduler(stage);
    runInitScript();
    applyMaterial(stage ? stage->getStageRenderPass() : nullptr);
    // The node is fetched after the script, so a node set there is the one attached. One that
    // already has a parent stays where it is.
    Node* node = getNode();
    Node* root = stage ? stage->getSceneRoot() : nullptr;
    if (node && !node->getParent() && root)
        root->addChild(node);
}

void Actor::removeFromWorld(LevelServices* stage)
{
    const ActorRefPtr self(this);
    // The state leaves first, while the controllers still exist for its leave to use.
    if (const ActorStateRefPtr current = m_currentState)
        current->leave();
    m_states.clear();
    m_currentState = nullptr;
    if (m_cal3dAnimationController) {
        // The model may live on, so the animation controller that refers to this actor is detached
        // from it here, as in the destructor.
        m_cal3dAnimationController->removeAllControllers();
        m_cal3dAnimationController = nullptr;
    }
    if (m_characterController) {
        if (Node* node = getNode())
            node->removeController(m_characterController.get());
        m_characterController = nullptr;
    }
    m_effectController = nullptr;
    m_animationController = nullptr;
    Entity::removeFromWorld(stage);
}

void Actor::update(double time, double dt)
{
    const ActorRefPtr self(this);
    // A task may remove the actor from the world, which clears the effect controller; it is
    // therefore tested only after the scheduler has run.
    if (m_scheduler)
        m_scheduler->update(time, dt);
    if (m_effectController)
        m_effectController->update(time, dt);
    refreshBodyState();
}

// ---- set-up ----

void Actor::loadScene(const std::string& key)
{
    auto* source = quarn::assets::ResourceManager::instance().getResourceAs<Node>(key);
    if (!source) {
        QUARN_LOG(LOG_ERROR) << "Actor '" << getName() << "': no model " << key << std::endl;
        return;
    }
    // The resource is shared, so the actor scales and animates a copy of its own. When the key is
    // not found, the previous model and node stay in place.
    m_scene = copyTree(*source);
    // Two nodes keep two jobs apart: the outer one takes the actor's position and rotation, while
    // m_scene beneath it holds the scale and vertical offset that setupCharacter computes.
    NodeRefPtr node = new Node;
    setNode(node.get());
    m_scene->setShadowMode(Node::SHADOW_CASTER);
    node->setShadowMode(Node::SHADOW_CASTER);
    node->addChild(m_scene.get());
    node->setName(key);
}

void Actor::createCharacterController(quarn::physics::Space* space, float width, float height)
{
    m_characterController = new ActorCharacterController(this, space);
    // The two sizes change places here: this method takes width first, setupCharacter takes height
    // first.
    setupCharacter(height, width);
}

void Actor::setupCharacter(float height, float width)
{
    // The character controller must already be set, as it is used without a check.
    ActorCharacterController& character = *m_characterController;
    character.setCharacterHeight(height);
    character.setCharacterWidth(width);
    character.setMaximumGroundAngle(1.0471976f);
    character.setMaximumSlope(1.3962635f);
    character.setMaximumRotationSpeed(5.0f);
    character.setDirection(Vector(0.0f, 0.0f, 1.0f, 1.0f));

    if (m_scene) {
        // One factor for all three axes brings the model to the character's height: a model 4
        // units high for a height of 2 is scaled by 0.5. A flat or unbounded box would give a
        // useless factor, so the scale then stays 1.
        Vector minimum, maximum;
        m_scene->getBoundingBox(minimum, maximum);
        const float modelHeight = maximum.y - minimum.y;
        float scale = 1.0f;
        if (modelHeight > 1e-6f && std::isfinite(modelHeight))
            scale = height / modelHeight;
        else
            QUARN_LOG(LOG_WARNING) << "Actor '" << getName() << "': model has no height; not scaled" << std::endl;
        m_scene->setScaleXYZ(scale, scale, scale);
        // The box is measured again because the offset depends on the new scale. A box from 0 to 2
        // is moved by -1, which puts the model's middle at the height of the outer node's origin.
        m_scene->getBoundingBox(minimum, maximum);
        m_scene->setTranslationXYZ(0.0f, -(minimum.y + maximum.y) * 0.5f, 0.0f);
    }

    Node* node = getNode();
    if (node) {
        // Clearing first keeps a character controller from an earlier set-up from driving the node
        // as well.
        node->removeAllControllers();
        node->addController(&character);
    }
    if (quarn::physics::Body* body = character.getBody()) {
        setBody(body);
        body->setMass(50.0f);
        body->setNode(node);
        // Damping is the back end's: the engine's body has no setter for it.
        if (auto* bullet = dynamic_cast<quarn::bullet::BulletBody*>(body))
            if (btRigidBody* rigid = bullet->rigidBody())
                rigid->setDamping(1.0f, 1.0f);
    }
    // The character and the node get the same reset pose, so they agree from the start.
    character.warp(m_resetPosition);
    character.setCurrentRotation(m_resetRotation);
    if (node) {
        node->setTranslation(m_resetPosition);
        node->setRotation(Quaternion(character.getRotationAxis(), m_resetRotation));
    }
}

void Actor::findCal3DAnimationController()
{
    // Only the visual on the model's root node is searched, and the last matching controller wins.
    // Without a match the member keeps its earlier value.
    if (m_scene)
        if (quarn::objects::Visual* visual = m_scene->getVisual())
            for (const auto& controller : visual->getControllers())
                if (auto* cal3d = dynamic_cast<quarn::cal3d::Cal3DAnimationController*>(controller))
                    m_cal3dAnimationController = cal3d;
    // This has to follow the search, because the new animation controller is attached under the
    // Cal3D controller found there.
    createAnimationController();
    createEffectController();
}

void Actor::createAnimationController()
{
    m_animationController = new ActorAnimationController(this);
    // Attached under the Cal3D controller, the animation controller runs
    // whenever the model is evaluated; whatever drove it before is dropped.
    if (m_cal3dAnimationController) {
        m_cal3dAnimationController->removeAllControllers();
        m_cal3dAnimationController->addController(m_animationController.get());
    }
}

void Actor::createEffectController() { m_effectController = new ActorEffectController(this); }

void Actor::setCharacterController(ActorCharacterController* controller) { m_characterController = controller; }

void Actor::setEffectController(ActorEffectController* controller) { m_effectController = controller; }

void Actor::updateMeshVisibility()
{
    LevelServices* level = LevelServices::current();
    auto* camera = level ? dynamic_cast<quarn::objects::Camera*>(level->getCameraNode()) : nullptr;
    Node* node = getNode();
    if (!camera || !node || !m_cal3dAnimationController)
        return;
    // Mesh updates stop only when the bounding sphere lies wholly outside the view; a sphere
    // cutting its edge still counts as visible. Without a camera, node or Cal3D controller the
    // setting is left as it was.
    Vector centre;
    const float radius = node->getBoundingSphere(centre);
    const quarn::math::Frustum frustum = camera->getFrustum();
    m_cal3dAnimationController->setMeshUpdate(frustum.classifySphere(centre, radius) !=
                                              quarn::math::Frustum::CLASSIFICATION_OUTSIDE);
}

// ---- motion ----

void Actor::turnTowards(const Vector& direction)
{
    // The character controller must be set before this is called.
    ActorCharacterController& character = *m_characterController;
    Vector n(direction.x, direction.y, direction.z);
    // A direction too short to normalise would make the heading NaN.
    if (n.length() > 1e-5f) {
        n.normalize();
        const Vector z(0.0f, 0.0f, 1.0f);
        // angle gives no side, so the sign comes from the cross product: direction (1, 0, 0) gives
        // about -1.57 and (-1, 0, 0) about 1.57, while +z is heading 0.
        const float sign = n.cross(z).y > 0.0f ? 1.0f : -1.0f;
        const float heading = sign * n.angle(z);
        // From heading 0, a new heading of 0.3 is ignored, while 0.5 is taken over whole.
        if (std::fabs(heading - character.getCurrentRotation()) > TURN_DEAD_BAND)
            character.setCurrentRotation(heading);
    }
    // The node is set even when the heading did not change, so it always shows the character's
    // current rotation.
    if (Node* node = getNode())
        node->setRotation(Quaternion(character.getRotationAxis(), character.getCurrentRotation()));
}

std::int32_t Actor::checkCrystalContacts(float threshold)
{
    quarn::physics::Body* body = m_characterController ? m_characterController->getBody() : nullptr;
    WorldModel* world = getWorldModel();
    if (!body || !world)
        return 0;
    const ActorRefPtr self(this);
    // This is a copy, so the loop does not depend on the body's own list staying unchanged.
    const Entity::ContactList contacts = freshContacts(*body);
    for (const auto& contact : contacts) {
        auto* crystal = entityCast<Crystal>(world->getEntityByBody(contact.body));
        // Contacts with anything but a crystal are skipped, as are ignored crystals and those
        // whose body is not dynamic.
        if (!crystal || ignoresCrystal(*crystal) || !crystal->getBody() || !crystal->getBody()->isDynamic())
            continue;
        const EntityRefPtr hold(crystal);
        const kernel::BodyState mine = getPreviousBodyState();
        const kernel::BodyState theirs = crystal->getPreviousBodyState();
        const Vector p(contact.point[0], contact.point[1], contact.point[2]);
        // The speed is taken at the contact point, so a spinning crystal adds its rotation to its
        // own motion.
        const Vector v = theirs.linearVelocity + theirs.angularVelocity.cross(p - theirs.position);
        // The contact point is turned into the actor's own frame, so the test below measures from
        // the actor's up axis even when the actor is tilted.
        const Vector local = body->orientation().conjugate().rotate(p - mine.position);
        // Only contacts within 45 degrees of the up axis count, and only above twice the threshold
        // in speed. Writing the speed test as a negation also rejects NaN.
        if (!(v.length() > 2.0f * threshold) || local.angle(Vector(0.0f, 1.0f, 0.0f)) >= PI / 4.0f)
            continue;
        const float vy = v.y;
        // With a threshold of 1 this takes a vertical speed between -1.5 and -0.5. The total speed
        // must exceed 2, so such a crystal moves largely sideways.
        if (-1.5f * threshold < vy && vy < -0.5f * threshold)
            return 1;
        // Faster falls are graded by momentum: at -3, a mass of 100 gives 300 and a heavy hit, a
        // mass of 50 gives 150 and a plain one. The first contact that qualifies decides the
        // result.
        if (vy < -1.5f * threshold)
            return -(crystal->getBody()->getMass() * vy) > 250.0f ? 2 : 1;
    }
    return 0;
}

} // namespace quarn::pebblewick
