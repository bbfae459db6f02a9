/*
 * Describes ScenarioActor to the reflection system and gives it the functions through which it
 * looks up things in the world. The small lookup functions turn a WorldModel into a scene node or
 * a yes/no answer, and treat a missing world or entity as an ordinary case. reflectScenarioActors
 * is the entry point: it installs the lookups first and then registers the type.
 */
#include <string>

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/scenario/scenarioactor.h"
#include "quarn/math/vector.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

namespace {

using quarn::pebblewick::Entity;
using quarn::pebblewick::ScenarioActor;
using quarn::pebblewick::WorldModel;

// Null passes through as null, so the callers below need to test only the world and not the entity
// they looked up.
quarn::objects::Node* nodeOf(const Entity* entity)
{
    return entity ? entity->getNode() : nullptr;
}

quarn::objects::Node* playerNode(WorldModel* world)
{
    return world ? nodeOf(world->getPellix()) : nullptr;
}

bool playerHasRucksack(WorldModel* world)
{
    // dynamic_cast yields null both for a null entity and for one that is not a Pellix, so one
    // test of progress further down covers every missing link.
    const auto* player = world ? dynamic_cast<const quarn::pebblewick::pellix::Pellix*>(world->getPellix()) : nullptr;
    const auto* progress = player ? player->getPlayerProgress() : nullptr;
    if (!progress)
        return false;
    const auto& items = progress->getItems();
    const auto rucksack = static_cast<std::size_t>(quarn::pebblewick::pellix::Items::RUCKSACK);
    // The size is tested before the element is read. If RUCKSACK had the value 3, a list of 3
    // items would give false without touching index 3, while a list of 4 would be read there.
    return items.size() > rucksack && items[rucksack] != 0;
}

quarn::objects::Node* ghormNode(WorldModel* world)
{
    return world ? nodeOf(world->getGhorm()) : nullptr;
}

quarn::objects::Node* entityNode(WorldModel* world, const std::string& name)
{
    return world ? nodeOf(world->getEntityByName(name)) : nullptr;
}

} // namespace

quarn::reflect::Type* reflectScenarioActor()
{
    using quarn::reflect::Reflector;
    return Reflector<ScenarioActor>("quarn::pebblewick::ScenarioActor")
        .base<quarn::core::RefCounted>()
        .constructor<const std::string&, WorldModel*, const quarn::math::Vector&>(
            {"parameter1", "parameter2", "parameter3"})
        .enumeration<ScenarioActor::Emotion>(
            "quarn::pebblewick::ScenarioActor::Emotion",
            {{"ARROGANT", ScenarioActor::ARROGANT}, {"EXCITED", ScenarioActor::EXCITED}, {"FEAR", ScenarioActor::FEAR},
             {"FURIOUS", ScenarioActor::FURIOUS}, {"HAPPY", ScenarioActor::HAPPY}, {"NORMAL", ScenarioActor::NORMAL},
             {"PAIN", ScenarioActor::PAIN}, {"QUESTION", ScenarioActor::QUESTION}})
        .refPtr()
        .type();
}

void reflectScenarioActors()
{
    // The actors find their nodes in the world, whose library is above theirs.
    ScenarioActor::World world;
    // These are plain functions with no captured state, so the pointers stay valid for the whole
    // run of the program.
    world.playerNode = &playerNode;
    world.playerHasRucksack = &playerHasRucksack;
    world.ghormNode = &ghormNode;
    world.entityNode = &entityNode;
    ScenarioActor::setWorld(world);
    reflectScenarioActor();
}

} // namespace quarn::pebblewickreflectors
