/*
 * Registers Level as a Stage that is made from two strings, and ties the levels to the stage
 * manager. Of its properties, "nextLevel" and "statisticsVisible" can be set; the others, such as
 * the space, the scenario and the uniform manager, have a getter only. reflectLevels is the entry
 * point: it describes the type first and then installs the resolver.
 */
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/renderer/uniformmanager.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/physics/space.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

quarn::reflect::Type* reflectLevel()
{
    using quarn::pebblewick::Level;
    // The script access annotations mark which entries take paths: here the constructor and
    // "loadContent". They refer to a method by its registered string, so renaming it means
    // changing both places.
    return quarn::reflect::Reflector<Level>("quarn::pebblewick::Level")
        .base<quarn::pebblewick::Stage>()
        .constructor<const std::string&, const std::string&>({"parameter1", "parameter2"})
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({quarn::reflect::ScriptAccessAnnotation::CONSTRUCTORS}))
        .property("nextLevel", &Level::getNextLevel, &Level::setNextLevel)
        .property("statisticsVisible", &Level::isStatisticsVisible, &Level::setStatisticsVisible)
        .property("space", &Level::getSpace)
        .property("worldModel", &Level::getWorldModel)
        .property("scenario", &Level::getScenario)
        .property("uniformManager", &Level::getUniformManager)
        .property("particleScene", &Level::particleScene)
        .method("loadContent", &Level::loadContent)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadContent"}))
        .method("fluffScene", &Level::fluffScene)
        .refPtr()
        .type();
}

void reflectLevels()
{
    reflectLevel();
    // The stage manager sits below the levels; its "continue" start asks
    // them for the save point's level through this.
    quarn::pebblewick::StageManager::setContinueResolver(&quarn::pebblewick::Level::continueStage);
}

} // namespace quarn::pebblewickreflectors
