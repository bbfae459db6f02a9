#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/performator.h"
#include "apps/pebblewick/model/worldmodelbackup.h"
#include "apps/pebblewick/model/worldmodellistener.h"
#include "quarn/core/cloneptr.h"
#include "quarn/core/pacemaker.h"

namespace quarn::pebblewick {

class Trigger;

// Owns the entities of one level: adds and removes them in a fixed order,
// files them by id, node, body, class and name, tells listeners, runs the
// triggers, updates the entities, switches them on and off by their
// distance from the player's camera and keeps a stack of saved states.
class WorldModel : public quarn::logic::Pacemaker
{
public:
    using EntityList = std::vector<Entity*>;

    // Keeps the body map current as entities change bodies.
    class EntityPropertyChangeListener : public Entity::PropertyChangeListener
    {
    public:
        explicit EntityPropertyChangeListener(WorldModel* world) : m_world(world) {}
        void propertyChanged(Entity* entity, Entity::Code property, const void* oldValue,
                             const void* newValue) override;

    private:
        WorldModel* m_world;
    };

    explicit WorldModel(quarn::physics::Space* space);
    WorldModel(const WorldModel&) = delete;
    WorldModel& operator=(const WorldModel&) = delete;
    ~WorldModel() override;

    // False, with nothing registered, when the entity's addToWorld throws.
    bool addEntity(Entity* entity);
    void removeEntity(Entity* entity);
    void removeAllEntities();

    Entity* getEntityByBody(const quarn::physics::Body* body) const;
    Entity* getEntityByName(const std::string& name) const;
    Entity* getEntityById(std::uint32_t id) const;
    Entity* getEntityByNode(const quarn::objects::Node* node) const;
    Entity* getPellix() const;
    Entity* getGhorm() const;
    Entity* getItem(const std::string& name) const;
    // The entities of one class, in order of addition.
    const EntityList& getEntitiesOfType(quarn::core::Identifier type) const;

    void addListener(WorldModelListener* listener);
    void removeListener(WorldModelListener* listener);
    void registerTrigger(Trigger* trigger);
    void unregisterTrigger(Trigger* trigger);

    WorldModelBackup* backup();
    void restoreFirst();
    void restoreLast();
    // Brings the world back to a backup on the stack, dropping the newer
    // ones; the update runs it for a pending request. A backup that is not
    // on the stack is logged and ignored.
    void restore(WorldModelBackup* backup);

    void update(double time, double step) override;
    void shutdown();

    // ---- parts ----
    quarn::physics::Space* getPhysicsSpace() const { return m_physicsSpace; }
    Performator& getPerformator() { return *m_performator; }
    WorldModelBackup* getPendingRestore() const { return m_pendingRestore; }
    const std::vector<EntityRefPtr>& getEntities() const { return m_entities; }
    const std::vector<quarn::core::RefPtr<Trigger>>& getTriggers() const { return m_triggers; }
    const std::vector<WorldModelBackupRefPtr>& getBackups() const { return m_backups; }
    const std::map<const quarn::objects::Node*, Entity*>& getNodeMap() const { return m_nodeMap; }
    const std::map<const quarn::physics::Body*, Entity*>& getBodyMap() const { return m_bodyMap; }
    const std::map<std::uint32_t, Entity*>& getIdMap() const { return m_idMap; }
    const std::map<quarn::core::Identifier::Code, EntityList>& getTypeLists() const { return m_typeLists; }
    const EntityList& getActivationList() const { return *m_activationList; }
    const std::vector<WorldModelListener*>& getListeners() const { return m_listeners; }

    // The distance activation over a list from the point P with range R.
    static void updateActivation(const EntityList& list, const quarn::math::Vector& point, float range);
    // clip / cos(fov / 2).
    static float activationRange(float clip, float fov);

private:
    friend class EntityPropertyChangeListener;

    void updateTriggers();
    void updateEntities(double time, double step);
    void activateAroundCamera();

    quarn::physics::Space* m_physicsSpace;
    WorldModelBackup* m_pendingRestore = nullptr;
    quarn::core::ClonePtr<EntityList> m_activationList;
    quarn::core::ClonePtr<Performator> m_performator;
    quarn::core::ClonePtr<EntityPropertyChangeListener> m_propertyChangeListener;
    std::vector<EntityRefPtr> m_entities;
    // How often each entity stands in `entities`, and in its type list and
    // the activation list (filed in both together). An entity added again to
    // a world it left can stand twice; one that stands once is looked for
    // from the end, where clearing takes entities from.
    std::unordered_map<const Entity*, std::size_t> m_listed;
    std::unordered_map<const Entity*, std::size_t> m_filed;
    std::vector<quarn::core::RefPtr<Trigger>> m_triggers;
    std::vector<WorldModelBackupRefPtr> m_backups;
    std::map<const quarn::objects::Node*, Entity*> m_nodeMap;
    std::map<const quarn::physics::Body*, Entity*> m_bodyMap;
    std::map<std::uint32_t, Entity*> m_idMap;
    std::vector<WorldModelListener*> m_listeners;
    std::map<quarn::core::Identifier::Code, EntityList> m_typeLists;
};

} // namespace quarn::pebblewick
