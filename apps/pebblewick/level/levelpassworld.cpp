/*
 * Answers the render passes' questions about the running level by looking things up in a world
 * model it does not own. Player questions go from the world to its Pellix entity and on to that
 * player's aim state, and a missing link on the way gives false or leaves the output list as it
 * was. The passes reach it through the installed finder, which points one shared instance at the
 * current stage's world.
 */
#include "apps/pebblewick/level/levelpassworld.h"

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/aimstate.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/stage/levelservices.h"

namespace quarn::pebblewick {

namespace {

pellix::Pellix* playerOf(WorldModel* world)
{
    return world ? dynamic_cast<pellix::Pellix*>(world->getPellix()) : nullptr;
}

pellix::aimstate::AimState* aimStateOf(pellix::Pellix* player)
{
    return player ? dynamic_cast<pellix::aimstate::AimState*>(player->getPellixState(pellix::Pellix::STATE_AIM))
                  : nullptr;
}

} // namespace

bool LevelPassWorld::findEntityType(const quarn::objects::Node* node, quarn::core::Identifier& type) const
{
    Entity* entity = m_world ? m_world->getEntityByNode(node) : nullptr;
    if (!entity)
        return false;
    type = entity->identifier();
    return true;
}

bool LevelPassWorld::hasPlayer() const
{
    return playerOf(m_world) != nullptr;
}

bool LevelPassWorld::isAiming() const
{
    pellix::Pellix* player = playerOf(m_world);
    pellix::aimstate::AimState* aim = aimStateOf(player);
    // Having an aim state is not enough, it must also be the current one. A non-null aim implies a
    // non-null player, so the player needs no check of its own.
    return aim && player->getCurrentState() == aim;
}

void LevelPassWorld::heldStoneNodes(std::vector<quarn::objects::Node*>& nodes) const
{
    pellix::aimstate::AimState* aim = aimStateOf(playerOf(m_world));
    if (!aim)
        return;
    for (const pellix::cutmechanics::MarkedStone& stone : aim->getPlan().m_markedStones) {
        // A stone that has a crystal counts by the crystal's node, otherwise by its entity's.
        Entity* entity = stone.m_crystal ? static_cast<Entity*>(stone.m_crystal.get()) : stone.m_entity.get();
        if (entity && entity->getNode())
            nodes.push_back(entity->getNode());
    }
}

void LevelPassWorld::entityBoxes(quarn::core::Identifier type, std::vector<quarn::math::OrientedBox>& boxes) const
{
    if (!m_world)
        return;
    for (Entity* entity : m_world->getEntitiesOfType(type))
        if (auto* box = dynamic_cast<CutBox*>(entity))
            boxes.push_back(box->getBox());
}

renderer::PassWorld* LevelPassWorld::findCurrent()
{
    auto* level = dynamic_cast<Level*>(LevelServices::current());
    WorldModel* world = level ? level->getWorldModel() : nullptr;
    if (!world)
        return nullptr;
    // Main thread only, like the passes that ask.
    static LevelPassWorld current;
    // Set on each call because the instance outlives any one level.
    current.setWorldModel(world);
    return &current;
}

void LevelPassWorld::install()
{
    renderer::PassWorld::setFinder(&LevelPassWorld::findCurrent);
}

} // namespace quarn::pebblewick
