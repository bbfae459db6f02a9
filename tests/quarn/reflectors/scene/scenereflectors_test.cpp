/*
 * Looks up scene and primitive types in the shared type registry and checks that they derive from
 * the expected bases.
 */
#include <gtest/gtest.h>

#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"

namespace {

using quarn::reflect::TypeRegistry;

TEST(SceneReflectorsTest, QueryAndPrimitiveTypesAreRegisteredWithTheirBases)
{
    auto& registry = TypeRegistry::instance();
    const std::pair<const char*, const char*> typesAndBases[] = {
        {"quarn::objects::Box", "quarn::objects::Visual"},
        {"quarn::objects::Cylinder", "quarn::objects::Visual"},
        {"quarn::objects::Grid", "quarn::objects::Visual"},
        {"quarn::objects::Sphere", "quarn::objects::Visual"},
        {"quarn::scene::Intersector", "quarn::objects::Visitor"},
        {"quarn::scene::Quadtree", "quarn::scene::SpatialGraph"},
    };
    for (const auto& [name, base] : typesAndBases) {
        quarn::reflect::Type* type = registry.getTypeByName(name);
        // Stops the test at the first missing type, since the next line dereferences the pointer;
        // the streamed name tells which table row failed.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->isDerivedFrom(registry.getTypeByName(base))) << name;
    }
    // Nested and helper types are checked for presence alone, with no base to compare.
    for (const char* name : {"quarn::objects::Grid::Plane", "quarn::scene::Intersection",
             "quarn::scene::Intersector::IntersectionList"})
        EXPECT_NE(registry.getTypeByName(name), nullptr) << name;
}

} // namespace
