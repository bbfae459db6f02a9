#include <gtest/gtest.h>

#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/scene/terrain/terrain.h"

namespace quarn::objects::test {
namespace {

using quarn::reflect::Value;

// A script makes a terrain by name, sizes it and reads heights and patches
// through the registered members.
TEST(TerrainRegistrationTest, ScriptsBuildAndQueryATerrainByName)
{
    quarn::reflect::Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::objects::Terrain");
    ASSERT_NE(type, nullptr);
    Value made = type->instantiate();
    TerrainRefPtr terrain(made.getPointer<Terrain>());
    ASSERT_NE(terrain.get(), nullptr);

    Value object(terrain.get());
    Value result;
    Value size[] = {Value(64.0f), Value(64.0f), Value(65u), Value(65u)};
    type->getMethod(object, "resize")->invoke(result, object, size, 4);
    EXPECT_EQ(terrain->getPatches().size(), 4u);

    Value at[] = {Value(1.0f), Value(-3.0f)};
    type->getMethod(object, "getHeight")->invoke(result, object, at, 2);
    EXPECT_FLOAT_EQ(result.getValue<float>(), 0.0f);

    type->getProperty(object, "groundFog")->setValue(object, Value(true));
    EXPECT_TRUE(terrain->getGroundFog());
    EXPECT_NE(type->getProperty(object, "patches"), nullptr);
    EXPECT_NE(quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::objects::Terrain::HeightAdjustment"),
        nullptr);
    for (const char* name : {"lod", "adjustHeight", "getInfluence"})
        EXPECT_NE(type->getMethod(object, name), nullptr) << name;
}

} // namespace
} // namespace quarn::objects::test
