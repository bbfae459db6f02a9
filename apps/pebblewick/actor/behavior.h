#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "apps/pebblewick/actor/actorstonecontroller.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick {
class Crystal;
class WorldModel;
} // namespace quarn::pebblewick

namespace quarn::pebblewick::actor {

// One attack pattern of an actor: waves of stones gathered near the actor,
// each stone run by a copy of the stone-controller template. A wave ends
// when every stone has been let go; then the next one starts, until the
// iterations are used up.
class Behavior : public quarn::core::RefCounted, public quarn::core::Updateable
{
public:
    using StoneControllerList = std::vector<ActorStoneControllerRefPtr>;

    Behavior(std::int32_t stoneId, unsigned int stoneCount);
    // Owner, stone choice and iterations; a clone of the template that
    // belongs to the copy; no stones.
    Behavior(const Behavior& other);
    Behavior& operator=(const Behavior&) = delete;
    // Takes the controllers off their stones.
    ~Behavior() override;

    void finalize() override {}
    virtual bool isFinished() const { return m_iterations < 0; }
    virtual void idle() {}
    virtual void releaseStones();
    virtual Behavior* clone() const { return new Behavior(*this); }

    // One step of the wave logic.
    void update(double time, double dt) override;

    // Called by a stone controller leaving its stone.
    void removeStoneController(ActorStoneController* controller);
    // Chooses count stones near point in the world and attaches a copy of
    // the template to each.
    void attachStones(WorldModel& world, const quarn::math::Vector& point, unsigned int count);

    std::int32_t getOwnerId() const { return m_ownerId; }
    void setOwnerId(std::int32_t id) { m_ownerId = id; }
    std::int32_t getStoneId() const { return m_stoneId; }
    unsigned int getStoneCount() const { return m_stoneCount; }
    std::int32_t getIterations() const { return m_iterations; }
    void setIterations(std::int32_t iterations) { m_iterations = iterations; }
    ActorStoneController* getStoneControllerTemplate() const { return m_stoneControllerTemplate.get(); }
    void setStoneControllerTemplate(ActorStoneController* controller)
    {
        m_stoneControllerTemplate = controller;
    }
    const StoneControllerList& getStoneControllers() const { return m_stoneControllers; }

    // The stones a wave would take: new stones of the matching stone boxes
    // (shuffled, the count spread evenly), else the nearest free crystals,
    // made dynamic when they were not.
    static std::vector<quarn::core::RefPtr<Crystal>> chooseStones(WorldModel& world, std::int32_t stoneId,
                                                                  const quarn::math::Vector& point,
                                                                  unsigned int count);

private:
    std::int32_t m_ownerId = -1;
    std::int32_t m_stoneId;
    unsigned int m_stoneCount;
    std::int32_t m_iterations = INT_MAX;
    ActorStoneControllerRefPtr m_stoneControllerTemplate;
    StoneControllerList m_stoneControllers;
};

using BehaviorRefPtr = quarn::core::RefPtr<Behavior>;

} // namespace quarn::pebblewick::actor
