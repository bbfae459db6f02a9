/*
 * Keeps a level's entities in one owning list with several plain-pointer indexes beside it, and
 * drives them once per update. Adding lists the entity, lets it join the stage and only then files
 * it in the indexes; removal has to undo each of those entries, so a new index needs a line in
 * both. A saved state is a set of clones, and restoring removes the resettable entities and adds
 * clones of those clones. Restores asked for by restoreFirst and restoreLast wait for the next
 * update. Handlers may change the lists while they are walked, so loops that call them use copies
 * or check their index again.
 */
#include "apps/pebblewick/model/worldmodel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/activation.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/trigger.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/logger.h"
#include "quarn/core/referencetracker.h"
#include "quarn/objects/camera.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

namespace {

// Returned by reference for a type that has no list, so it has to outlive the calls that hand it
// out.
const WorldModel::EntityList NO_ENTITIES;

// Counted in list entries. The update walks downwards, so while entry 20 is updated, entry 12 is
// fetched.
constexpr std::size_t PREFETCH_AHEAD = 8;

// Erases the first entry of the value; answers whether there was one. A
// value known to stand once is looked for from the end, where clearing
// takes entities from: the entry is the same.
template <class T, class V> bool eraseFirst(std::vector<T>& list, const V& value, bool once = false)
{
    if (once) {
        auto found = std::find(list.rbegin(), list.rend(), value);
        if (found == list.rend())
            return false;
        // A reverse iterator's base() points one past the element it names, hence the step forward
        // first. With the value at index 2, found.base() is index 3 and next(found).base() is
        // index 2.
        list.erase(std::next(found).base());
        return true;
    }
    auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

using EntryCounts = std::unordered_map<const Entity*, std::size_t>;

void countEntry(EntryCounts& counts, const Entity* entity) { ++counts[entity]; }

// A count that reaches zero leaves the map, so a plain count() on the map tells whether the entity
// is listed at all. An entity without a count is ignored.
void uncountEntry(EntryCounts& counts, const Entity* entity)
{
    auto found = counts.find(entity);
    if (found != counts.end() && --found->second == 0)
        counts.erase(found);
}

// Tells eraseFirst whether it may search from the end. With two entries the first and the last
// differ, so the answer is false and the search runs from the front.
bool standsOnce(const EntryCounts& counts, const Entity* entity)
{
    auto found = counts.find(entity);
    return found != counts.end() && found->second == 1;
}

// Erases the map's entry for the key when it names the entity, else the
// first entry in key order that does.
template <class Key> void eraseEntry(std::map<Key, Entity*>& map, Key key, const Entity* entity)
{
    auto found = map.find(key);
    if (found != map.end() && found->second == entity) {
        map.erase(found);
        return;
    }
    // Reached when the key is missing or names another entity. If A and B share id 5 and B was
    // added later, removing A finds B under 5, scans the map without a match and leaves B's entry
    // alone.
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->second == entity) {
            map.erase(it);
            return;
        }
}

// The way through Controllable fixes which Updateable base is meant, so that the same address is
// used for asking and for removing.
quarn::core::Updateable* asUpdateable(Entity* entity)
{
    return static_cast<quarn::core::Updateable*>(static_cast<quarn::core::Controllable*>(entity));
}

} // namespace

void WorldModel::EntityPropertyChangeListener::propertyChanged(Entity* entity, Entity::Code property,
                                                               const void* oldValue, const void* newValue)
{
    if (property != Entity::PROPERTY_BODY)
        return;
    // The old body serves only as a key and is not dereferenced. Erasing comes before filing, so a
    // change from a body to itself leaves it filed. A null on either side skips that half.
    if (oldValue)
        m_world->m_bodyMap.erase(static_cast<const quarn::physics::Body*>(oldValue));
    if (newValue)
        m_world->m_bodyMap[static_cast<const quarn::physics::Body*>(newValue)] = entity;
}

// The performator receives this while the entity list and the maps, declared after it, are not
// constructed yet, so its constructor must not use them.
WorldModel::WorldModel(quarn::physics::Space* space)
    : m_physicsSpace(space),
      m_activationList(new EntityList),
      m_performator(new Performator(space, this)),
      m_propertyChangeListener(new EntityPropertyChangeListener(this))
{
    m_performator->readSettings(kernel::Settings::registryMutable());
}

// Done in the destructor body, while the lists, maps and performator that removeEntity works on
// still exist.
WorldModel::~WorldModel() { removeAllEntities(); }

// ---- adding and removing ----

bool WorldModel::addEntity(Entity* entity)
{
    if (!entity)
        return false;
    // Keeps the entity alive to the end of the call: on failure its list entry is erased before
    // the entity is used for the last time.
    const EntityRefPtr held(entity);
    // A clone carries its source's world, so only the list tells.
    if (entity->getWorldModel() == this && m_listed.count(entity)) {
        QUARN_LOG(LOG_WARNING) << "Entity '" << entity->getName() << "' is already in the world" << std::endl;
        return false;
    }
    // World and list entry are set before addToWorld, so the entity can reach its world while it
    // joins. Node and body are read only afterwards, so ones created in addToWorld are filed too.
    entity->setWorldModel(this);
    m_entities.push_back(held);
    countEntry(m_listed, entity);
    bool added = false;
    try {
        entity->addToWorld(LevelServices::current());
        added = true;
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << "Entity '" << entity->getName() << "' not added: " << error.what() << std::endl;
    } catch (...) {
        QUARN_LOG(LOG_ERROR) << "Entity '" << entity->getName() << "' not added" << std::endl;
    }
    // This call has set only the world and the list entry so far, so taking back these two undoes
    // it.
    if (!added) {
        // Its own entry, which need not be the last when it added others.
        auto found = std::find(m_entities.rbegin(), m_entities.rend(), held);
        // addToWorld may have removed the entity already, so the count drops only together with an
        // erased entry.
        if (found != m_entities.rend()) {
            m_entities.erase(std::next(found).base());
            uncountEntry(m_listed, entity);
        }
        entity->setWorldModel(nullptr);
        return false;
    }
    auto id = m_idMap.find(entity->getId());
    if (id != m_idMap.end() && id->second != entity)
        QUARN_LOG(LOG_WARNING) << "Entity '" << entity->getName() << "' has the id " << entity->getId() << " of '"
                               << id->second->getName() << "'" << std::endl;
    // A duplicate id is logged but not refused. The newcomer takes the slot; the older entity
    // stays in the list but is no longer found by id or by name, as both look-ups read this map.
    m_idMap[entity->getId()] = entity;
    m_typeLists[entity->identifier().code()].push_back(entity);
    if (entity->getNode())
        m_nodeMap[entity->getNode()] = entity;
    if (entity->getBody())
        m_bodyMap[entity->getBody()] = entity;
    // The type list and the activation list share one count, so the two pushes and the count
    // belong together.
    m_activationList->push_back(entity);
    countEntry(m_filed, entity);
    if (entity->identifier() == entitytypes::CRYSTAL && entity->getBodyBehavior() == Entity::BO_DYNAMIC)
        m_performator->addDynamicCrystal(entity);
    // Starts once the body is filed by hand above; from here on the listener keeps the body map
    // current.
    entity->addPropertyChangeListener(m_propertyChangeListener.get());
    // A copy, so that a handler may add or remove listeners. One removed during the pass is still
    // called, so it has to live until the pass ends.
    const std::vector<WorldModelListener*> listeners = m_listeners;
    for (WorldModelListener* listener : listeners)
        listener->entityAdded(entity);
    return true;
}

void WorldModel::removeEntity(Entity* entity)
{
    if (!entity)
        return;
    const EntityRefPtr held(entity);
    if (!m_listed.count(entity))
        return;
    // Remembered before removeFromWorld, which may make the entity let go of them: they are the
    // keys for its map entries below.
    const quarn::objects::NodeRefPtr node(entity->getNode());
    const quarn::physics::BodyRefPtr body(entity->getBody());
    // Without a stage control the entity's own removal step is skipped, but all the unlisting
    // below still takes place, as it does after a logged exception.
    if (settings::StageControl::instance()) {
        try {
            entity->removeFromWorld(LevelServices::current());
        } catch (const std::exception& error) {
            QUARN_LOG(LOG_ERROR) << "Entity '" << entity->getName() << "' left the world with: " << error.what() << std::endl;
        }
    }
    // Comes after removeFromWorld, so that body changes made there still reach the body map.
    entity->removePropertyChangeListener(m_propertyChangeListener.get());
    if (contains(asUpdateable(entity)))
        removeUpdateable(asUpdateable(entity));
    if (eraseFirst(m_entities, held, standsOnce(m_listed, entity)))
        uncountEntry(m_listed, entity);
    entity->setWorldModel(nullptr);
    // Listeners hear of the removal when the entity has left the main list and has no world, but
    // before its node, id and type entries go, so those look-ups may still find it.
    const std::vector<WorldModelListener*> listeners = m_listeners;
    for (WorldModelListener* listener : listeners)
        listener->entityRemoved(entity);
    if (node)
        eraseEntry<const quarn::objects::Node*>(m_nodeMap, node.get(), entity);
    if (body)
        eraseEntry<const quarn::physics::Body*>(m_bodyMap, body.get(), entity);
    // Read before either list changes and used for both, because the shared count drops only after
    // the second erase.
    const bool filedOnce = standsOnce(m_filed, entity);
    auto typeList = m_typeLists.find(entity->identifier().code());
    if (typeList != m_typeLists.end())
        eraseFirst(typeList->second, entity, filedOnce);
    // Only its own entry (filed under the id it had when added): another
    // entity with the same id keeps its own.
    eraseEntry<std::uint32_t>(m_idMap, entity->getId(), entity);
    if (eraseFirst(*m_activationList, entity, filedOnce))
        uncountEntry(m_filed, entity);
    m_performator->removeDynamicCrystal(entity);
    // Triggers are told after the listeners, when the entity is out of the indexes. The copy holds
    // a reference to each, so one may unregister itself in its handler.
    const std::vector<quarn::core::RefPtr<Trigger>> triggers = m_triggers;
    for (const quarn::core::RefPtr<Trigger>& trigger : triggers)
        static_cast<WorldModelListener*>(trigger.get())->entityRemoved(entity);
}

void WorldModel::removeAllEntities()
{
    // The list is read afresh each turn, so entities that a handler adds or removes meanwhile are
    // covered too.
    while (!m_entities.empty()) {
        const EntityRefPtr last = m_entities.back();
        removeEntity(last.get());
        // An entity that cannot be found again would loop for ever.
        if (!m_entities.empty() && m_entities.back() == last) {
            m_entities.pop_back();
            uncountEntry(m_listed, last.get());
        }
    }
}

// ---- look-ups ----

Entity* WorldModel::getEntityByBody(const quarn::physics::Body* body) const
{
    // A null body is never filed, so asking for null gives null like any unknown body.
    auto found = m_bodyMap.find(body);
    return found == m_bodyMap.end() ? nullptr : found->second;
}

Entity* WorldModel::getEntityByNode(const quarn::objects::Node* node) const
{
    auto found = m_nodeMap.find(node);
    return found == m_nodeMap.end() ? nullptr : found->second;
}

Entity* WorldModel::getEntityById(std::uint32_t id) const
{
    auto found = m_idMap.find(id);
    return found == m_idMap.end() ? nullptr : found->second;
}

// Walks the whole id map, so among entities with the same name the one with the lowest id is
// returned.
Entity* WorldModel::getEntityByName(const std::string& name) const
{
    for (const auto& [id, entity] : m_idMap)
        if (entity->getName() == name)
            return entity;
    return nullptr;
}

// The reference shows the live list, which shifts as entities come and go: a caller that adds or
// removes while walking it needs a copy. An emptied list stays in the map, so the reference itself
// remains valid.
const WorldModel::EntityList& WorldModel::getEntitiesOfType(quarn::core::Identifier type) const
{
    auto found = m_typeLists.find(type.code());
    return found == m_typeLists.end() ? NO_ENTITIES : found->second;
}

// A missing body or world is logged, but the player is returned all the same, so callers have to
// check for both themselves.
Entity* WorldModel::getPellix() const
{
    const EntityList& players = getEntitiesOfType(entitytypes::PELLIX);
    if (players.empty())
        return nullptr;
    Entity* pellix = players.front();
    if (!pellix->getBody())
        QUARN_LOG(LOG_ERROR) << "Pellix has no body" << std::endl;
    if (!pellix->getWorldModel())
        QUARN_LOG(LOG_ERROR) << "Pellix has not in world" << std::endl;
    return pellix;
}

Entity* WorldModel::getGhorm() const
{
    const EntityList& list = getEntitiesOfType(entitytypes::GHORM);
    return list.empty() ? nullptr : list.front();
}

// Among items of the same name the one added first wins, whatever its id.
Entity* WorldModel::getItem(const std::string& name) const
{
    for (Entity* item : getEntitiesOfType(entitytypes::ITEM))
        if (item->getName() == name)
            return item;
    return nullptr;
}

// ---- listeners and triggers ----

void WorldModel::addListener(WorldModelListener* listener)
{
    // A listener is stored once however often it is added, so a single removeListener takes it
    // out.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void WorldModel::removeListener(WorldModelListener* listener) { eraseFirst(m_listeners, listener); }

// Duplicates are not filtered here: a trigger registered twice runs twice per update and needs two
// calls to unregister.
void WorldModel::registerTrigger(Trigger* trigger) { m_triggers.emplace_back(trigger); }

void WorldModel::unregisterTrigger(Trigger* trigger)
{
    for (auto it = m_triggers.begin(); it != m_triggers.end(); ++it)
        if (it->get() == trigger) {
            m_triggers.erase(it);
            return;
        }
}

// ---- backups ----

WorldModelBackup* WorldModel::backup()
{
    QUARN_LOG(LOG_DEBUG) << "save world state" << std::endl;
    WorldModelBackupRefPtr saved = new WorldModelBackup;
    // Only RB_RESET entities are saved, while a restore removes RB_REMOVE ones as well, so the
    // latter do not come back.
    for (const EntityRefPtr& entity : m_entities)
        if (entity->getResetBehavior() == Entity::RB_RESET)
            saved->getEntities().emplace_back(entity->clone());
    m_backups.push_back(saved);
    QUARN_LOG(LOG_INFO) << m_backups.size() << " backuped" << std::endl;
    // The stack owns the backup. The plain pointer is good until a restore to an older state or
    // the shutdown drops it.
    return saved.get();
}

// Only notes the request. A later one before the next update replaces it, and an empty stack
// changes nothing.
void WorldModel::restoreFirst()
{
    if (!m_backups.empty())
        m_pendingRestore = m_backups.front().get();
}

void WorldModel::restoreLast()
{
    if (!m_backups.empty())
        m_pendingRestore = m_backups.back().get();
}

void WorldModel::restore(WorldModelBackup* backup)
{
    // Compared as an address first: a request for a dropped backup must not
    // touch it.
    auto onStack = std::find_if(m_backups.begin(), m_backups.end(),
                                [backup](const WorldModelBackupRefPtr& saved) { return saved.get() == backup; });
    if (!backup || onStack == m_backups.end()) {
        QUARN_LOG(LOG_WARNING) << "restore of a world state that is not saved here ignored" << std::endl;
        return;
    }
    const WorldModelBackupRefPtr held(backup);
    const std::vector<WorldModelListener*> before = m_listeners;
    for (WorldModelListener* listener : before)
        listener->beforeRestore();
    QUARN_LOG(LOG_DEBUG) << " discard worldstates " << m_backups.size() << std::endl;
    // The wanted backup stays on the stack and can be restored again: with A, B and C saved,
    // restoring B drops C and keeps A and B.
    while (m_backups.back() != held) {
        // A request for a dropped backup would be left pointing at a destroyed object.
        if (m_pendingRestore == m_backups.back().get())
            m_pendingRestore = nullptr;
        m_backups.pop_back();
    }
    QUARN_LOG(LOG_DEBUG) << " to " << m_backups.size() << std::endl;
    QUARN_LOG(LOG_DEBUG) << " restore world state" << std::endl;
    // Collected first because removal changes m_entities. The references also keep the entities
    // alive until the world check below, which skips those an earlier removal has already taken
    // along.
    std::vector<EntityRefPtr> reset;
    for (const EntityRefPtr& entity : m_entities)
        if (entity->getResetBehavior() == Entity::RB_RESET || entity->getResetBehavior() == Entity::RB_REMOVE)
            reset.push_back(entity);
    // Last first, as clearing takes them: each leaves from the end of the
    // lists instead of moving all the others down. What stays is the same.
    for (auto entity = reset.rbegin(); entity != reset.rend(); ++entity)
        if ((*entity)->getWorldModel() == this)
            removeEntity(entity->get());
    for (const EntityRefPtr& saved : backup->getEntities()) {
        // Cloned once more, so the saved entity stays as it was for the next restore. If adding
        // fails, addEntity logs it and the loop goes on.
        const EntityRefPtr fresh(saved->clone());
        addEntity(fresh.get());
    }
    QUARN_LOG(LOG_INFO) << m_backups.size() << " restore" << std::endl;
    // Copied anew, since the listeners may have changed since beforeRestore.
    const std::vector<WorldModelListener*> after = m_listeners;
    for (WorldModelListener* listener : after)
        listener->afterRestore();
}

// ---- per frame ----

void WorldModel::update(double time, double step)
{
    if (m_performator->isActive())
        m_performator->step();
    // The restore runs before triggers and updates, so these already work on the restored
    // entities.
    if (WorldModelBackup* pending = m_pendingRestore) {
        // Cleared first, so a request made during the restore is kept.
        m_pendingRestore = nullptr;
        restore(pending);
    }
    updateTriggers();
    Pacemaker::update(time, step);
    updateEntities(time, step);
    // Comes last, so distances are measured from where the updates left the camera.
    activateAroundCamera();
}

void WorldModel::updateTriggers()
{
    // Without triggers the candidates would only be gathered and let go.
    if (m_triggers.empty())
        return;
    // Gathered once for all triggers. The references keep a candidate alive for the later triggers
    // even if a handler removes it from the world.
    std::vector<EntityRefPtr> candidates;
    for (const EntityRefPtr& entity : m_entities)
        if (entity->isEnabled() && entity->getBodyBehavior() == Entity::BO_DYNAMIC && entity->getBody())
            candidates.push_back(entity);
    // The index is compared before it is lowered, so three triggers give 2, 1, 0 and the unsigned
    // value is never used after wrapping.
    for (std::size_t i = m_triggers.size(); i-- > 0;) {
        if (i >= m_triggers.size())
            continue;
        // Held for the pass: a handler may remove the trigger from the world.
        const quarn::core::RefPtr<Trigger> trigger = m_triggers[i];
        if (!trigger->isEnabled() || !trigger->isTriggerEnabled())
            continue;
        for (const EntityRefPtr& candidate : candidates)
            if (candidate.get() != trigger.get())
                trigger->checkEntity(candidate.get());
        trigger->processEntities();
    }
}

void WorldModel::updateEntities(double time, double step)
{
    // Entities added during the pass go to the end and wait for the next update, and one that
    // removes itself shifts only entries already dealt with.
    for (std::size_t i = m_entities.size(); i-- > 0;) {
        // An update may remove any number of entities, not only its own.
        if (i >= m_entities.size())
            continue;
        // The entities lie all over the heap: fetch one a little ahead.
        if (i >= PREFETCH_AHEAD) {
            const char* later = reinterpret_cast<const char*>(m_entities[i - PREFETCH_AHEAD].get());
            // Covers the first 256 bytes of the entity, in four steps of 64. A prefetch is only a
            // hint and changes no result.
            for (int line = 0; line < 4; ++line)
                __builtin_prefetch(later + 64 * line);
        }
        // Held, because the entity may remove itself from the world during its own update.
        const EntityRefPtr entity = m_entities[i];
        if (entity->getUpdateBehaviour() == Entity::UB_UPDATE && entity->getWorldModel() && entity->isEnabled())
            entity->update(time, step);
    }
}

void WorldModel::activateAroundCamera()
{
    // Without a player, a camera property or a camera, no activation runs and the entities keep
    // the state they have.
    Entity* pellix = getPellix();
    if (!pellix)
        return;
    const quarn::reflect::Value player(pellix);
    quarn::reflect::Property* property = player.dynamicType()->getProperty(player, "camera");
    if (!property)
        return;
    auto* camera = property->getValue(player).getPointer<quarn::objects::Node>();
    if (!camera)
        return;
    // The camera property may hold a plain node, which has no field of view; the default then
    // applies.
    float fov = quarn::objects::Camera::DEFAULT_FOV;
    if (auto* lens = dynamic_cast<quarn::objects::Camera*>(camera))
        fov = lens->getFov();
    const float clip = kernel::Settings::registryMutable().getFloatValue("camera.clip");
    updateActivation(*m_activationList, camera->translationAbsolute(), activationRange(clip, fov));
}

// A point at the edge of the view, clip deep along the axis, is clip / cos(fov / 2) away. With
// clip 100 and fov pi/2 that is 100 / 0.7071, about 141.4. The angle is in radians and must stay
// below pi, where the cosine reaches 0.
float WorldModel::activationRange(float clip, float fov) { return clip / std::cos(fov / 2.0f); }

void WorldModel::updateActivation(const EntityList& list, const quarn::math::Vector& point, float range)
{
    activation::run(list, point, range);
}

// ---- the end ----

void WorldModel::shutdown()
{
    QUARN_LOG(LOG_INFO) << "Destroying world model" << std::endl;
    // The pending request points into this stack, so both go together.
    m_backups.clear();
    m_pendingRestore = nullptr;
    // The copy keeps the entities alive past their removal, so that the references left over
    // elsewhere can be counted.
    const std::vector<EntityRefPtr> entities = m_entities;
    removeAllEntities();
    for (const EntityRefPtr& entity : entities) {
        // The copy holds one reference.
        if (entity->getReferenceCount() <= 1)
            continue;
        QUARN_LOG(LOG_WARNING) << "Still shared: " << entity->identifier().decode() << " '" << entity->getName()
                               << "', refcount=" << entity->getReferenceCount() << std::endl;
        quarn::core::ReferenceTracker& tracker = quarn::core::ReferenceTracker::instance();
        if (tracker.isEnabled()) {
            std::ostringstream events;
            tracker.dump(entity.get(), events);
            if (!events.str().empty())
                QUARN_LOG(LOG_WARNING) << events.str() << std::endl;
        }
    }
}

} // namespace quarn::pebblewick
