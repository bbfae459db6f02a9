#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/bodystate.h"
#include "quarn/core/controllable.h"
#include "quarn/core/identifier.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"
#include "quarn/objects/node.h"
#include "quarn/physics/body.h"
#include "quarn/physics/physicssurface.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick {

class LevelServices;
class WorldModel;

namespace renderer {
class LevelRenderPass;
}

// The base of every object of a level's world: a scene node, an optional
// physics body, the switches the world model and the level builders read,
// contact handlers, property-change listeners and two snapshots of the
// body's motion. An entity lives in at most one world model at a time.
class Entity : public quarn::core::RefCounted, public quarn::core::Controllable
{
public:
    enum ActivationBehavoir : std::int32_t { AB_AUTOMATIC = 0, AB_NEVER = 1 };
    enum UpdateBehaviour : std::int32_t { UB_NOUPDATES = 0, UB_UPDATE = 1 };
    enum ResetBehavior : std::int32_t { RB_RESET = 0, RB_KEEP = 1, RB_REMOVE = 2 };
    enum Collider : std::int32_t { CO_NONE = 0, CO_SPHERE = 1, CO_BOX = 2, CO_CYLINDER = 3, CO_TRIMESH = 4 };
    enum BodyBehavior : std::int32_t { BO_NONE = 0, BO_DYNAMIC = 1, BO_STATIC = 2 };

    using Code = quarn::core::Identifier::Code;
    using ContactList = quarn::physics::Space::CollisionResultList;

    // The identifiers listeners are told: the property's name as an
    // Identifier (names longer than twelve characters are cut there).
    static constexpr Code PROPERTY_NODE = quarn::core::Identifier::encodeName("node");
    static constexpr Code PROPERTY_BODY = quarn::core::Identifier::encodeName("body");
    static constexpr Code PROPERTY_HIDDEN = quarn::core::Identifier::encodeName("hidden");
    static constexpr Code PROPERTY_LOOSE = quarn::core::Identifier::encodeName("loose");
    static constexpr Code PROPERTY_LOOSE_COLLISION = quarn::core::Identifier::encodeName("looseCollision");
    static constexpr Code PROPERTY_ENABLED = quarn::core::Identifier::encodeName("enabled");

    // Told before a notifying setter stores its value. For body and node
    // the values are the old and the new object pointer, for flags the
    // addresses of the old and the new flag.
    class PropertyChangeListener
    {
    public:
        virtual void propertyChanged(Entity* entity, Code property, const void* oldValue, const void* newValue) = 0;
        virtual ~PropertyChangeListener() = default;
    };

    // Reacts to one run of contacts with one other body.
    class ContactHandler : public quarn::core::RefCounted
    {
    public:
        ~ContactHandler() override = default;
        void finalize() override {}
        virtual void handleContact(Entity* other, const ContactList& contacts) = 0;
    };
    using ContactHandlerRefPtr = quarn::core::RefPtr<ContactHandler>;

    Entity(ActivationBehavoir activation, ResetBehavior reset, BodyBehavior body);
    // Keeps the id; no node, body, listeners or handlers; a clone of the
    // collider proxy; a dynamic source's body activation state is kept so
    // that a restored clone wakes or sleeps as its source did.
    Entity(const Entity& other);
    Entity& operator=(const Entity&) = delete;
    ~Entity() override;

    // ---- virtual operations ----
    virtual void setNode(quarn::objects::Node* node);
    virtual void getBoundingBox(quarn::math::Vector& minimum, quarn::math::Vector& maximum);
    virtual quarn::core::Identifier identifier() const = 0;
    virtual Entity* clone() const = 0;
    virtual void addToWorld(LevelServices* stage);
    virtual void removeFromWorld(LevelServices* stage);
    virtual void enable();
    virtual void disable();
    virtual void removeControllers();
    virtual void createBody(quarn::physics::Space* space);
    virtual void destroyBody(quarn::physics::Space* space);
    virtual void runInitScript();
    virtual void applyMaterial(renderer::LevelRenderPass* pass);

    // Controllers, loosening, contacts (for a positive step) and snapshots.
    void update(double time, double step) override;

    // ---- listeners and handlers ----
    void firePropertyChange(Code property, const void* oldValue, const void* newValue);
    void addPropertyChangeListener(PropertyChangeListener* listener);
    void removePropertyChangeListener(PropertyChangeListener* listener);
    const std::vector<PropertyChangeListener*>& getPropertyChangeListeners() const { return m_propertyChangeListeners; }
    void addContactHandler(ContactHandler* handler);
    void removeContactHandler(ContactHandler* handler);
    const std::vector<ContactHandlerRefPtr>& getContactHandlers() const { return m_contactHandlers; }
    void handleContacts();

    // ---- snapshots, refreshed first ----
    const kernel::BodyState& getCurrentBodyState();
    const kernel::BodyState& getPreviousBodyState();

    // The entity when its identifier is T's, else null.
    template <class T> static T* entityCast(Entity* entity)
    {
        return entity && entity->identifier() == T::IDENTIFIER ? static_cast<T*>(entity) : nullptr;
    }

    // ---- the global id counter ----
    static std::uint32_t nextId();
    // Only for tests that need known ids; never lowers the counter in play.
    static void resetIdCounterForTests(std::uint32_t value);

    // ---- properties ----
    quarn::objects::Node* getNode() const { return m_node.get(); }
    quarn::physics::Body* getBody() const { return m_body.get(); }
    void setBody(quarn::physics::Body* body);
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name);
    const std::string& getSoundConfiguration() const { return m_soundConfiguration; }
    void setSoundConfiguration(const std::string& value) { m_soundConfiguration = value; }
    std::uint32_t getId() const { return m_id; }
    // Raises the global counter past the id; 0xFFFFFFFF is refused, since
    // the counter would wrap to 0 and hand out every id again.
    void setId(std::uint32_t id);
    bool isEnabled() const { return m_enabled; }
    quarn::objects::Node* getColliderProxy() const { return m_colliderProxy.get(); }
    void setColliderProxy(quarn::objects::Node* node) { m_colliderProxy = node; }
    quarn::physics::PhysicsSurface* getPhysicsSurface() const { return m_physicsSurface.get(); }
    void setPhysicsSurface(quarn::physics::PhysicsSurface* surface) { m_physicsSurface = surface; }
    WorldModel* getWorldModel() const { return m_worldModel; }
    // Only the world model sets and clears it.
    void setWorldModel(WorldModel* world) { m_worldModel = world; }
    UpdateBehaviour getUpdateBehaviour() const { return m_updateBehaviour; }
    void setUpdateBehaviour(UpdateBehaviour value) { m_updateBehaviour = value; }
    ActivationBehavoir getActivationBehaviour() const { return m_activationBehaviour; }
    void setActivationBehaviour(ActivationBehavoir value) { m_activationBehaviour = value; }
    ResetBehavior getResetBehavior() const { return m_resetBehavior; }
    void setResetBehavior(ResetBehavior value) { m_resetBehavior = value; }
    Collider getCollider() const { return m_collider; }
    void setCollider(Collider value) { m_collider = value; }
    BodyBehavior getBodyBehavior() const { return m_bodyBehavior; }
    void setBodyBehavior(BodyBehavior value) { m_bodyBehavior = value; }
    std::int32_t getActivationState() const { return m_activationState; }
    void setActivationState(std::int32_t state) { m_activationState = state; }
    bool isLoose() const { return m_loose; }
    void setLoose(bool loose);
    bool isLooseCollision() const { return m_looseCollision; }
    void setLooseCollision(bool value);
    bool isPoi() const { return m_poi; }
    void setPoi(bool value) { m_poi = value; }
    bool isShadowCaster() const { return m_shadowCaster; }
    void setShadowCaster(bool value) { m_shadowCaster = value; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    float getMass() const { return m_mass; }
    void setMass(float mass) { m_mass = mass; }
    std::int32_t getGroupId() const { return m_groupId; }
    void setGroupId(std::int32_t id) { m_groupId = id; }
    const std::string& getMaterialName() const { return m_materialName; }
    void setMaterialName(const std::string& value) { m_materialName = value; }
    const std::string& getScriptParameter() const { return m_scriptParameter; }
    void setScriptParameter(const std::string& value) { m_scriptParameter = value; }
    const std::string& getEntityScript() const { return m_entityScript; }
    void setEntityScript(const std::string& value) { m_entityScript = value; }
    const std::string& getCantCutText() const { return m_cantCutText; }
    void setCantCutText(const std::string& value) { m_cantCutText = value; }
    const std::string& getCantRocketizeText() const { return m_cantRocketizeText; }
    void setCantRocketizeText(const std::string& value) { m_cantRocketizeText = value; }
    const std::string& getCantPullText() const { return m_cantPullText; }
    void setCantPullText(const std::string& value) { m_cantPullText = value; }

protected:
    // The node and body setters' common part: notify, then swap.
    void storeNode(quarn::objects::Node* node);
    void refreshBodyState();
    // Calls the handlers of one run of contacts, last to first.
    void dispatchContact(Entity* other, const ContactList& contacts);
    // The body's surface and shape, as createBody gives them before the
    // build; a class with a shape rule of its own overrides it.
    virtual void buildShape(quarn::physics::Body& body);

private:
    void loosen();

    std::string m_name;
    std::string m_soundConfiguration;
    std::uint32_t m_id;
    bool m_enabled = true;
    quarn::physics::BodyRefPtr m_body;
    quarn::objects::NodeRefPtr m_node;
    quarn::objects::NodeRefPtr m_colliderProxy;
    quarn::physics::PhysicsSurfaceRefPtr m_physicsSurface;
    WorldModel* m_worldModel = nullptr;
    UpdateBehaviour m_updateBehaviour = UB_UPDATE;
    ActivationBehavoir m_activationBehaviour;
    ResetBehavior m_resetBehavior;
    Collider m_collider = CO_NONE;
    BodyBehavior m_bodyBehavior;
    std::int32_t m_activationState = 8;
    bool m_loose = false;
    bool m_looseCollision = false;
    bool m_poi = false;
    bool m_shadowCaster = false;
    bool m_hidden = false;
    float m_mass = 1.0f;
    std::int32_t m_groupId = 0;
    std::string m_materialName = "materials.hatch";
    std::string m_scriptParameter;
    std::string m_entityScript;
    std::string m_cantCutText;
    std::string m_cantRocketizeText;
    std::string m_cantPullText;
    std::vector<PropertyChangeListener*> m_propertyChangeListeners;
    std::vector<ContactHandlerRefPtr> m_contactHandlers;
    kernel::BodyState m_currentBodyState;
    kernel::BodyState m_previousBodyState;
};

using EntityRefPtr = quarn::core::RefPtr<Entity>;

} // namespace quarn::pebblewick
