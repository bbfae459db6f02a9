/*
 * Registers the player's progress and the table of items it can lock and unlock. Calling
 * reflectPlayerProgress is enough, since it registers Items itself before the progress class. A
 * script names an item by its enumerator when it calls lockItem or unlockItem, while the level
 * name, the play and pause times and the cheated mark are properties it can read and write. A
 * progress can also be made from script, as its constructor without parameters is registered.
 */
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registerenumeration.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

using quarn::pebblewick::pellix::Items;
using quarn::pebblewick::pellix::PlayerProgress;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectItems()
{
    // The enumeration hangs on the class, so that scripts name the items
    // as quarn.pebblewick.pellix.Items.TOOL and so on.
    Reflector<Items> reflector("quarn::pebblewick::pellix::Items");
    // Each pair ties a script name to the enumerator of the same spelling: a script that passes
    // Items.TAPE3 to unlockItem hands over whatever number Items::TAPE3 has in C++. The table is
    // written by hand and holds 28 pairs: seven from RUCKSACK to DUZOVEVEZU, twenty tapes and
    // BORINGSTONE. An enumerator added to Items has no name for scripts until it gets a pair here,
    // and a pair with the wrong enumerator would still compile.
    reflector.enumeration<Items::Unlockable>("quarn::pebblewick::pellix::Items::Unlockable",
                                                           {{"RUCKSACK", Items::RUCKSACK},
                                                            {"GOGGLES", Items::GOGGLES},
                                                            {"HOOK", Items::HOOK},
                                                            {"TOOL", Items::TOOL},
                                                            {"BATTERY", Items::BATTERY},
                                                            {"ROCKET", Items::ROCKET},
                                                            {"DUZOVEVEZU", Items::DUZOVEVEZU},
                                                            {"TAPE1", Items::TAPE1},
                                                            {"TAPE2", Items::TAPE2},
                                                            {"TAPE3", Items::TAPE3},
                                                            {"TAPE4", Items::TAPE4},
                                                            {"TAPE5", Items::TAPE5},
                                                            {"TAPE6", Items::TAPE6},
                                                            {"TAPE7", Items::TAPE7},
                                                            {"TAPE8", Items::TAPE8},
                                                            {"TAPE9", Items::TAPE9},
                                                            {"TAPE10", Items::TAPE10},
                                                            {"TAPE11", Items::TAPE11},
                                                            {"TAPE12", Items::TAPE12},
                                                            {"TAPE13", Items::TAPE13},
                                                            {"TAPE14", Items::TAPE14},
                                                            {"TAPE15", Items::TAPE15},
                                                            {"TAPE16", Items::TAPE16},
                                                            {"TAPE17", Items::TAPE17},
                                                            {"TAPE18", Items::TAPE18},
                                                            {"TAPE19", Items::TAPE19},
                                                            {"TAPE20", Items::TAPE20},
                                                            {"BORINGSTONE", Items::BORINGSTONE}});
    return reflector.type();
}

// The item table first: the progress's methods take its enumeration.
quarn::reflect::Type* reflectPlayerProgress()
{
    // The type returned for Items is dropped; the caller receives PlayerProgress alone.
    reflectItems();
    // Items are changed through methods and not through properties. Nothing in this chain lets a
    // script ask whether an item is unlocked.
    return Reflector<PlayerProgress>("quarn::pebblewick::pellix::PlayerProgress")
        .base<quarn::core::RefCounted>()
        .constructor()
        .method("lockItem", &PlayerProgress::lockItem)
        .method("unlockItem", &PlayerProgress::unlockItem)
        .property("levelName", &PlayerProgress::getLevelName, &PlayerProgress::setLevelName)
        .property("playTime", &PlayerProgress::getPlayTime, &PlayerProgress::setPlayTime)
        .property("pauseTime", &PlayerProgress::getPauseTime, &PlayerProgress::setPauseTime)
        .property("cheated", &PlayerProgress::getCheated, &PlayerProgress::setCheated)
        .refPtr()
        .type();
}

} // namespace quarn::pebblewickreflectors
