/*
 * Gives a level object its presence in the world: material, init script, physics body and scene
 * node are set up in that order on entry, and body, controllers, node and contact handlers are let
 * go on exit. Each update runs the controllers, replaces the static body of a loose entity once it
 * has contacts, passes contacts to the handlers and records the body's motion. Listeners hear of
 * node, body and flag changes before the member changes, except in destroyBody, which tells
 * nobody. Ids come from one counter shared by all entities.
 */
#include "apps/pebblewick/model/entity.h"

#include <algorithm>

#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/materials/scriptmaterial.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/rigidbodycontroller.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

using quarn::math::Vector;
using quarn::physics::Body;

namespace {

std::uint32_t s_idCounter = 1;
constexpr std::uint32_t REFUSED_ID = 0xFFFFFFFFu;

// The body's contacts, collected again when the last step marked them stale.
Entity::ContactList& currentContacts(Body& body)
{
    // Collected once per stale mark: clearing the flag lets loosen and handleContacts share one
    // list within an update. The list belongs to the body, and the next collection may rewrite it.
    if (body.getChangedFlags() & Body::CHANGED_CONTACTS) {
        body.collectContacts(body.getContacts());
        body.setChangedFlags(body.getChangedFlags() & ~Body::CHANGED_CONTACTS);
    }
    return body.getContacts();
}

} // namespace

Entity::Entity(ActivationBehavoir activation, ResetBehavior reset, BodyBehavior body)
    : m_id(s_idCounter++), m_activationBehaviour(activation), m_resetBehavior(reset), m_bodyBehavior(body)
{
}

// The copy keeps the source's id without drawing on the counter. Node, body, listeners, contact
// handlers and controllers are not taken over, so a copy starts without them.
Entity::Entity(const Entity& other)
    : quarn::core::RefCounted(other),
      quarn::core::Controllable(),
      m_name(other.m_name),
      m_soundConfiguration(other.m_soundConfiguration),
      m_id(other.m_id),
      m_physicsSurface(other.m_physicsSurface),
      m_worldModel(other.m_worldModel),
      m_updateBehaviour(other.m_updateBehaviour),
      m_activationBehaviour(other.m_activationBehaviour),
      m_resetBehavior(other.m_resetBehavior),
      m_collider(other.m_collider),
      m_bodyBehavior(other.m_bodyBehavior),
      m_activationState(other.m_activationState),
      m_loose(other.m_loose),
      m_looseCollision(other.m_looseCollision),
      m_poi(other.m_poi),
      m_shadowCaster(other.m_shadowCaster),
      m_hidden(other.m_hidden),
      m_mass(other.m_mass),
      m_groupId(other.m_groupId),
      m_materialName(other.m_materialName),
      m_scriptParameter(other.m_scriptParameter),
      m_entityScript(other.m_entityScript),
      m_cantCutText(other.m_cantCutText),
      m_cantRocketizeText(other.m_cantRocketizeText),
      m_cantPullText(other.m_cantPullText)
{
    if (other.m_colliderProxy)
        m_colliderProxy = other.m_colliderProxy->clone();
    // The live body's activation state replaces the stored one, so a copy of a dynamic entity
    // starts in the state its source's body has now.
    if (m_bodyBehavior == BO_DYNAMIC && other.m_body)
        m_activationState = other.m_body->activationState();
}

Entity::~Entity()
{
    m_node = nullptr;
    m_worldModel = nullptr;
}

std::uint32_t Entity::nextId() { return s_idCounter; }

void Entity::resetIdCounterForTests(std::uint32_t value) { s_idCounter = value; }

// ---- setters ----

void Entity::setNode(quarn::objects::Node* node)
{
    storeNode(node);
    // The node's name is adopted just when the entity has none, so a name given earlier wins;
    // storeNode alone leaves the name untouched.
    if (m_name.empty() && m_node)
        m_name = m_node->getName();
}

void Entity::storeNode(quarn::objects::Node* node)
{
    // Told before the swap: a listener that asks the entity for its node still gets the old one.
    // It is called even when both are the same.
    firePropertyChange(PROPERTY_NODE, m_node.get(), node);
    m_node = node;
}

void Entity::setBody(Body* body)
{
    firePropertyChange(PROPERTY_BODY, m_body.get(), body);
    m_body = body;
}

void Entity::setName(const std::string& name)
{
    m_name = name;
    if (m_node)
        m_node->setName(name);
}

void Entity::setId(std::uint32_t id)
{
    // The highest value is refused because id + 1 would wrap to 0 and the counter would not move
    // past it.
    if (id == REFUSED_ID) {
        QUARN_LOG(LOG_WARNING) << "Entity '" << m_name << "': id " << id << " refused, it keeps " << m_id << std::endl;
        return;
    }
    m_id = id;
    // Keeps the counter above the given id: with the counter at 5, id 9 moves it to 10, while id 3
    // leaves it at 5.
    if (s_idCounter < id + 1)
        s_idCounter = id + 1;
}

void Entity::setLoose(bool loose)
{
    // For flags the two pointers lead to bools, not to objects, and the new one is a parameter, so
    // a listener must read it during the call.
    firePropertyChange(PROPERTY_LOOSE, &m_loose, &loose);
    m_loose = loose;
}

void Entity::setLooseCollision(bool value)
{
    firePropertyChange(PROPERTY_LOOSE_COLLISION, &m_looseCollision, &value);
    m_looseCollision = value;
}

void Entity::setHidden(bool hidden)
{
    firePropertyChange(PROPERTY_HIDDEN, &m_hidden, &hidden);
    if (m_node)
        m_node->setHidden(hidden);
    m_hidden = hidden;
}

// ---- listeners and handlers ----

void Entity::firePropertyChange(Code property, const void* oldValue, const void* newValue)
{
    // A listener may unregister itself meanwhile.
    const std::vector<PropertyChangeListener*> listeners = m_propertyChangeListeners;
    for (PropertyChangeListener* listener : listeners)
        listener->propertyChanged(this, property, oldValue, newValue);
}

void Entity::addPropertyChangeListener(PropertyChangeListener* listener)
{
    if (std::find(m_propertyChangeListeners.begin(), m_propertyChangeListeners.end(), listener) == m_propertyChangeListeners.end())
        m_propertyChangeListeners.push_back(listener);
}

void Entity::removePropertyChangeListener(PropertyChangeListener* listener)
{
    auto found = std::find(m_propertyChangeListeners.begin(), m_propertyChangeListeners.end(), listener);
    if (found != m_propertyChangeListeners.end())
        m_propertyChangeListeners.erase(found);
}

// Unlike listeners, handlers are held by counted references and not checked for duplicates: one
// added twice is called twice and needs two removals.
void Entity::addContactHandler(ContactHandler* handler) { m_contactHandlers.emplace_back(handler); }

void Entity::removeContactHandler(ContactHandler* handler)
{
    for (auto it = m_contactHandlers.begin(); it != m_contactHandlers.end(); ++it)
        if (it->get() == handler) {
            m_contactHandlers.erase(it);
            return;
        }
}

// ---- the world ----

void Entity::getBoundingBox(Vector& minimum, Vector& maximum)
{
    if (!m_node) {
        minimum = Vector(0.0f, 0.0f, 0.0f, 1.0f);
        maximum = Vector(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    m_node->getBoundingBox(minimum, maximum);
}

void Entity::addToWorld(LevelServices* stage)
{
    applyMaterial(stage ? stage->getStageRenderPass() : nullptr);
    // Runs before createBody, so changes the script makes to settings such as mass or collider
    // still shape the body.
    runInitScript();
    if (m_bodyBehavior != BO_NONE)
        createBody(stage ? stage->getPhysicsSpace() : nullptr);
    if (m_node) {
        // The flag may have been set before there was a node, and setNode does not pass it on.
        m_node->setHidden(m_hidden);
        quarn::objects::Node* root = stage ? stage->getSceneRoot() : nullptr;
        if (!m_node->getParent() && root)
            root->addChild(m_node.get());
    }
}

void Entity::removeFromWorld(LevelServices* stage)
{
    destroyBody(stage ? stage->getPhysicsSpace() : nullptr);
    removeControllers();
    if (m_node)
        if (quarn::objects::Node* parent = m_node->getParent())
            parent->removeChild(m_node.get());
    // Handlers do not survive leaving the world: after a new entry they have to be added again.
    m_contactHandlers.clear();
}

void Entity::applyMaterial(renderer::LevelRenderPass*)
{
    if (!m_node || !materials::hasMaterial(*m_node))
        return;
    auto* material = quarn::assets::ResourceManager::instance().getResourceAs<materials::DefaultMaterial>(m_materialName);
    if (!material)
        return;
    // The resource is shared by every entity that names it and outlives
    // them all, so the node is bound to a copy of its own.
    quarn::graphics::MaterialRefPtr copy(material->clone());
    if (auto* script = dynamic_cast<materials::ScriptMaterial*>(copy.get())) {
        script->setNode(m_node.get());
        script->markChanged();
    }
    materials::applyMaterial(*copy, *m_node, true);
}

void Entity::runInitScript()
{
    if (m_entityScript.empty())
        return;
    LevelServices* level = LevelServices::current();
    if (!level) {
        QUARN_LOG(LOG_WARNING) << "Entity '" << m_name << "': no level to run " << m_entityScript << std::endl;
        return;
    }
    const quarn::reflect::Value self(this);
    level->callStageFunction(m_entityScript, "init", &self, 1);
}

void Entity::enable()
{
    // Nothing happens when already enabled, or the velocity set below would overwrite that of a
    // moving body.
    if (m_enabled)
        return;
    if (m_body) {
        m_body->setContactResponseDisabled(false);
        m_body->setEnabled(true);
        m_body->setLinearVelocity(Vector(0.0f, 0.01f, 0.0f));
    }
    m_enabled = true;
}

void Entity::disable()
{
    if (!m_enabled)
        return;
    if (m_body) {
        m_body->setContactResponseDisabled(true);
        m_body->setEnabled(false);
    }
    m_enabled = false;
}

void Entity::removeControllers()
{
    // Each removal changes the list, so the front is fetched afresh instead of iterating.
    while (!getControllers().empty())
        removeController(getControllers().front());
}

// ---- bodies ----

void Entity::createBody(quarn::physics::Space* space)
{
    if (!m_node) {
        QUARN_LOG(LOG_WARNING) << "Entity '" << m_name << "' (" << identifier().decode() << ") has no Node." << std::endl;
        return;
    }
    if (!m_node->getVisual()) {
        QUARN_LOG(LOG_WARNING) << "Entity '" << m_name << "' (" << identifier().decode() << ") has no Visual." << std::endl;
        return;
    }
    if (!space)
        return;
    quarn::physics::BodyRefPtr body = space->createBody();
    setBody(body.get());
    if (m_bodyBehavior == BO_DYNAMIC) {
        if (m_node->getName().empty())
            m_node->setName(identifier().decode());
        quarn::core::RefPtr<quarn::physics::RigidBodyController> controller = space->createController();
        body->setDynamic(true);
        body->setMass(m_mass);
        buildShape(*body);
        body->build();
        space->addBody(body.get());
        controller->setBody(body.get());
        m_node->addController(controller.get());
    } else {
        // With a zero report mask handleContacts returns at once, so the handlers of a static
        // entity stay silent; loosen does not look at the mask.
        body->setReportMask(0);
        body->setDynamic(false);
        buildShape(*body);
        body->build();
        space->addBody(body.get());
    }
    // The body starts from the node's world transform, and the node then takes the body's values
    // as its local ones.
    body->setPosition(m_node->translationAbsolute());
    body->setOrientation(m_node->rotationAbsolute());
    body->setNode(m_node.get());
    m_node->setTranslation(body->position());
    m_node->setRotation(body->orientation());
    // A stored state other than 8 is handed to the body; 8 leaves the body in the state it has.
    if (m_bodyBehavior == BO_DYNAMIC && m_activationState != 8)
        body->setActivationState(static_cast<Body::ActivationState>(m_activationState));
}

void Entity::buildShape(Body& body)
{
    quarn::objects::Visual* visual = m_node->getVisual();
    if (m_physicsSurface) {
        if (visual->getMaterial())
            visual->getMaterial()->setSurface(m_physicsSurface);
        body.setSurface(m_physicsSurface.get());
    }
    // A proxy overrides m_collider completely; one without a visual adds no shape to the body.
    if (m_colliderProxy) {
        if (quarn::objects::Visual* proxy = m_colliderProxy->getVisual())
            body.setCollisionVisual(proxy);
        return;
    }
    Vector minimum;
    Vector maximum;
    visual->getExtent(minimum, maximum);
    Vector center;
    const float radius = m_node->getBoundingSphere(center);
    switch (m_collider) {
    case CO_NONE:
    case CO_TRIMESH:
        body.setCollisionVisual(visual);
        break;
    case CO_SPHERE:
        body.createSphereShape(radius);
        break;
    case CO_BOX:
        // The box takes half lengths, the cylinder the full height: an extent of y from 0 to 4
        // gives 2 here and 4 there.
        body.createBoxShape(Vector((maximum.x - minimum.x) / 2.0f, (maximum.y - minimum.y) / 2.0f,
                                   (maximum.z - minimum.z) / 2.0f, 0.0f));
        break;
    case CO_CYLINDER:
        body.createCylinderShape(radius, maximum.y - minimum.y);
        break;
    default:
        break;
    }
}

void Entity::destroyBody(quarn::physics::Space* space)
{
    if (!m_body)
        return;
    if (m_node)
        for (const auto& controller : m_node->getControllers())
            if (auto* rigid = dynamic_cast<quarn::physics::RigidBodyController*>(controller)) {
                m_node->removeController(rigid);
                // The removal changes the list being walked, so the loop has to end here.
                break;
            }
    if (space && m_body->getSpace() == space)
        space->removeBody(m_body.get());
    m_body = nullptr;
}

// ---- per frame ----

void Entity::update(double time, double step)
{
    // A controller or handler may take the entity out of the world and drop its last reference;
    // this one keeps it alive until the end.
    const EntityRefPtr self(this);
    Controllable::update(time, step);
    loosen();
    if (step > 0.0)
        handleContacts();
    refreshBodyState();
}

void Entity::loosen()
{
    // Only a body that is not dynamic and touches something is replaced; once the new body is
    // dynamic, this test ends the method in later updates.
    if (!m_loose || !m_body || m_body->isDynamic() || currentContacts(*m_body).empty())
        return;
    quarn::physics::Space* space = m_body->getSpace();
    if (!space)
        return;
    space->removeBody(m_body.get());
    quarn::physics::RigidBodyController* controller = space->createControllerForNode(m_node.get());
    if (!controller) {
        // The old body is already out of the space, so the entity must not keep it.
        setBody(nullptr);
        return;
    }
    setBody(controller->getBody());
    if (!m_looseCollision)
        m_body->setContactResponseDisabled(true);
}

void Entity::handleContacts()
{
    if (!m_body || m_body->getReportMask() == 0 || !m_worldModel)
        return;
    const EntityRefPtr self(this);
    // A copy: handlers may move bodies, remove entities or collect anew.
    const ContactList contacts = currentContacts(*m_body);
    std::size_t begin = 0;
    while (begin < contacts.size() && m_worldModel) {
        std::size_t end = begin + 1;
        // Only neighbours are joined: bodies A, A, B give two runs, while A, B, A give three, and
        // the handlers are called twice for A.
        while (end < contacts.size() && contacts[end].body == contacts[begin].body)
            ++end;
        const ContactList run(contacts.begin() + std::ptrdiff_t(begin), contacts.begin() + std::ptrdiff_t(end));
        dispatchContact(m_worldModel->getEntityByBody(contacts[begin].body), run);
        begin = end;
    }
}

void Entity::dispatchContact(Entity* other, const ContactList& contacts)
{
    if (!other || !other->getWorldModel())
        return;
    const EntityRefPtr otherReference(other);
    // Newest handler first, and by index, because the list can shrink during the calls: with three
    // handlers, if the one at 2 empties the list, 1 and 0 are skipped.
    for (std::size_t i = m_contactHandlers.size(); i-- > 0;) {
        // A handler may have removed itself or others.
        if (i >= m_contactHandlers.size())
            continue;
        // Held for the call: a handler that removes itself, or whose owner
        // goes away, still returns into live code.
        const ContactHandlerRefPtr handler = m_contactHandlers[i];
        handler->handleContact(other, contacts);
    }
}

void Entity::refreshBodyState()
{
    if (!m_body || !m_body->isDynamic() || !m_worldModel)
        return;
    const double time = m_worldModel->getFrameTime();
    // One snapshot per frame time: a second call at 1.00 changes nothing, and at 1.02 the state of
    // 1.00 becomes the previous one. Written this way, the test also turns away NaN.
    if (!(time > m_currentBodyState.time))
        return;
    m_previousBodyState = m_currentBodyState;
    const Vector angular = m_body->angularVelocity();
    const Vector linear = m_body->linearVelocity();
    const Vector position = m_body->position();
    m_currentBodyState = kernel::BodyState::make(time, m_body->orientation(), position, angular, linear);
}

const kernel::BodyState& Entity::getCurrentBodyState()
{
    // Refreshed on request too, so a caller that asks before this entity's update gets this
    // frame's state; both getters do it, so their order does not matter.
    refreshBodyState();
    return m_currentBodyState;
}

const kernel::BodyState& Entity::getPreviousBodyState()
{
    refreshBodyState();
    return m_previousBodyState;
}

} // namespace quarn::pebblewick
