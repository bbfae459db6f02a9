/*
 * Registers LevelScreen as a Stage and LevelEndScreen on top of it. The base has no constructor
 * entry, so of the two only the end screen can be made through reflection.
 */
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/levelendscreen.h"
#include "apps/pebblewick/level/levelscreen.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

quarn::reflect::Type* reflectLevelScreen()
{
    return quarn::reflect::Reflector<quarn::pebblewick::LevelScreen>("quarn::pebblewick::LevelScreen")
        .base<quarn::pebblewick::Stage>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectLevelEndScreen()
{
    using quarn::pebblewick::LevelEndScreen;
    // Its one constructor takes a Level pointer, so unlike a type with an empty constructor it
    // cannot be made without an argument.
    return quarn::reflect::Reflector<LevelEndScreen>("quarn::pebblewick::LevelEndScreen")
        .base<quarn::pebblewick::LevelScreen>()
        .constructor<quarn::pebblewick::Level*>({"parameter1"})
        .refPtr()
        .type();
}

void reflectLevelScreens()
{
    reflectLevelScreen();
    reflectLevelEndScreen();
}

} // namespace quarn::pebblewickreflectors
