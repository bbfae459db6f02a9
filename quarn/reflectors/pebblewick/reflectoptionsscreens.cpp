/*
 * Registers the menu stage and its controls and options screens with the reflection system, so
 * that scripts can call their handlers by name. reflectOptionsScreens runs the three
 * registrations, and each builds its type in one chain that pairs a script name with a C++ member
 * pointer. The string is what scripts use, the pointer is what gets called. Renaming a C++ method
 * therefore stops the build here, while changing a string still compiles and breaks the scripts
 * that use the old name.
 */
#include "apps/pebblewick/menu/controls.h"
#include "apps/pebblewick/menu/menu.h"
#include "apps/pebblewick/menu/options.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

// The stage script of the scripted menu supplies windows, passes and the
// shader through these properties and reads the animation requests.
quarn::reflect::Type* reflectScriptedMenu()
{
    using quarn::pebblewick::Menu;
    // The constructor lists two string types and two parameter names, which belong together one to
    // one, and the annotation after it is aimed at the constructors through CONSTRUCTORS. Every
    // property in this chain has a setter next to its getter, so a script can write menuStep or an
    // animation flag such as animateToOptions as well as read it.
    return quarn::reflect::Reflector<Menu>("quarn::pebblewick::Menu")
        .base<quarn::pebblewick::Stage>()
        .constructor<const std::string&, const std::string&>({"parameter1", "parameter2"})
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({quarn::reflect::ScriptAccessAnnotation::CONSTRUCTORS}))
        .property("background", &Menu::getBackground, &Menu::setBackground)
        .property("mainMenu", &Menu::getMainMenu, &Menu::setMainMenu)
        .property("creditsMenu", &Menu::getCreditsMenu, &Menu::setCreditsMenu)
        .property("optionsMenu", &Menu::getOptionsMenu, &Menu::setOptionsMenu)
        .property("loadingMenu", &Menu::getLoadingMenu, &Menu::setLoadingMenu)
        .property("logoMenu", &Menu::getLogoMenu, &Menu::setLogoMenu)
        .property("introMenu", &Menu::getIntroMenu, &Menu::setIntroMenu)
        .property("animateToOptions", &Menu::getAnimateToOptions, &Menu::setAnimateToOptions)
        .property("animateFromOptionsToMenu", &Menu::getAnimateFromOptionsToMenu,
                  &Menu::setAnimateFromOptionsToMenu)
        .property("animateToCredits", &Menu::getAnimateToCredits, &Menu::setAnimateToCredits)
        .property("animateFromCreditsToMenu", &Menu::getAnimateFromCreditsToMenu,
                  &Menu::setAnimateFromCreditsToMenu)
        .property("quadRenderPass", &Menu::getQuadRenderPass, &Menu::setQuadRenderPass)
        .property("defaultRenderPass", &Menu::getDefaultRenderPass, &Menu::setDefaultRenderPass)
        .property("animationShader", &Menu::getAnimationShader, &Menu::setAnimationShader)
        .property("menuStep", &Menu::getMenuStep, &Menu::setMenuStep)
        .property("showIntroScreens", &Menu::getShowIntroScreens, &Menu::setShowIntroScreens)
        .method("startHandler", &Menu::startHandler)
        .method("optionsHandler", &Menu::optionsHandler)
        .method("optionsBackHandler", &Menu::optionsBackHandler)
        .method("creditsHandler", &Menu::creditsHandler)
        .method("creditsBackHandler", &Menu::creditsBackHandler)
        .method("quitHandler", &Menu::quitHandler)
        .method("fullscreenHandler", &Menu::fullscreenHandler)
        .method("resolutionHandler", &Menu::resolutionHandler)
        .method("shadowsHandler", &Menu::shadowsHandler)
        .method("soundHandler", &Menu::soundHandler)
        .method("musicHandler", &Menu::musicHandler)
        .method("vSyncHandler", &Menu::vSyncHandler)
        .method("mouseInvertedHandler", &Menu::mouseInvertedHandler)
        .refPtr()
        .type();
}

// Only the menu makes the screens: no constructors.
quarn::reflect::Type* reflectControls()
{
    using quarn::pebblewick::Controls;
    // Each handler is passed as a plain member address, so giving one of these methods an overload
    // in Controls would make that address ambiguous here until a cast picks the signature.
    return quarn::reflect::Reflector<Controls>("quarn::pebblewick::Controls")
        .base<quarn::core::RefCounted>()
        .method("back", &Controls::back)
        .method("reset", &Controls::reset)
        .method("invertYAxis", &Controls::invertYAxis)
        .method("sensitivity", &Controls::sensitivity)
        .method("startKeyInputGrabbing", &Controls::startKeyInputGrabbing)
        .method("startPadInputGrabbing", &Controls::startPadInputGrabbing)
        .method("scrollDown", &Controls::scrollDown)
        .method("scrollUp", &Controls::scrollUp)
        .type();
}

quarn::reflect::Type* reflectOptions()
{
    using quarn::pebblewick::Options;
    // Names belong to their class: resolutionHandler stands on both Options and Menu, and each
    // entry leads to its own class's method. The spelling differs between the two as well, vsync
    // here against vSyncHandler on the menu, so a script can't move from one object to the other
    // without changing the names it calls.
    return quarn::reflect::Reflector<Options>("quarn::pebblewick::Options")
        .base<quarn::core::RefCounted>()
        .method("applyButton", &Options::applyButton)
        .method("back", &Options::back)
        .method("brightness", &Options::brightness)
        .method("fullscreen", &Options::fullscreen)
        .method("quality", &Options::quality)
        .method("resolutionHandler", &Options::resolutionHandler)
        .method("selectApplyYes", &Options::selectApplyYes)
        .method("selectApplyNo", &Options::selectApplyNo)
        .method("volumeMusic", &Options::volumeMusic)
        .method("startVolumeMusic", &Options::startVolumeMusic)
        .method("stopVolumeMusic", &Options::stopVolumeMusic)
        .method("startVolumeSound", &Options::startVolumeSound)
        .method("stopVolumeSound", &Options::stopVolumeSound)
        .method("volumeSound", &Options::volumeSound)
        .method("vsync", &Options::vsync)
        .type();
}

void reflectOptionsScreens()
{
    // None of the three types is a base of another, so inheritance does not dictate this order.
    // The returned types are dropped, as the calls are made for the registration alone.
    reflectControls();
    reflectOptions();
    reflectScriptedMenu();
}

} // namespace quarn::pebblewickreflectors
