#pragma once

#include <vector>

#include "apps/pebblewick/model/trigger.h"

namespace quarn::pebblewick::dottie {

// A volume of the level that brings a new creature into the world at a
// fixed interval, at the origin of its node. The creatures alive from one
// spawn are capped by the setting "dottie.spawn.maxalive" (DEFAULT_MAX_ALIVE
// when the setting is missing or not positive), so that a level left
// running does not fill up without bound.
class DottieSpawn : public Trigger
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"dottiespawn"};
    static constexpr int DEFAULT_MAX_ALIVE = 8;

    DottieSpawn();
    // The trigger part and the interval; the timer at 0 and no creatures.
    DottieSpawn(const DottieSpawn& other);

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new DottieSpawn(*this); }
    // Replaces the trigger's: a spawn counts its time.
    void update(double time, double dt) override;
    void removeFromWorld(LevelServices* stage) override;

    // A creature at the spawn's origin; nothing when the cap is reached or
    // the spawn is in no world. Returns whether one was added.
    bool spawnDottie();

    float getSpawnInterval() const { return m_spawnInterval; }
    void setSpawnInterval(float seconds) { m_spawnInterval = seconds; }
    double getSpawnTimer() const { return m_spawnTimer; }
    // The creatures of this spawn still in the world.
    int aliveCount();
    static int maxAlive();

private:
    float m_spawnInterval = 10.0f;
    double m_spawnTimer = 0.0;
    std::vector<EntityRefPtr> m_spawned;
};

using DottieSpawnRefPtr = quarn::core::RefPtr<DottieSpawn>;

} // namespace quarn::pebblewick::dottie
