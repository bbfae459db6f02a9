#include "apps/pebblewick/ghorm/ghormportal.h"

#include <string>

#include "apps/pebblewick/ghorm/ghorm.h"
#include "apps/pebblewick/ghorm/jumpstate.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/logger.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

namespace {

// Portal handlers act for the antagonist alone: the player or a creature
// passing through a portal runs no script.
class GhormHandler : public trigger::TriggerHandler
{
public:
    bool canTrigger(Trigger*, Entity* entity) override
    {
        return Entity::entityCast<Ghorm>(entity) != nullptr;
    }
};

// Calls one function of the portal's entity script with the antagonist and
// the portal. A missing script throws out of the trigger pass as the stage's
// call throws it.
class GhormPortalHandler : public GhormHandler
{
public:
    explicit GhormPortalHandler(std::string functionName) : m_functionName(std::move(functionName)) {}

    void trigger(Trigger* portal, Entity* entity) override
    {
        LevelServices* level = LevelServices::current();
        if (!level)
            return;
        const quarn::reflect::Value arguments[2] = {quarn::reflect::Value(entity),
                                                    quarn::reflect::Value(static_cast<GhormPortal*>(portal))};
        level->callStageFunction(portal->getEntityScript(), m_functionName, arguments, 2);
    }

private:
    std::string m_functionName;
};

} // namespace

void GhormPortal::addToWorld(LevelServices* stage)
{
    Trigger::addToWorld(stage);
    clearInTriggerHandlers();
    clearEnterTriggerHandlers();
    clearLeaveTriggerHandlers();
    addLeaveTriggerHandler(new GhormPortalHandler("onLeave"));
    addEnterTriggerHandler(new GhormPortalHandler("onEnter"));
}

void GhormPortal::jumpToNextPortal(Actor* actor)
{
    auto* ghorm = Entity::entityCast<Ghorm>(actor);
    if (!ghorm || m_nextPortalId < 0 || dynamic_cast<ghorm::JumpState*>(ghorm->getCurrentState()))
        return;
    ghorm->jumpToPortal(m_nextPortalId);
}

GhormPortal* GhormPortal::findPortal(const WorldModel* world, std::int32_t number)
{
    GhormPortal* found = nullptr;
    if (world)
        for (Entity* entity : world->getEntitiesOfType(IDENTIFIER))
            if (auto* portal = entityCast<GhormPortal>(entity); portal && portal->getPortalId() == number)
                found = portal;
    if (!found)
        QUARN_LOG(LOG_ERROR) << " Portal " << number << " wasnt found" << std::endl;
    return found;
}

} // namespace quarn::pebblewick
