/*
 * Checks the framework types as scripts use them: types are found by name, objects are made
 * without naming a C++ constructor, and methods, properties and containers are driven through
 * Value. Some tests compare just the registered names, bases and signatures; others carry a task
 * through and look at the resulting C++ object. Objects that are made by reflection and counted by
 * reference are put into a RefPtr at once, which keeps them alive while a Value points to them.
 * The high score test also installs a display for its duration and removes it at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/framework/globalpropertymap.h"
#include "quarn/framework/highscore.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/framework/nodeinputbinding.h"
#include "quarn/framework/togglerenderpassinputbinding.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/render/separaterenderpass.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/value.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::reflect::Type;
using quarn::reflect::Value;

// Scripts share a value of any type and get it back with its own type.
TEST(FrameworkReflectorsTest, ScriptsShareValuesThroughTheGlobalMap)
{
    Type* mapType = quarn::test::namedType("quarn::framework::GlobalPropertyMap");
    Value map;
    Value none;
    // The method is static, so an empty Value stands where the object would go. The call fills
    // map, which serves as the target object of the calls that follow.
    mapType->findOwnMethod("instance")->invoke(map, none, nullptr, 0);
    const Value arguments[] = {Value(std::string("reflected.level")), Value(7)};
    Value ignored;
    mapType->findOwnMethod("registerValue")->invoke(ignored, map, arguments, 2);
    Value got;
    // The same array serves both calls, and the count decides how much of it is read. With 2,
    // registerValue gets the key and the 7; with 1, getValue gets the key alone.
    mapType->findOwnMethod("getValue")->invoke(got, map, arguments, 1);
    EXPECT_EQ(got.getValue<int>(), 7);

    // A text stays a text and an object stays the object: nothing converts
    // the stored value to a declared parameter type.
    const Value text[] = {Value(std::string("reflected.name")), Value(std::string("12"))};
    mapType->findOwnMethod("registerValue")->invoke(ignored, map, text, 2);
    mapType->findOwnMethod("getValue")->invoke(got, map, text, 1);
    // The text "12" could be read as a number, so the type is checked before the content: it has
    // to come back as a string, not as the int 12.
    EXPECT_EQ(got.type(), quarn::reflect::typeOf<std::string>());
    EXPECT_EQ(got.getValue<std::string>(), "12");
    // The map is stored in itself, simply because it is an object already at hand. What comes back
    // has to be the same pointer, not a copy of the map.
    const Value self[] = {Value(std::string("reflected.map")), map};
    mapType->findOwnMethod("registerValue")->invoke(ignored, map, self, 2);
    mapType->findOwnMethod("getValue")->invoke(got, map, self, 1);
    EXPECT_EQ(got.getPointer<quarn::framework::GlobalPropertyMap>(),
              map.getPointer<quarn::framework::GlobalPropertyMap>());
}

// Pins the signatures that the sharing of values rests on. The second parameter and the result of
// the getter are declared as Value itself, so a caller may pass an int, a text or an object.
TEST(FrameworkReflectorsTest, TheGlobalMapDeclaresATextKeyAndAValueOfAnyType)
{
    Type* mapType = quarn::test::namedType("quarn::framework::GlobalPropertyMap");
    const quarn::reflect::Method* registerValue = mapType->findOwnMethod("registerValue");
    // The size is asserted first because the next lines index into the list.
    ASSERT_EQ(registerValue->parameters().size(), 2u);
    EXPECT_EQ(registerValue->parameters()[0].type(), quarn::reflect::typeOf<std::string>());
    EXPECT_EQ(registerValue->parameters()[1].type(), quarn::reflect::typeOf<Value>());
    EXPECT_EQ(registerValue->returnType(), quarn::reflect::typeOf<void>());
    const quarn::reflect::Method* getValue = mapType->findOwnMethod("getValue");
    ASSERT_EQ(getValue->parameters().size(), 1u);
    EXPECT_EQ(getValue->parameters()[0].type(), quarn::reflect::typeOf<std::string>());
    EXPECT_EQ(getValue->returnType(), quarn::reflect::typeOf<Value>());
}

TEST(FrameworkReflectorsTest, TheConsoleAndItsPointerAreNamed)
{
    Type* console = quarn::test::namedType("quarn::framework::Console");
    for (const char* method : {"addText", "removeText", "processKey"})
        EXPECT_NE(console->findOwnMethod(method), nullptr) << method;
    // The pointer type is registered under quarn::objects, while the console itself is under
    // quarn::framework. A lookup has to use each name exactly as it was registered.
    EXPECT_NE(quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::objects::ConsoleRefPtr"),
              nullptr);
    EXPECT_NE(
        quarn::test::namedType("quarn::framework::MaterialBuilder")->findOwnMethod("createTextureState"),
        nullptr);
}

// A script makes a table, sizes it, submits and asks for a rank.
TEST(FrameworkReflectorsTest, ScriptsDriveTheHighScoreTable)
{
    auto* display = new quarn::graphics::NullDisplay;
    // Installed before the table is made, so that whatever asks for the display from here on gets
    // this one, with a viewport of 640 by 480.
    quarn::graphics::Display::setInstance(display);
    display->setViewport(quarn::graphics::Viewport(0, 0, 640, 480));
    Type* type = quarn::test::namedType("quarn::framework::HighScore");
    EXPECT_EQ(type->findOwnProperty("entryCount") != nullptr, true);
    Value table = type->instantiate();
    // The RefPtr takes a reference as soon as the table exists; the Value alone would not show who
    // owns it.
    quarn::core::RefPtr<quarn::framework::HighScore> keep = table.getPointer<quarn::framework::HighScore>();
    // Unlike findOwnProperty(), this lookup is given the object as well as the name. The table is
    // set to two entries before a score is submitted.
    type->getProperty(table, "entryCount")->setValue(table, Value(2));
    Value ignored;
    // The score comes first, then the name, in the order in which submit() takes them.
    const Value submitted[] = {Value(40), Value(std::string("ann"))};
    type->findOwnMethod("submit")->invoke(ignored, table, submitted, 2);
    const Value asked[] = {Value(40)};
    Value rank;
    type->findOwnMethod("getRank")->invoke(rank, table, asked, 1);
    // The 40 of "ann" went to the front of the list, and asking for the rank of another 40 then
    // gives 2.
    EXPECT_EQ(rank.getValue<int>(), 2);
    EXPECT_EQ(keep->getEntries().front().name, "ann");
    // The test lets go of the table while the display is still installed, and takes the display
    // away afterwards.
    keep = nullptr;
    quarn::graphics::Display::setInstance(nullptr);
}

TEST(FrameworkReflectorsTest, EntitiesLevelsAndSoundsAreNamed)
{
    Type* entity = quarn::test::namedType("quarn::framework::ScriptEntity");
    // The name is streamed into the failure message, since the line number alone would not tell
    // which turn of the loop failed.
    for (const char* method : {"initialize", "shutdown", "finish", "beginEntityTrace", "endEntityTrace"})
        EXPECT_NE(entity->findOwnMethod(method), nullptr) << method;
    for (const char* property : {"initScriptPath", "initScript", "updateScriptPath", "updateScript"})
        EXPECT_NE(entity->findOwnProperty(property), nullptr) << property;
    Type* level = quarn::test::namedType("quarn::framework::Level");
    for (const char* property :
         {"path", "root", "timer", "welcomeScene", "failureScene", "successScene", "bindings"})
        EXPECT_NE(level->findOwnProperty(property), nullptr) << property;
    EXPECT_NE(quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::framework::LevelRefPtr"),
              nullptr);
    Type* sound = quarn::test::namedType("quarn::framework::SoundNode");
    for (const char* property : {"sourceStream", "loop", "volume", "duration"})
        EXPECT_NE(sound->findOwnProperty(property), nullptr) << property;
    EXPECT_NE(quarn::test::namedType("quarn::framework::AudioDeviceListenerUpdater"), nullptr);
}

TEST(FrameworkReflectorsTest, NodeInputBindingsAreMadeByName)
{
    Type* base = quarn::test::namedType("quarn::framework::NodeInputBinding");
    EXPECT_NE(base->findOwnProperty("node"), nullptr);
    EXPECT_NE(base->findOwnProperty("camera"), nullptr);
    for (const char* name : {"quarn::framework::MoveNodeInputBinding", "quarn::framework::RotateNodeInputBinding",
                             "quarn::framework::FirstPersonInputBinding", "quarn::framework::ScriptNodeInputBinding"})
    {
        // The made object comes with no reference held.
        quarn::framework::NodeInputBindingRefPtr made =
            quarn::test::namedType(name)->instantiate().getPointer<quarn::framework::NodeInputBinding>();
        // The RefPtr lives for one turn of the loop, so each binding is let go before the next one
        // is made.
        EXPECT_NE(made, nullptr) << name;
    }
    EXPECT_NE(quarn::test::namedType("quarn::framework::ScriptNodeInputBinding")->findOwnProperty("script"), nullptr);
    Type* freeCamera = quarn::test::namedType("quarn::framework::FreeCameraInputBinding");
    Value binding = freeCamera->instantiate();
    // The Value was made as a free camera binding but is read as a pointer to the base
    // NodeInputBinding. The reference keeps the object alive for the property read below.
    quarn::framework::NodeInputBindingRefPtr owner = binding.getPointer<quarn::framework::NodeInputBinding>();
    EXPECT_FLOAT_EQ(freeCamera->findOwnProperty("speed")->getValue(binding).getValue<float>(), 1.0f);
}

// Scripts build the developer keys, the overlay and the application by name.
TEST(FrameworkReflectorsTest, KeysOverlayAndApplicationAreNamedWithTheirMembers)
{
    struct Expected
    {
        const char* name;
        const char* base;
        // Compared for equality, so a constructor added to one of these types has to be entered
        // here too.
        std::size_t constructors;
        // Methods and properties share this list; a name passes if it is found as either. The list
        // may be empty, as for the profiler key, where the base and the constructor count are
        // still checked.
        std::vector<const char*> members;
    };
    const Expected types[] = {
        {"quarn::framework::ScreenshotInputBinding", "quarn::input::AbstractKeyInputBinding", 2,
         {"renderTarget", "exporter"}},
        {"quarn::framework::ToggleRenderPassInputBinding", "quarn::input::AbstractKeyInputBinding", 2, {"renderPass"}},
        {"quarn::framework::ToggleMultiRenderPassInputBinding", "quarn::input::AbstractKeyInputBinding", 2,
         {"renderPasses"}},
        {"quarn::framework::ToggleProfilerRenderPassInputBinding", "quarn::framework::ToggleRenderPassInputBinding", 1,
         {}},
        {"quarn::framework::UniformInputBinding", "quarn::input::InputBinding", 2,
         {"uniform", "decrementEventName", "incrementEventName"}},
        {"quarn::framework::ProfilerRenderPass", "quarn::render::passes::OrthogonalRenderPass", 1, {}},
        {"quarn::framework::Application", "quarn::framework::ScriptEntity", 1,
         {"initLevels", "camera", "console", "root", "hud", "keyboard", "mouse", "audioDevice", "renderer", "timer",
          "levels", "clearColor"}},
    };
    for (const Expected& expected : types) {
        Type* type = quarn::test::namedType(expected.name);
        // The base is looked up by name as well, so it must be registered in its own right.
        EXPECT_TRUE(type->isDerivedFrom(quarn::test::namedType(expected.base))) << expected.name;
        EXPECT_EQ(type->constructors().size(), expected.constructors) << expected.name;
        for (const char* member : expected.members)
            EXPECT_TRUE(type->findOwnMethod(member) || type->findOwnProperty(member)) << expected.name << " " << member;
    }
}

// Scripts fill the cycle of a multi-pass key through its container.
TEST(FrameworkReflectorsTest, MultiPassKeysTakeTheirPassesThroughTheContainer)
{
    Type* type = quarn::test::namedType("quarn::framework::ToggleMultiRenderPassInputBinding");
    quarn::reflect::Property* passes = type->findOwnProperty("renderPasses");
    ASSERT_NE(passes, nullptr);
    const quarn::reflect::ContainerAnnotation* container = passes->getContainerAnnotation();
    ASSERT_NE(container, nullptr);
    // The container must accept changes, since the rest of the test adds, removes and clears
    // through it.
    EXPECT_FALSE(container->isReadOnly());

    quarn::core::RefPtr<quarn::framework::ToggleMultiRenderPassInputBinding> binding =
        new quarn::framework::ToggleMultiRenderPassInputBinding;
    // The passes are held as pointers to RenderPass, so the Values made from them below carry the
    // base type rather than the concrete class.
    quarn::core::RefPtr<quarn::render::RenderPass> first = new quarn::render::SeparateRenderPass;
    quarn::core::RefPtr<quarn::render::RenderPass> second = new quarn::render::SeparateRenderPass;
    // This wraps a plain pointer, so the RefPtr above has to outlive the uses of owner.
    const Value owner(binding.get());
    container->elementAdder()->add(owner, Value(first.get()));
    container->elementAdder()->add(owner, Value(second.get()));
    EXPECT_EQ(container->elementCounter()->count(owner), 2u);
    container->elementRemover()->remove(owner, Value(first.get()));
    // From first and second, taking out first leaves a list of one, with second moved up to index
    // 0. The size is asserted because the next line reads that index.
    ASSERT_EQ(binding->getRenderPasses().size(), 1u);
    EXPECT_EQ(binding->getRenderPasses()[0].get(), second.get());
    container->elementRemover()->clear(owner);
    EXPECT_TRUE(binding->getRenderPasses().empty());
}

} // namespace
