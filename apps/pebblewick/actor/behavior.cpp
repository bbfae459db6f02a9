/*
 * Runs an actor's waves of stones. update starts a wave when no controllers are left in
 * m_stoneControllers; attachStones asks chooseStones for crystals and gives each a clone of the
 * template controller. A controller that leaves its stone reports back through
 * removeStoneController, and the emptied list lets the next wave begin. The controllers point back
 * to the behaviour with a raw pointer, so that pointer must be set on every clone and cleared or
 * used up before the behaviour goes.
 */
#include "apps/pebblewick/actor/behavior.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/stone/stonelevel.h"
#include "apps/pebblewick/model/stonebox.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::actor {

namespace {

// True for a controller of any behaviour, not just the one now choosing, so two behaviours do not
// take the same crystal.
bool heldByBehavior(const Entity& entity)
{
    for (quarn::core::Controller* controller : entity.getControllers())
        if (dynamic_cast<ActorStoneController*>(controller))
            return true;
    return false;
}

// A uniform shuffle on the C runtime's generator, so that srand repeats it.
template <class T> void shuffle(std::vector<T>& items)
{
    // Works from the end: with three items, the last swaps with one of indices 0 to 2, then the
    // second with index 0 or 1. Empty and one-item lists draw no random number.
    for (std::size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[std::size_t(std::rand()) % i]);
}

} // namespace

Behavior::Behavior(std::int32_t stoneId, unsigned int stoneCount)
    : m_stoneId(stoneId), m_stoneCount(stoneCount)
{
}

Behavior::Behavior(const Behavior& other)
    : RefCounted(other), Updateable(other), m_ownerId(other.m_ownerId), m_stoneId(other.m_stoneId),
      m_stoneCount(other.m_stoneCount), m_iterations(other.m_iterations)
{
    if (other.m_stoneControllerTemplate) {
        m_stoneControllerTemplate =
            static_cast<ActorStoneController*>(other.m_stoneControllerTemplate->clone());
        // The cloned template still points to the other behaviour, since the controller's copy
        // constructor copies that pointer.
        m_stoneControllerTemplate->setBehavior(this);
    }
}

Behavior::~Behavior()
{
    // Each detachment erases its controller from the list through
    // removeStoneController, so walk a copy.
    const StoneControllerList controllers = m_stoneControllers;
    for (const ActorStoneControllerRefPtr& controller : controllers)
        if (controller->getControllable())
            controller->setControllable(nullptr);
    // Drops controllers that had no stone and so did not remove themselves above.
    m_stoneControllers.clear();
    m_stoneControllerTemplate = nullptr;
}

void Behavior::releaseStones()
{
    StoneControllerList controllers;
    // The member list is empty from here on, so the next update may already start another wave.
    controllers.swap(m_stoneControllers);
    for (const ActorStoneControllerRefPtr& controller : controllers) {
        // Cleared first, so that leaving the stone does not call back here.
        controller->setBehavior(nullptr);
        if (controller->getControllable())
            controller->setControllable(nullptr);
    }
}

void Behavior::update(double, double)
{
    if (!m_stoneControllers.empty())
        return;
    // With 2 iterations, waves start at 2 and at 1. At 0 none starts, but the count drops to -1,
    // which isFinished reports; this happens once the last wave's stones are gone, because a
    // non-empty list returns above.
    if (m_iterations > 0) {
        Entity* owner = stone::currentEntity(m_ownerId);
        if (owner && owner->getNode() && owner->getWorldModel())
            attachStones(*owner->getWorldModel(), owner->getNode()->translationAbsolute(), m_stoneCount);
    }
    // Counts down even when the owner is missing or no stone was found, so such a wave is used up
    // and not retried.
    --m_iterations;
}

void Behavior::removeStoneController(ActorStoneController* controller)
{
    // A controller that is not in the list is ignored. Erasing may drop the list's last reference;
    // ActorStoneController::setControllable holds one of its own across this call.
    const auto it =
        std::find_if(m_stoneControllers.begin(), m_stoneControllers.end(),
                     [controller](const ActorStoneControllerRefPtr& c) { return c.get() == controller; });
    if (it != m_stoneControllers.end())
        m_stoneControllers.erase(it);
}

void Behavior::attachStones(WorldModel& world, const quarn::math::Vector& point, unsigned int count)
{
    if (!m_stoneControllerTemplate)
        return;
    for (const quarn::core::RefPtr<Crystal>& stone : chooseStones(world, m_stoneId, point, count)) {
        ActorStoneControllerRefPtr controller =
            static_cast<ActorStoneController*>(m_stoneControllerTemplate->clone());
        // The template may have been set without a behaviour, and the clone copies whatever it
        // had. Without this the stone's release would not reach the list and the wave would not
        // end.
        controller->setBehavior(this);
        // Listed before it gets its stone, so that a controller that lets go at once is found and
        // removed.
        m_stoneControllers.push_back(controller);
        controller->setControllable(stone.get());
    }
}

std::vector<quarn::core::RefPtr<Crystal>> Behavior::chooseStones(WorldModel& world, std::int32_t stoneId,
                                                                 const quarn::math::Vector& point,
                                                                 unsigned int count)
{
    std::vector<quarn::core::RefPtr<Crystal>> chosen;
    if (count == 0)
        return chosen;

    std::vector<StoneBoxRefPtr> boxes;
    // Boxes need an exact id match; -1 stands for any stone only in the crystal search below.
    for (Entity* entity : world.getEntitiesOfType(StoneBox::IDENTIFIER))
        if (static_cast<StoneBox*>(entity)->getStoneId() == stoneId)
            boxes.emplace_back(static_cast<StoneBox*>(entity));
    if (!boxes.empty()) {
        // Shuffled so that the larger shares do not keep going to the same boxes.
        shuffle(boxes);
        unsigned int wanted = count;
        std::size_t left = boxes.size();
        for (const StoneBoxRefPtr& box : boxes) {
            // The larger shares go to the first boxes.
            const unsigned int share = unsigned((wanted + left - 1) / left);
            for (unsigned int i = 0; i < share; ++i)
                if (Crystal* stone = box->createStone())
                    chosen.emplace_back(stone);
            wanted -= share;
            --left;
        }
        // One matching box is enough to rule out the crystal search, even if the boxes created
        // fewer stones than asked.
        return chosen;
    }

    std::vector<std::pair<float, Crystal*>> candidates;
    for (Entity* entity : world.getEntitiesOfType(Crystal::IDENTIFIER)) {
        auto* crystal = static_cast<Crystal*>(entity);
        // A crystal without a node has no position to measure from.
        if ((stoneId != -1 && crystal->getCrystalId() != stoneId) || !crystal->getNode() ||
            heldByBehavior(*crystal))
            continue;
        candidates.emplace_back((crystal->getNode()->translationAbsolute() - point).length(), crystal);
    }
    // Fewer free crystals than asked means a smaller wave; the limit also keeps the sort range
    // inside the list.
    const std::size_t taken = std::min<std::size_t>(count, candidates.size());
    // Orders just the nearest ones that are taken; the rest stay unsorted.
    std::partial_sort(candidates.begin(), candidates.begin() + std::ptrdiff_t(taken), candidates.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < taken; ++i)
        chosen.emplace_back(candidates[i].second);
    // The references in chosen keep each crystal alive while it is out of the world.
    for (const quarn::core::RefPtr<Crystal>& crystal : chosen) {
        if (crystal->getBodyBehavior() == Entity::BO_DYNAMIC)
            continue;
        // A placed level stone becomes a free physical one.
        world.removeEntity(crystal.get());
        crystal->setBodyBehavior(Entity::BO_DYNAMIC);
        crystal->setUpdateBehaviour(Entity::UB_UPDATE);
        crystal->setActivationBehaviour(Entity::AB_AUTOMATIC);
        if (!world.addEntity(crystal.get()))
            QUARN_LOG(LOG_ERROR) << "Could not make stone '" << crystal->getName() << "' dynamic"
                                 << std::endl;
    }
    return chosen;
}

} // namespace quarn::pebblewick::actor
