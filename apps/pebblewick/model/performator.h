#pragma once

#include <cstdint>
#include <vector>

namespace quarn::physics {
class Space;
}

namespace quarn::pebblewick {

namespace settings {
class SettingsRegistry;
}
class Entity;
class WorldModel;

// Keeps the physics of a level affordable by destroying light crystals of
// crowded physics islands. This holds its tuning and the list of dynamic
// crystals its world model hands it; the island rule and the destruction
// of crystals build on them.
class Performator
{
public:
    Performator(quarn::physics::Space* space, WorldModel* worldModel);
    Performator(const Performator& other) = default;
    Performator& operator=(const Performator&) = delete;
    virtual ~Performator() = default;

    // The eight game.performator keys; a missing key reads as false or 0.
    void readSettings(const settings::SettingsRegistry& registry);
    // The world model's update runs it first while active.
    void step() {}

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

private:
    std::vector<std::vector<Entity*>> m_islandBuckets;
    bool m_crystalsChanged = false;
    quarn::physics::Space* m_space;
    WorldModel* m_worldModel;
    std::vector<Entity*> m_dynamicCrystals;
    bool m_active = false;
    std::int32_t m_maxIslandSize = 0;
    float m_minWeight = 0.0f;
    float m_crushVelocity = 0.0f;
    float m_crushMassRatio = 0.0f;
    std::int32_t m_framentationCount = 0;
    float m_minFramentationMass = 0.0f;
    std::int32_t m_maxFramentationOperations = 0;
};

} // namespace quarn::pebblewick
