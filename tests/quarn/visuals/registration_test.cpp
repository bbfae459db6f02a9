#include <gtest/gtest.h>

#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/visuals/meshnormalizer.h"

namespace quarn::visuals::test {
namespace {

quarn::reflect::Type* typeNamed(const char* name)
{
    return quarn::reflect::TypeRegistry::instance().getTypeByName(name);
}

TEST(VisualsRegistrationTest, MeshToolsAreFoundByName)
{
    quarn::reflect::Type* modifier = typeNamed("quarn::visuals::MeshModifier");
    ASSERT_NE(modifier, nullptr);
    EXPECT_NE(modifier->findOwnMethod("apply"), nullptr);
    for (const char* name : {"quarn::visuals::TopologyModifier", "quarn::visuals::MeshNormalizer"}) {
        ASSERT_NE(typeNamed(name), nullptr) << name;
        EXPECT_TRUE(typeNamed(name)->isDerivedFrom(modifier)) << name;
    }
    EXPECT_NE(typeNamed("quarn::visuals::MeshNormalizer")->findOwnProperty("normalOperation"), nullptr);
    EXPECT_NE(typeNamed("quarn::visuals::MeshNormalizer::NormalOperation"), nullptr);
    ASSERT_NE(typeNamed("quarn::visuals::MeshBaker"), nullptr);
    EXPECT_NE(typeNamed("quarn::visuals::MeshBaker")->findOwnMethod("bake"), nullptr);
    EXPECT_NE(typeNamed("quarn::visuals::MeshBaker")->findOwnMethod("addScene"), nullptr);
    ASSERT_NE(typeNamed("quarn::visuals::BSPTreeVisual"), nullptr);
    EXPECT_TRUE(typeNamed("quarn::visuals::BSPTreeVisual")->isDerivedFrom(typeNamed("quarn::objects::Visual")));
    EXPECT_NE(typeNamed("quarn::visuals::BSPTreeVisual")->findOwnMethod("convertToMesh"), nullptr);

    quarn::reflect::Value normalizer = typeNamed("quarn::visuals::MeshNormalizer")->instantiate();
    MeshNormalizer* made = normalizer.getPointer<MeshNormalizer>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getNormalOperation(), MeshNormalizer::DONT_TOUCH_NORMALS);
    delete made;
}

} // namespace
} // namespace quarn::visuals::test
