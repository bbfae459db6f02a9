#include "apps/pebblewick/model/dottiehole.h"

#include <algorithm>

#include "apps/pebblewick/dottie/dottie.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/worldmodel.h"

namespace quarn::pebblewick {

namespace {

// Catches the creature at its hole. It refers to the hole by a plain
// pointer: the hole owns it through its handler list, and a counted
// reference back would keep both alive for ever.
class DottieholeHandler : public trigger::TriggerHandler
{
public:
    explicit DottieholeHandler(DottieHole* hole) : m_hole(hole) {}

    bool canTrigger(Trigger*, Entity* entity) override
    {
        return entity && entity->identifier() == entitytypes::DOTTIE;
    }

    void trigger(Trigger*, Entity* entity) override
    {
        // By class, not only by identifier: stand-ins carry the creature's.
        auto* creature = dynamic_cast<Dottie*>(entity);
        if (!creature)
            return;
        if (creature->getTargetDottieHole() == m_hole) {
            creature->switchStateByFlag(Dottie::STATE_JUMPINHOLE);
        } else if (creature->stateIs(Dottie::STATE_JUMPINHOLE)) {
            // It ended a jump under this hole: it comes out here.
            creature->setTargetDottieHole(m_hole);
            creature->switchStateByFlag(Dottie::STATE_APPEAR);
        }
    }

private:
    DottieHole* m_hole;
};

} // namespace

DottieHole::DottieHole(const DottieHole& other) : Trigger(other), m_dottieHoleId(other.m_dottieHoleId) {}

DottieHole::~DottieHole() { dropHandler(); }

void DottieHole::addToWorld(LevelServices* stage)
{
    Trigger::addToWorld(stage);
    // One handler however often the hole comes and goes.
    dropHandler();
    auto* handler = new DottieholeHandler(this);
    addEnterTriggerHandler(handler);
    m_handler = handler;
}

void DottieHole::removeFromWorld(LevelServices* stage)
{
    dropHandler();
    Trigger::removeFromWorld(stage);
}

void DottieHole::processEntities()
{
    if (WorldModel* world = getWorldModel()) {
        const std::vector<EntityRefPtr>& queued = getEnteredQueue();
        for (Entity* creature : world->getEntitiesOfType(entitytypes::DOTTIE)) {
            // A creature the pass offered already is not queued twice.
            const bool offered = std::any_of(queued.begin(), queued.end(), [&](const EntityRefPtr& entity) {
                return entity.get() == creature;
            });
            if (creature->isEnabled() && !offered)
                checkEntity(creature);
        }
    }
    Trigger::processEntities();
}

void DottieHole::dropHandler()
{
    if (!m_handler)
        return;
    // Taking it out hands it back; the counted list entry was its owner.
    const trigger::TriggerHandlerRefPtr handler(m_handler);
    m_handler = nullptr;
    removeEnterTriggerHandler(handler.get());
}

} // namespace quarn::pebblewick
