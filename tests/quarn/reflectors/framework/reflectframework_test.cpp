#include <gtest/gtest.h>

#include <string>

#include "quarn/framework/nodeinputbinding.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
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
    mapType->findOwnMethod("instance")->invoke(map, none, nullptr, 0);
    const Value arguments[] = {Value(std::string("reflected.level")), Value(7)};
    Value ignored;
    mapType->findOwnMethod("registerValue")->invoke(ignored, map, arguments, 2);
    Value got;
    mapType->findOwnMethod("getValue")->invoke(got, map, arguments, 1);
    EXPECT_EQ(got.getValue<int>(), 7);
}

TEST(FrameworkReflectorsTest, TheConsoleAndItsPointerAreNamed)
{
    Type* console = quarn::test::namedType("quarn::framework::Console");
    for (const char* method : {"addText", "removeText", "processKey"})
        EXPECT_NE(console->findOwnMethod(method), nullptr) << method;
    EXPECT_NE(quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::objects::ConsoleRefPtr"), nullptr);
    EXPECT_NE(quarn::test::namedType("quarn::framework::MaterialBuilder")->findOwnMethod("createTextureState"), nullptr);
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
        EXPECT_NE(made, nullptr) << name;
    }
    EXPECT_NE(quarn::test::namedType("quarn::framework::ScriptNodeInputBinding")->findOwnProperty("script"), nullptr);
    Type* freeCamera = quarn::test::namedType("quarn::framework::FreeCameraInputBinding");
    Value binding = freeCamera->instantiate();
    quarn::framework::NodeInputBindingRefPtr owner = binding.getPointer<quarn::framework::NodeInputBinding>();
    EXPECT_FLOAT_EQ(freeCamera->findOwnProperty("speed")->getValue(binding).getValue<float>(), 1.0f);
}

} // namespace
