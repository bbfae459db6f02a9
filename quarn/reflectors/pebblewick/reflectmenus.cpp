/*
 * Registers the menu classes so that their actions can be called by name. The actions shared by
 * menus hang on BaseMenu, which is a Stage, and MainMenu adds three of its own. MainMenu is also
 * the only one of the three with a constructor entry, while Team stands apart without a base.
 */
#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/mainmenu.h"
#include "apps/pebblewick/menu/team.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

// Never made by name: only its subclasses are stages of the list.
quarn::reflect::Type* reflectBaseMenu()
{
    using quarn::pebblewick::BaseMenu;
    // The strings repeat the C++ names letter for letter, including the all-lowercase
    // "selectlevel", so a caller has to use the same spelling. Renaming a method in C++ leaves its
    // string as it was until that is changed too.
    return quarn::reflect::Reflector<BaseMenu>("quarn::pebblewick::BaseMenu")
        .base<quarn::pebblewick::Stage>()
        .method("buttonOver", &BaseMenu::buttonOver)
        .method("menu", &BaseMenu::menu)
        .method("close", &BaseMenu::close)
        .method("selectlevel", &BaseMenu::selectlevel)
        .method("gainment", &BaseMenu::gainment)
        .method("controls", &BaseMenu::controls)
        .method("options", &BaseMenu::options)
        .method("credits", &BaseMenu::credits)
        .method("quit", &BaseMenu::quit)
        .method("selectQuitYes", &BaseMenu::selectQuitYes)
        .method("selectQuitNo", &BaseMenu::selectQuitNo)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectMainMenu()
{
    using quarn::pebblewick::MainMenu;
    // Lists only what it adds; actions such as "options" or "quit" come from the BaseMenu entry.
    return quarn::reflect::Reflector<MainMenu>("quarn::pebblewick::MainMenu")
        .base<quarn::pebblewick::BaseMenu>()
        .constructor<>()
        .method("newgame", &MainMenu::newgame)
        .method("continuegame", &MainMenu::continuegame)
        .method("showmenu", &MainMenu::showmenu)
        .refPtr()
        .type();
}

// Only the menu makes it: no constructor.
quarn::reflect::Type* reflectTeam()
{
    using quarn::pebblewick::Team;
    return quarn::reflect::Reflector<Team>("quarn::pebblewick::Team").method("back", &Team::back).type();
}

void reflectMenus()
{
    reflectBaseMenu();
    reflectMainMenu();
    reflectTeam();
}

} // namespace quarn::pebblewickreflectors
