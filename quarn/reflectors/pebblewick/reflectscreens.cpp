/*
 * Describes the presentation stages to the reflection system: the retro levels, the credits, the
 * cutscene and the intro. Each type has its own function that returns its Type, and
 * reflectPresentationStages calls them all and ignores the results, since the registration is what
 * counts. The described types derive from Stage or Level and not from one another, so members of
 * Stage are not repeated here.
 */
#include "apps/pebblewick/level/credits.h"
#include "apps/pebblewick/level/cutscene.h"
#include "apps/pebblewick/level/intro.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/retrolevel.h"
#include "apps/pebblewick/level/retrolevelcollection.h"
#include "apps/pebblewick/stage/stage.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

quarn::reflect::Type* reflectRetroLevelCollection()
{
    using quarn::pebblewick::RetroLevelCollection;
    // nextLevel has a getter and a setter, so scripts can change it, while levels are added only
    // through addLevel. The annotation refers to addLevel by string and must follow a rename of
    // the method.
    return quarn::reflect::Reflector<RetroLevelCollection>("quarn::pebblewick::RetroLevelCollection")
        .base<quarn::pebblewick::Stage>()
        .constructor<>()
        .method("addLevel", &RetroLevelCollection::addLevel)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"addLevel"}))
        .property("nextLevel", &RetroLevelCollection::getNextLevel, &RetroLevelCollection::setNextLevel)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectRetroLevel()
{
    // There is no constructor entry, so this description lets scripts handle a RetroLevel they
    // receive but not create one.
    return quarn::reflect::Reflector<quarn::pebblewick::RetroLevel>("quarn::pebblewick::RetroLevel")
        .base<quarn::pebblewick::Level>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectCredits()
{
    using quarn::pebblewick::Credits;
    // The rails, text scale and fonts are given a getter alone, which makes them read-only as
    // properties; scripts build the credits through the methods. The annotation placed after
    // showImage names that method only, not the entries around it.
    return quarn::reflect::Reflector<Credits>("quarn::pebblewick::Credits")
        .base<quarn::pebblewick::Stage>()
        .constructor<>()
        .property("leftRail", &Credits::getLeftRail)
        .property("centerRail", &Credits::getCenterRail)
        .property("rightRail", &Credits::getRightRail)
        .property("textScale", &Credits::getTextScale)
        .property("smallFont", &Credits::getSmallFont)
        .property("normalFont", &Credits::getNormalFont)
        .property("bigFont", &Credits::getBigFont)
        .method("addTime", &Credits::addTime)
        .method("resetCreditsTime", &Credits::resetCreditsTime)
        .method("addRegardsName", &Credits::addRegardsName)
        .method("showText", &Credits::showText)
        .method("showImage", &Credits::showImage)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"showImage"}))
        .method("createHeading", &Credits::createHeading)
        .method("createFenwyrEntry", &Credits::createFenwyrEntry)
        .method("createFreelancerEntry", &Credits::createFreelancerEntry)
        .method("createMusicEntry", &Credits::createMusicEntry)
        .method("createTesterEntry", &Credits::createTesterEntry)
        .method("createSpecialThanks", &Credits::createSpecialThanks)
        .method("createRegardsEntry", &Credits::createRegardsEntry)
        .method("returnToIntro", &Credits::returnToIntro)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectCutscene()
{
    using quarn::pebblewick::Cutscene;
    // The constructor takes two strings in place of the empty list used for Credits. The names in
    // braces label the arguments by position, so there must be one for each argument type.
    return quarn::reflect::Reflector<Cutscene>("quarn::pebblewick::Cutscene")
        .base<quarn::pebblewick::Level>()
        .constructor<const std::string&, const std::string&>({"parameter1", "parameter2"})
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({quarn::reflect::ScriptAccessAnnotation::CONSTRUCTORS}))
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectIntro()
{
    using quarn::pebblewick::Intro;
    // This has the same shape as the Cutscene description: two strings, with the annotation on the
    // constructors. The two are independent, so a change to one constructor does not carry over to
    // the other.
    return quarn::reflect::Reflector<Intro>("quarn::pebblewick::Intro")
        .base<quarn::pebblewick::Level>()
        .constructor<const std::string&, const std::string&>({"parameter1", "parameter2"})
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({quarn::reflect::ScriptAccessAnnotation::CONSTRUCTORS}))
        .refPtr()
        .type();
}

// Call this to register the whole group. A new presentation stage needs its own function and a
// call here, or scripts will not know the type.
void reflectPresentationStages()
{
    reflectRetroLevelCollection();
    reflectRetroLevel();
    reflectCredits();
    reflectCutscene();
    reflectIntro();
}

} // namespace quarn::pebblewickreflectors
