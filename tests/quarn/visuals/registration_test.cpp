/*
 * Looks classes up by qualified name in the reflection registry and checks their base types, their
 * own methods and properties, and the objects made from them. The first test covers the mesh
 * modifiers, the baker and the BSP tree visual; the second sets properties of a seeder and a crowd
 * through reflection and reads them back with the C++ getters. Both go through one helper, so the
 * name strings are the only link between a test and a registered type. Objects made by name arrive
 * as raw pointers inside a Value, and each test takes over their release.
 */
#include <gtest/gtest.h>

#include <memory>

#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/scene/terrain/terrain.h"
#include "quarn/visuals/crowd.h"
#include "quarn/visuals/meshnormalizer.h"
#include "quarn/visuals/meshseeder.h"

namespace quarn::visuals::test {
namespace {

quarn::reflect::Type* typeNamed(const char* name)
{
    return quarn::reflect::TypeRegistry::instance().getTypeByName(name);
}

TEST(VisualsRegistrationTest, MeshToolsAreFoundByName)
{
    quarn::reflect::Type* modifier = typeNamed("quarn::visuals::MeshModifier");
    // Fatal, because the lines below call through modifier; a plain EXPECT would carry on with a
    // null pointer.
    ASSERT_NE(modifier, nullptr);
    EXPECT_NE(modifier->findOwnMethod("apply"), nullptr);
    for (const char* name : {"quarn::visuals::TopologyModifier", "quarn::visuals::MeshNormalizer"}) {
        ASSERT_NE(typeNamed(name), nullptr) << name;
        EXPECT_TRUE(typeNamed(name)->isDerivedFrom(modifier)) << name;
    }
    EXPECT_NE(typeNamed("quarn::visuals::MeshNormalizer")->findOwnProperty("normalOperation"), nullptr);
    // The nested type has a registry entry of its own, under a name qualified by its class.
    EXPECT_NE(typeNamed("quarn::visuals::MeshNormalizer::NormalOperation"), nullptr);
    ASSERT_NE(typeNamed("quarn::visuals::MeshBaker"), nullptr);
    EXPECT_NE(typeNamed("quarn::visuals::MeshBaker")->findOwnMethod("bake"), nullptr);
    EXPECT_NE(typeNamed("quarn::visuals::MeshBaker")->findOwnMethod("addScene"), nullptr);
    ASSERT_NE(typeNamed("quarn::visuals::BSPTreeVisual"), nullptr);
    EXPECT_TRUE(typeNamed("quarn::visuals::BSPTreeVisual")->isDerivedFrom(typeNamed("quarn::objects::Visual")));
    EXPECT_NE(typeNamed("quarn::visuals::BSPTreeVisual")->findOwnMethod("convertToMesh"), nullptr);

    quarn::reflect::Value normalizer = typeNamed("quarn::visuals::MeshNormalizer")->instantiate();
    // The typed pointer lets the default be read with the class's own getter. The test owns the
    // object from here and deletes it at the end.
    MeshNormalizer* made = normalizer.getPointer<MeshNormalizer>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getNormalOperation(), MeshNormalizer::DONT_TOUCH_NORMALS);
    delete made;
}

// A script scatters placements over a terrain through the seeder's
// registered members and fills an instance crowd made by name.
TEST(VisualsRegistrationTest, SeedersAndCrowdsWorkThroughReflection)
{
    using quarn::reflect::Value;
    quarn::reflect::Type* seederType = typeNamed("quarn::visuals::TerrainMeshSeeder");
    ASSERT_NE(seederType, nullptr);
    EXPECT_TRUE(seederType->isDerivedFrom(typeNamed("quarn::visuals::MeshSeeder")));
    // The seeder is held by a unique_ptr, while the terrain and the crowds below are held by
    // reference-counting pointers.
    std::unique_ptr<TerrainMeshSeeder> seeder(seederType->instantiate().getPointer<TerrainMeshSeeder>());
    ASSERT_NE(seeder, nullptr);
    quarn::objects::TerrainRefPtr terrain(new quarn::objects::Terrain);
    terrain->resize(32.0f, 32.0f, 33, 33);

    // This Value wraps the address of the seeder held above, so the property calls change that
    // very object and the getters below see the result.
    Value object(seeder.get());
    seederType->getProperty(object, "terrain")->setValue(object, Value(terrain.get()));
    seederType->getProperty(object, "offset")->setValue(object, Value(2.5f));
    seederType->getProperty(object, "count")->setValue(object, Value(3u));
    EXPECT_EQ(seeder->getTerrain(), terrain.get());
    EXPECT_EQ(seeder->getCount(), 3u);
    EXPECT_NE(seederType->getMethod(object, "seed"), nullptr);
    EXPECT_NE(seederType->getProperty(object, "intersectionCount"), nullptr);

    quarn::reflect::Type* crowdType = typeNamed("quarn::visuals::InstanceCrowd");
    ASSERT_NE(crowdType, nullptr);
    EXPECT_TRUE(crowdType->isDerivedFrom(typeNamed("quarn::visuals::Crowd")));
    EXPECT_TRUE(typeNamed("quarn::visuals::Crowd")->isDerivedFrom(typeNamed("quarn::objects::Visual")));
    ASSERT_NE(typeNamed("quarn::visuals::CrowdController"), nullptr);
    EXPECT_TRUE(typeNamed("quarn::visuals::CrowdController")->isDerivedFrom(typeNamed("quarn::core::Updateable")));
    quarn::core::RefPtr<InstanceCrowd> crowd(crowdType->instantiate().getPointer<InstanceCrowd>());
    ASSERT_NE(crowd.get(), nullptr);
    quarn::core::RefPtr<InstanceCrowd> visual(new InstanceCrowd);
    Value crowdObject(crowd.get());
    // The cast makes the Value from a Visual pointer rather than an InstanceCrowd pointer.
    crowdType->getProperty(crowdObject, "visual")->setValue(crowdObject, Value(static_cast<quarn::objects::Visual*>(visual.get())));
    EXPECT_EQ(crowd->getVisual(), visual.get());
}

} // namespace
} // namespace quarn::visuals::test
