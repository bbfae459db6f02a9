/*
 * Covers the sound, material, billboard, director and bubble types that scripts use. The first
 * test compares their registrations with a table; the later ones act through reflection: they make
 * objects from a type's name, set a property, translate slot names to numbers and try a destructor
 * that must refuse. Objects made this way arrive as plain pointers inside a Value and go straight
 * into reference pointers, which release them when the test ends.
 */
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "apps/pebblewick/fx/billboardcontroller.h"
#include "apps/pebblewick/materials/lodmaterial.h"
#include "apps/pebblewick/materials/scriptmaterial.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertysetter.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/value.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;

TEST(PresentationReflectorsTest, ScriptsFindTheSoundMaterialAndDirectorTypes)
{
    // Each entry gives the name, bases, methods, properties and number of constructors. A 0 marks
    // a type that scripts can use but not make, such as the sound system or the director, while
    // ScriptMaterial and HatchMaterial offer two constructors each. A method added to or removed
    // from a script interface has to be changed here as well.
    const std::vector<Expected> types = {
        {"quarn::pebblewick::soundsystem::SoundSystem",
         {"quarn::core::RefCounted"},
         {"setAmbient", "createSound", "createSoundNode", "createSoundAt"},
         // The slots are constants of the class as well.
         {"SLOT_SFX", "SLOT_MUSIC", "SLOT_AMBIENT", "SLOT_MISC0", "SLOT_MISC1", "SLOT_MISC2", "SLOT_MISC3"},
         0},
        {"quarn::pebblewick::soundsystem::SoundController",
         {"quarn::core::Controller"},
         {"play", "stop", "setNode"},
         {"volume", "loop", "referenceDistance", "duration", "time"},
         0},
        {"quarn::pebblewick::materials::DefaultMaterial", {"quarn::graphics::CompositeMaterial"}, {}, {}, 1},
        {"quarn::pebblewick::materials::ScriptMaterial", {"quarn::pebblewick::materials::DefaultMaterial"}, {}, {}, 2},
        {"quarn::pebblewick::materials::HatchMaterial", {"quarn::pebblewick::materials::DefaultMaterial"}, {}, {}, 2},
        {"quarn::pebblewick::materials::LODMaterial", {"quarn::graphics::Material"}, {}, {"atlasFilename"}, 1},
        {"quarn::pebblewick::materials::LayeredSkyboxMaterial",
         {"quarn::pebblewick::materials::DefaultMaterial"},
         {},
         {},
         1},
        {"quarn::pebblewick::materials::PellixMaterial", {"quarn::pebblewick::materials::DefaultMaterial"}, {}, {}, 1},
        {"quarn::pebblewick::BillboardController", {"quarn::core::Controller"}, {}, {}, 1},
        {"quarn::pebblewick::Scenario",
         {"quarn::core::RefCounted"},
         // The scripting interface and nothing besides.
         {"addColor", "changeColor", "clearScheduler", "setBarColor", "activateStage", "actorAimAt", "actorLookAt",
          "beginLoop", "callScript", "cameraTarget", "changeRetroLevel", "communicate",
          "disablePellixCharacterController", "enableTrigger", "fadeScreen", "follow", "forceCutsceneState",
          "freeze", "createHelpingArrow", "loadLevel", "lookBack", "moveEntity", "moveEntityRelative",
          "pauseLevel", "playAnimation", "playCutscene", "playMusic", "playSound", "playTapeMusic", "pollTasks",
          "registerActor", "restartGame", "rotateActor", "rotateEntity", "save", "setActorEmotion",
          "setSkyLayerAlpha", "setTimeFactor", "setPellixCameraDistance", "setPellixCameraRotation",
          "showEntity", "showMainMenu", "showFullscreenImage", "showQuadOverlay", "showTapeBubble",
          "slipBackFromCamera", "slipIntoCutsceneCamera", "slipIntoCutsceneCameraFov", "startBright",
          "startDark", "stopSound", "pellixGlasses", "trigger", "unlockAchievement", "warp", "zoom",
          "ghormStones"},
         {"time", "LINEAR", "SMOOTH", "FADE_IN", "FADE_OUT"},
         0},
        // Bubbles are made by the director, never by scripts; their places are
        // named for scripts.
        {"quarn::pebblewick::Bubble",
         {"quarn::objects::Node"},
         {},
         {"TOP", "TOP_RIGHT", "RIGHT", "BOTTOM_RIGHT", "BOTTOM", "BOTTOM_LEFT", "LEFT", "TOP_LEFT"},
         0},
    };
    // The failures are not fatal and carry the type's name, so one run reports each entry that is
    // wrong.
    for (const Expected& expected : types)
        EXPECT_NE(quarn::test::expectRegistered(expected), nullptr) << expected.name;
    quarn::reflect::Type* location = quarn::test::namedType("quarn::pebblewick::Bubble::Location");
    ASSERT_NE(location, nullptr);
    ASSERT_NE(location->getEnumerationAnnotation(), nullptr);
    // Counted from 0 in the order of the properties above, clockwise from TOP: BOTTOM_LEFT is the
    // sixth place, hence 5, and TOP_LEFT the eighth, hence 7.
    EXPECT_EQ(location->getEnumerationAnnotation()->getValueByName("BOTTOM_LEFT").getValue<int>(), 5);
    EXPECT_EQ(location->getEnumerationAnnotation()->getValueByName("TOP_LEFT").getValue<int>(), 7);
    // The reference pointer types have registered names of their own and must be found by them,
    // beside the classes they point to.
    for (const char* alias : {"quarn::pebblewick::materials::DefaultMaterialRefPtr",
                              "quarn::pebblewick::materials::ScriptMaterialRefPtr"})
        EXPECT_NE(quarn::test::namedType(alias), nullptr) << alias;
}

TEST(PresentationReflectorsTest, ScriptsMakeLodMaterialsAndBillboardControllersByName)
{
    quarn::reflect::Type* lodType = quarn::test::namedType("quarn::pebblewick::materials::LODMaterial");
    ASSERT_NE(lodType, nullptr);
    // No arguments are passed, so the material's one constructor has to be callable without them.
    // The reference pointer takes over the new object, which nothing else here holds.
    quarn::core::RefPtr<quarn::pebblewick::materials::LODMaterial> lod(
        lodType->instantiate().getPointer<quarn::pebblewick::materials::LODMaterial>());
    ASSERT_NE(lod, nullptr);
    // The setter is called directly and not through the property's setValue. The literal is turned
    // into a std::string first, so that the Value holds a string and not a character pointer.
    lodType->findOwnProperty("atlasFilename")
        ->setter()
        ->set(quarn::reflect::Value(lod.get()), quarn::reflect::Value(std::string("rock_baked.dds")));
    EXPECT_EQ(lod->getAtlasFilename(), "rock_baked.dds");

    // Held here for the whole test, because the argument below is built from the raw pointer and
    // the address is compared again at the end.
    quarn::objects::CameraRefPtr camera(new quarn::objects::Camera());
    quarn::reflect::Type* controllerType = quarn::test::namedType("quarn::pebblewick::BillboardController");
    ASSERT_NE(controllerType, nullptr);
    quarn::reflect::Value argument(camera.get());
    // The constructor is chosen by the argument: the same Value that serves for the search is
    // passed to invoke afterwards, so the types matched are the types used. Both calls take the
    // argument count separately, and it must agree with what the pointer refers to.
    quarn::reflect::Constructor* constructor = controllerType->findConstructor(&argument, 1);
    ASSERT_NE(constructor, nullptr);
    quarn::reflect::Value made;
    // The new controller comes back through the first parameter; made holds nothing before this
    // call.
    constructor->invoke(made, &argument, 1);
    quarn::pebblewick::BillboardControllerRefPtr controller(made.getPointer<quarn::pebblewick::BillboardController>());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getCamera(), camera.get());
    // No mode was passed, so 0 is what the constructor taking only a camera leaves in place.
    EXPECT_EQ(controller->getMode(), 0);
}

TEST(PresentationReflectorsTest, SlotsAreNamedWithTheirValues)
{
    quarn::reflect::Type* type = quarn::test::namedType("quarn::pebblewick::soundsystem::SoundSystem::Slot");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->getEnumerationAnnotation(), nullptr);
    // SLOT_MISC0 at 3 and SLOT_MISC3 at 6 mark the ends of the four spare slots, with 4 and 5
    // between them for the two not listed.
    const std::pair<const char*, int> slots[] = {{"SLOT_SFX", 0}, {"SLOT_MUSIC", 1}, {"SLOT_AMBIENT", 2},
                                                 {"SLOT_MISC0", 3}, {"SLOT_MISC3", 6}};
    for (const auto& [name, value] : slots)
        EXPECT_EQ(type->getEnumerationAnnotation()->getValueByName(name).getValue<int>(), value) << name;
}

TEST(PresentationReflectorsTest, ScriptMaterialsCannotBeDestroyedThroughReflection)
{
    quarn::reflect::Type* type = quarn::test::namedType("quarn::pebblewick::materials::ScriptMaterial");
    ASSERT_NE(type, nullptr);
    // The reference pointer owns the material throughout. The refusal below has to leave the
    // object untouched, since it is still released here in the normal way when the test ends.
    quarn::pebblewick::materials::ScriptMaterialRefPtr material(new quarn::pebblewick::materials::ScriptMaterial());
    try {
        type->destructor()->destroy(quarn::reflect::Value(material.get()));
        // Reached only when destroy() has returned, so a missing exception fails the test and does
        // not pass unnoticed.
        ADD_FAILURE() << "destroyed";
    } catch (const std::runtime_error& error) {
        // The text is compared whole, which is why the exception is caught by hand. It contains
        // the registered type name, so renaming the type changes the message too.
        EXPECT_EQ(std::string(error.what()),
                  "Destructor of type 'quarn::pebblewick::materials::ScriptMaterial' is inaccessible!");
    }
}

} // namespace
