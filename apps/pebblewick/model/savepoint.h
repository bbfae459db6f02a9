#pragma once

#include <cstdint>

#include "apps/pebblewick/model/trigger.h"

namespace quarn::pebblewick {

// A trigger volume that saves the game once: when the living player enters
// it, it records the profile's save point when it is persistent, sounds,
// pulses the player's radio, leaves the world and then backs the world up,
// so that no backup from then on brings it back.
class SavePoint : public Trigger
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"savepoint"};

    SavePoint() = default;
    // The trigger part, the number and the persistent flag; no handler.
    SavePoint(const SavePoint& other);
    ~SavePoint() override;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new SavePoint(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;

    std::int32_t getSavePointId() const { return m_savePointId; }
    void setSavePointId(std::int32_t id) { m_savePointId = id; }
    bool isPersistent() const { return m_persistent; }
    void setPersistent(bool persistent) { m_persistent = persistent; }
    // The enter handler while the save point is in a world.
    trigger::TriggerHandler* getSaveHandler() const { return m_saveHandler.get(); }

private:
    void dropSaveHandler();

    trigger::TriggerHandlerRefPtr m_saveHandler;
    std::int32_t m_savePointId = 0;
    bool m_persistent = false;
};

using SavePointRefPtr = quarn::core::RefPtr<SavePoint>;

} // namespace quarn::pebblewick
