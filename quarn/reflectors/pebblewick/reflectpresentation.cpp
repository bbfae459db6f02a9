/*
 * Registers the sound classes, two materials, the scenario and the gui integration for scripts.
 * reflectPresentation runs the registrations one after the other. Of the classes registered here
 * just the two materials have constructors, so scripts work with sounds, the radio and the
 * scenario as objects handed to them. Scenario carries the widest interface: the calls with which
 * a script stages a level, from fades and camera moves to music and level changes. Script access
 * annotations refer to methods by their registered names, so those strings appear twice and have
 * to agree.
 */
#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/helpers/guiintegration.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/materials/scriptmaterial.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/window.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "quarn/graphics/compositematerial.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

namespace {

using quarn::pebblewick::soundsystem::SoundController;
using quarn::pebblewick::soundsystem::SoundSystem;

} // namespace

quarn::reflect::Type* reflectSoundSystem()
{
    // Base, enumeration and methods are added in separate statements, so the reflector is kept in
    // a variable and type() is asked for at the end.
    quarn::reflect::Reflector<SoundSystem> reflector("quarn::pebblewick::soundsystem::SoundSystem");
    reflector.base<quarn::core::RefCounted>();
    // Scripts choose a slot by name and not by number. There are seven: sfx, music, ambient and
    // the four from SLOT_MISC0 to SLOT_MISC3. A slot added in C++ stays without a name for scripts
    // until it has a pair here.
    reflector.enumeration<SoundSystem::Slot>(
        "quarn::pebblewick::soundsystem::SoundSystem::Slot",
        {{"SLOT_SFX", SoundSystem::SLOT_SFX}, {"SLOT_MUSIC", SoundSystem::SLOT_MUSIC},
         {"SLOT_AMBIENT", SoundSystem::SLOT_AMBIENT}, {"SLOT_MISC0", SoundSystem::SLOT_MISC0},
         {"SLOT_MISC1", SoundSystem::SLOT_MISC1}, {"SLOT_MISC2", SoundSystem::SLOT_MISC2},
         {"SLOT_MISC3", SoundSystem::SLOT_MISC3}});
    // The annotation repeats all four method names as strings. The compiler does not compare the
    // two lists, so a method renamed in one place alone would leave the annotation with a name
    // that no method has.
    reflector.method("setAmbient", &SoundSystem::setAmbient)
        .method("createSound", &SoundSystem::createSound)
        .method("createSoundNode", &SoundSystem::createSoundNode)
        .method("createSoundAt", &SoundSystem::createSoundAt)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths(
            {"createSound", "createSoundAt", "createSoundNode", "setAmbient"}))
        .refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectSoundController()
{
    // duration and time have a getter alone, so a script can follow a sound but can't seek by
    // assigning time. volume, loop and referenceDistance can be written, and play, stop and
    // setNode are the calls that act on the sound.
    return quarn::reflect::Reflector<SoundController>("quarn::pebblewick::soundsystem::SoundController")
        .base<quarn::core::Controller>()
        .property("volume", &SoundController::getVolume, &SoundController::setVolume)
        .property("loop", &SoundController::getLoop, &SoundController::setLoop)
        .property("referenceDistance", &SoundController::getReferenceDistance,
                  &SoundController::setReferenceDistance)
        .property("duration", &SoundController::getDuration)
        .property("time", &SoundController::getTime)
        .method("play", &SoundController::play)
        .method("stop", &SoundController::stop)
        .method("setNode", &SoundController::setNode)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectRadio()
{
    using quarn::pebblewick::soundsystem::Radio;
    // The annotation picks its method by name, not by its place in the chain: it means playSong
    // although playNextSelectedTape is added after it. The other four methods are not in its list.
    return quarn::reflect::Reflector<Radio>("quarn::pebblewick::soundsystem::Radio")
        .base<quarn::core::RefCounted>()
        .method("play", &Radio::play)
        .method("pause", &Radio::pause)
        .method("stop", &Radio::stop)
        .method("playSong", &Radio::playSong)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"playSong"}))
        .method("playNextSelectedTape", &Radio::playNextSelectedTape)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectDefaultMaterial()
{
    using quarn::pebblewick::materials::DefaultMaterial;
    return quarn::reflect::Reflector<DefaultMaterial>("quarn::pebblewick::materials::DefaultMaterial")
        .base<quarn::graphics::CompositeMaterial>()
        .constructor<>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectScriptMaterial()
{
    using quarn::pebblewick::materials::DefaultMaterial;
    using quarn::pebblewick::materials::ScriptMaterial;
    // Two constructors are registered, one without arguments and one that takes a filename. The
    // annotation addresses constructors as a group, but of the two just the second has an argument
    // for it to bear on. The filename label belongs to that single string parameter.
    return quarn::reflect::Reflector<ScriptMaterial>("quarn::pebblewick::materials::ScriptMaterial")
        .base<DefaultMaterial>()
        .constructor<>()
        .constructor<const std::string&>({"filename"})
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({quarn::reflect::ScriptAccessAnnotation::CONSTRUCTORS}))
        .refPtr()
        .type();
}

// One annotation in the middle of the long chain names seven methods. showFullscreenImage and
// showQuadOverlay stand right before it, while playMusic, playTapeMusic, playSound, loadLevel and
// callScript are registered much earlier. Its position therefore says nothing about its reach, and
// a method added to the chain stays outside it until its name is put in the list. time is the
// single property; the rest of the chain is methods.
quarn::reflect::Type* reflectScenario()
{
    using quarn::pebblewick::Scenario;
    quarn::reflect::Reflector<Scenario> reflector("quarn::pebblewick::Scenario");
    reflector.base<quarn::core::RefCounted>();
    // Both enumerations belong to Scenario, so scripts name their values through the class. LINEAR
    // and SMOOTH are values of Interpolation, and they are registered ahead of the methods.
    reflector.enumeration<Scenario::Interpolation>("quarn::pebblewick::Scenario::Interpolation",
                                                   {{"LINEAR", Scenario::LINEAR}, {"SMOOTH", Scenario::SMOOTH}});
    // FADE_IN and FADE_OUT form a type of their own, apart from Interpolation, so each set can
    // grow without touching the other.
    reflector.enumeration<Scenario::Fade>("quarn::pebblewick::Scenario::Fade",
                                          {{"FADE_IN", Scenario::FADE_IN}, {"FADE_OUT", Scenario::FADE_OUT}});
    // The scripting interface, in its order.
    reflector.method("addColor", &Scenario::addColor)
        .method("changeColor", &Scenario::changeColor)
        .method("clearScheduler", &Scenario::clearScheduler)
        .method("setBarColor", &Scenario::setBarColor)
        .method("activateStage", &Scenario::activateStage)
        .method("actorAimAt", &Scenario::actorAimAt)
        .method("actorLookAt", &Scenario::actorLookAt)
        .method("beginLoop", &Scenario::beginLoop)
        .method("callScript", &Scenario::callScript)
        .method("cameraTarget", &Scenario::cameraTarget)
        .method("changeRetroLevel", &Scenario::changeRetroLevel)
        .method("communicate", &Scenario::communicate)
        .method("disablePellixCharacterController", &Scenario::disablePellixCharacterController)
        .method("enableTrigger", &Scenario::enableTrigger)
        .method("fadeScreen", &Scenario::fadeScreen)
        .method("follow", &Scenario::follow)
        .method("forceCutsceneState", &Scenario::forceCutsceneState)
        .method("freeze", &Scenario::freeze)
        .method("createHelpingArrow", &Scenario::createHelpingArrow)
        .method("loadLevel", &Scenario::loadLevel)
        .method("lookBack", &Scenario::lookBack)
        .method("moveEntity", &Scenario::moveEntity)
        .method("moveEntityRelative", &Scenario::moveEntityRelative)
        .method("pauseLevel", &Scenario::pauseLevel)
        .method("playAnimation", &Scenario::playAnimation)
        .method("playCutscene", &Scenario::playCutscene)
        .method("playMusic", &Scenario::playMusic)
        .method("playSound", &Scenario::playSound)
        .method("playTapeMusic", &Scenario::playTapeMusic)
        .method("pollTasks", &Scenario::pollTasks)
        .method("registerActor", &Scenario::registerActor)
        .method("restartGame", &Scenario::restartGame)
        .method("rotateActor", &Scenario::rotateActor)
        .method("rotateEntity", &Scenario::rotateEntity)
        .method("save", &Scenario::save)
        .method("setActorEmotion", &Scenario::setActorEmotion)
        .method("setSkyLayerAlpha", &Scenario::setSkyLayerAlpha)
        .method("setTimeFactor", &Scenario::setTimeFactor)
        .method("setPellixCameraDistance", &Scenario::setPellixCameraDistance)
        .method("setPellixCameraRotation", &Scenario::setPellixCameraRotation)
        .method("showEntity", &Scenario::showEntity)
        .method("showMainMenu", &Scenario::showMainMenu)
        .method("showFullscreenImage", &Scenario::showFullscreenImage)
        .method("showQuadOverlay", &Scenario::showQuadOverlay)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"showFullscreenImage", "showQuadOverlay",
            "playMusic", "playTapeMusic", "playSound", "loadLevel", "callScript"}))
        .method("showTapeBubble", &Scenario::showTapeBubble)
        .method("slipBackFromCamera", &Scenario::slipBackFromCamera)
        .method("slipIntoCutsceneCamera", &Scenario::slipIntoCutsceneCamera)
        .method("slipIntoCutsceneCameraFov", &Scenario::slipIntoCutsceneCameraFov)
        .method("startBright", &Scenario::startBright)
        .method("startDark", &Scenario::startDark)
        .method("stopSound", &Scenario::stopSound)
        .method("pellixGlasses", &Scenario::pellixGlasses)
        .method("trigger", &Scenario::trigger)
        .method("unlockAchievement", &Scenario::unlockAchievement)
        .method("warp", &Scenario::warp)
        .method("zoom", &Scenario::zoom)
        .method("ghormStones", &Scenario::ghormStones)
        .property("time", &Scenario::getTime, &Scenario::setTime)
        .refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectGuiIntegration()
{
    using quarn::pebblewick::GuiIntegration;
    // Neither a base nor a constructor is given here: the type offers its four click handlers and
    // nothing else. Whoever refers to a handler by name depends on these exact strings.
    return quarn::reflect::Reflector<GuiIntegration>("quarn::pebblewick::GuiIntegration")
        .method("menuCutscenesClicked", &GuiIntegration::menuCutscenesClicked)
        .method("menuCamerasClicked", &GuiIntegration::menuCamerasClicked)
        .method("menuLevelClicked", &GuiIntegration::menuLevelClicked)
        .method("menuDebugPassesClicked", &GuiIntegration::menuDebugPassesClicked)
        .type();
}

quarn::reflect::Type* reflectShowPropertyPanelAction()
{
    using quarn::pebblewick::ShowPropertyPanelAction;
    // No members are registered. The entry makes the class known by name and as a
    // quarn::logic::Action, so what scripts can do with it comes from that base.
    return quarn::reflect::Reflector<ShowPropertyPanelAction>("quarn::pebblewick::ShowPropertyPanelAction")
        .base<quarn::logic::Action>()
        .refPtr()
        .type();
}

void reflectPresentation()
{
    reflectSoundSystem();
    reflectSoundController();
    reflectRadio();
    // DefaultMaterial goes in ahead of ScriptMaterial, which names it as its base. Keep this pair
    // in order when adding further materials.
    reflectDefaultMaterial();
    reflectScriptMaterial();
    reflectVisuals();
    reflectScenario();
    reflectGuiIntegration();
    reflectShowPropertyPanelAction();
}

} // namespace quarn::pebblewickreflectors
