#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quarn/modules/bullet/profile/bulletprofiler.h"
#include "quarn/modules/mesh/meshsplitter.h"

namespace quarn::physics {
class Body;
class Space;
}

namespace quarn::pebblewick {

namespace settings {
class SettingsRegistry;
}
class Crystal;
class Entity;
class WorldModel;

// Keeps the physics of a level affordable and its destruction spectacular:
// every step it groups the dynamic crystals by physics island and destroys
// the lightest of crowded islands; destroying a crystal wakes its
// neighbours, breaks it into flying pieces and removes it.
class Performator
{
public:
    // Volumes of mesh units at which a crystal breaks into 8 and 16 pieces.
    static constexpr float VOLUME_PER_LEVEL = 100.0f;

    Performator(quarn::physics::Space* space, WorldModel* worldModel);
    Performator(const Performator& other) = default;
    Performator& operator=(const Performator&) = delete;
    virtual ~Performator();

    // The eight game.performator keys; a missing key reads as false or 0.
    void readSettings(const settings::SettingsRegistry& registry);
    // The world model's update runs it first while active.
    void step();
    // Wakes the crystal's island and its neighbours, breaks it into pieces
    // while the world has fewer than maxFramentationOperations of them,
    // plays the delete particles and removes it from its world.
    void destroyCrystal(Crystal* crystal);
    // Adds the pieces of the crystal to the current level's world; false,
    // logged, when its mesh has no measurable volume.
    bool fragment(Crystal* crystal);
    // The number of halvings for a volume: 2, 3 or 4.
    static int fragmentationLevels(float volume);

    void addDynamicCrystal(Entity* crystal);
    // Erases the first occurrence; true (and marked changed) when found.
    bool removeDynamicCrystal(Entity* crystal);
    const std::vector<Entity*>& getDynamicCrystals() const { return m_dynamicCrystals; }
    bool haveCrystalsChanged() const { return m_crystalsChanged; }
    void setCrystalsChanged(bool changed) { m_crystalsChanged = changed; }

    quarn::physics::Space* getSpace() const { return m_space; }
    WorldModel* getWorldModel() const { return m_worldModel; }
    bool isActive() const { return m_active; }
    std::int32_t getMaxIslandSize() const { return m_maxIslandSize; }
    float getMinWeight() const { return m_minWeight; }
    float getCrushVelocity() const { return m_crushVelocity; }
    float getCrushMassRatio() const { return m_crushMassRatio; }
    std::int32_t getFramentationCount() const { return m_framentationCount; }
    float getMinFramentationMass() const { return m_minFramentationMass; }
    std::int32_t getMaxFramentationOperations() const { return m_maxFramentationOperations; }

    void setActive(bool active) { m_active = active; }
    void setMaxIslandSize(std::int32_t size) { m_maxIslandSize = size; }
    void setCrushVelocity(float velocity) { m_crushVelocity = velocity; }
    void setCrushMassRatio(float ratio) { m_crushMassRatio = ratio; }
    void setMaxFramentationOperations(std::int32_t count) { m_maxFramentationOperations = count; }
    const std::vector<std::vector<Crystal*>>& getIslandBuckets() const { return m_islandBuckets; }
    const quarn::bullet::profile::BulletIslandProfiler& getIslandProfiler() const { return m_islandProfiler; }

    // Bullet's island of the body, -1 without a Bullet object.
    static int islandTag(const quarn::physics::Body* body);

private:
    void limitIsland(std::vector<Crystal*>& bucket);
    // Every body the sphere around the crystal's node touches gets woken.
    void wakeAround(Crystal& crystal);

    // The working mesh of fragment, kept between destructions so that its
    // lists keep their room rather than growing anew each time; a copy
    // starts without one, and a fragmentation begun while another runs
    // makes its own.
    struct SplitterCache
    {
        SplitterCache() = default;
        SplitterCache(const SplitterCache&) {}
        SplitterCache& operator=(const SplitterCache&) { return *this; }
        std::unique_ptr<quarn::mesh::MeshSplitter> splitter;
    };

    std::vector<std::vector<Crystal*>> m_islandBuckets;
    bool m_crystalsChanged = false;
    quarn::physics::Space* m_space;
    WorldModel* m_worldModel;
    quarn::bullet::profile::BulletIslandProfiler m_islandProfiler;
    std::vector<Entity*> m_dynamicCrystals;
    bool m_active = false;
    std::int32_t m_maxIslandSize = 0;
    float m_minWeight = 0.0f;
    float m_crushVelocity = 0.0f;
    float m_crushMassRatio = 0.0f;
    std::int32_t m_framentationCount = 0;
    float m_minFramentationMass = 0.0f;
    std::int32_t m_maxFramentationOperations = 0;
    SplitterCache m_splitterCache;
};

} // namespace quarn::pebblewick
