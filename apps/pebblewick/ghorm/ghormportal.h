#pragma once

#include <cstdint>

#include "apps/pebblewick/model/trigger.h"

namespace quarn::pebblewick {

class Actor;
class WorldModel;

// A place the antagonist leaps between: a trigger with a number and the
// number of the portal after it. When the antagonist enters or leaves it,
// the portal calls "onEnter" or "onLeave" of its entity script, which
// usually sends the antagonist on with jumpToNextPortal.
class GhormPortal : public Trigger
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"ghormportal"};
    static constexpr const char* DEFAULT_SCRIPT = "ghormportaltrigger.lua";

    GhormPortal() = default;
    // The trigger part and both numbers; handlers are made again when the
    // copy enters a world.
    GhormPortal(const GhormPortal& other) = default;
    ~GhormPortal() override = default;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new GhormPortal(*this); }
    // The trigger's registration; then the portal's two script handlers
    // replace whatever handlers the trigger had.
    void addToWorld(LevelServices* stage) override;

    // Sends the antagonist to the next portal unless it is jumping already
    // or there is no next portal.
    void jumpToNextPortal(Actor* actor);

    std::int32_t getPortalId() const { return m_portalId; }
    void setPortalId(std::int32_t id) { m_portalId = id; }
    std::int32_t getNextPortalId() const { return m_nextPortalId; }
    void setNextPortalId(std::int32_t id) { m_nextPortalId = id; }

    // The portal of the world with the number; the last in the world's list
    // when several have it. Null, logged, when none has.
    static GhormPortal* findPortal(const WorldModel* world, std::int32_t number);

private:
    std::int32_t m_portalId = 0;
    std::int32_t m_nextPortalId = -1;
};

using GhormPortalRefPtr = quarn::core::RefPtr<GhormPortal>;

} // namespace quarn::pebblewick
