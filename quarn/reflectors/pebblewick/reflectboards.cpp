/*
 * Registers the in-game menu and the screens for gainments, possessions and level selection, so
 * that their handlers can be called by name. Besides filling the reflection system, reflectBoards
 * hands the player side a function pointer that opens the menu on its possessions screen. The code
 * must therefore run before that key is expected to work, even if nobody looks the types up.
 */
#include "apps/pebblewick/menu/gainments.h"
#include "apps/pebblewick/menu/ingamemenu.h"
#include "apps/pebblewick/menu/possessions.h"
#include "apps/pebblewick/menu/selectlevel.h"
#include "apps/pebblewick/stage/openingamemenu.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

quarn::reflect::Type* reflectIngameMenu()
{
    using quarn::pebblewick::IngameMenu;
    // Of the four types here this alone has a constructor and ref-pointer support. Restart and
    // main menu each come with a Yes and a No handler, and the handler names are bound as strings,
    // so a renamed method needs its string considered separately.
    return quarn::reflect::Reflector<IngameMenu>("quarn::pebblewick::IngameMenu")
        .base<quarn::pebblewick::BaseMenu>()
        .constructor<>()
        .method("mainmenu", &IngameMenu::mainmenu)
        .method("restart", &IngameMenu::restart)
        .method("possessions", &IngameMenu::possessions)
        .method("selectRestartYes", &IngameMenu::selectRestartYes)
        .method("selectRestartNo", &IngameMenu::selectRestartNo)
        .method("selectMainMenuYes", &IngameMenu::selectMainMenuYes)
        .method("selectMainMenuNo", &IngameMenu::selectMainMenuNo)
        .refPtr()
        .type();
}

// The screens are made by their menu only: no constructors.
quarn::reflect::Type* reflectGainments()
{
    using quarn::pebblewick::Gainments;
    return quarn::reflect::Reflector<Gainments>("quarn::pebblewick::Gainments")
        .base<quarn::core::RefCounted>()
        .method("back", &Gainments::back)
        .method("iconEntered", &Gainments::iconEntered)
        .method("iconLeft", &Gainments::iconLeft)
        .method("scrollDown", &Gainments::scrollDown)
        .method("scrollUp", &Gainments::scrollUp)
        .type();
}

quarn::reflect::Type* reflectPossessions()
{
    using quarn::pebblewick::Possessions;
    // Unlike the other two screens, this one is registered without a base, so reflection won't
    // present it as ref counted.
    return quarn::reflect::Reflector<Possessions>("quarn::pebblewick::Possessions")
        .method("iconEntered", &Possessions::iconEntered)
        .method("iconLeft", &Possessions::iconLeft)
        .method("back", &Possessions::back)
        .type();
}

quarn::reflect::Type* reflectSelectLevel()
{
    using quarn::pebblewick::SelectLevel;
    // The load question has its own Yes and No handlers, apart from dialogClosed and back.
    return quarn::reflect::Reflector<SelectLevel>("quarn::pebblewick::SelectLevel")
        .base<quarn::core::RefCounted>()
        .method("selectButtonEntered", &SelectLevel::selectButtonEntered)
        .method("selectButtonLeft", &SelectLevel::selectButtonLeft)
        .method("selectButtonPressed", &SelectLevel::selectButtonPressed)
        .method("selectLoadYes", &SelectLevel::selectLoadYes)
        .method("selectLoadNo", &SelectLevel::selectLoadNo)
        .method("dialogClosed", &SelectLevel::dialogClosed)
        .method("back", &SelectLevel::back)
        .type();
}

void reflectBoards()
{
    reflectIngameMenu();
    reflectGainments();
    reflectPossessions();
    reflectSelectLevel();
    // The player's possessions key reaches the menu, which sits above the
    // player, through this.
    quarn::pebblewick::setIngameMenuOpener(&quarn::pebblewick::IngameMenu::openOnPossessions);
}

} // namespace quarn::pebblewickreflectors
