/*
 * Registers Kernel, the settings registry and the settings, and holds reflectPebblewick, which
 * runs these three and then the registration functions of the other parts of pebblewick. None of
 * the three types here gets a constructor, base or ref pointer entry, so reflection can call their
 * methods but has to be given the objects, for instance by Kernel's "instance".
 */
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

quarn::reflect::Type* reflectKernel()
{
    using quarn::pebblewick::Kernel;
    return quarn::reflect::Reflector<Kernel>("quarn::pebblewick::Kernel")
        .method("instance", &Kernel::instance)
        .method("closeApp", &Kernel::closeApp)
        .type();
}

quarn::reflect::Type* reflectSettingsRegistry()
{
    using quarn::pebblewick::settings::SettingsRegistry;
    // The bare member addresses work only while these methods have no overloads. If one gained a
    // second signature, its line would need a static_cast to pick the one meant.
    return quarn::reflect::Reflector<SettingsRegistry>("quarn::pebblewick::settings::SettingsRegistry")
        .method("getValue", &SettingsRegistry::getValue)
        .method("getFloatValue", &SettingsRegistry::getFloatValue)
        .method("setValue", &SettingsRegistry::setValue)
        .method("hasValue", &SettingsRegistry::hasValue)
        .method("hasSection", &SettingsRegistry::hasSection)
        .type();
}

quarn::reflect::Type* reflectSettings()
{
    using quarn::pebblewick::kernel::Settings;
    return quarn::reflect::Reflector<Settings>("quarn::pebblewick::kernel::Settings")
        .method("registryMutable", &Settings::registryMutable)
        .type();
}

// Some of these calls do more than describe types: reflectLevels also gives the stage manager its
// continue resolver, and reflectMayaLevel registers a scene builder. Taking a call out can
// therefore remove behaviour as well as type names. A new registration function runs with the
// others only once it is added here.
void reflectPebblewick()
{
    reflectKernel();
    reflectSettingsRegistry();
    reflectSettings();
    reflectRenderPassManager();
    reflectRenderTargetManager();
    reflectUniformManager();
    reflectLevelOfDetail();
    reflectResourceProviders();
    reflectGameResources();
    reflectAssetsComponent();
    reflectLanguageTableTestHelper();
    reflectInputLogger();
    reflectPresentation();
    reflectEffects();
    reflectStages();
    reflectWorld();
    reflectScenarioActors();
    reflectBubbles();
    reflectLevelSerialization();
    reflectBuoys();
    reflectNavigationAndDecoration();
    reflectLevels();
    reflectStartDialogTypes();
    reflectProfile();
    reflectHud();
    reflectLevelScreens();
    reflectPresentationStages();
    reflectPlayerControls();
    reflectPlayerAnimation();
    reflectPlayer();
    reflectDeadState();
    reflectStones();
    reflectLevelObjects();
    reflectCreatures();
    reflectGhormTypes();
    reflectPlayerEffects();
    reflectGamePasses();
    reflectMayaLevel();
    reflectMenus();
    reflectOptionsScreens();
    reflectBoards();
}

} // namespace quarn::pebblewickreflectors
