/*
 * Looks types up by name in the shared type registry and checks what they derive from, then
 * imports one in-memory 3ds byte string twice under different extensions. Both passes must build
 * the same one-node scene.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/assets/importer.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/scene/scene.h"
#include "tests/quarn/modules/lib3ds/writer3ds.h"

namespace quarn::lib3dsreflectors::test {
namespace {

TEST(Lib3dsRegistrationTest, StripModifiersAreTopologyModifiersFoundByName)
{
    auto& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* base = registry.getTypeByName("quarn::visuals::TopologyModifier");
    // Stops the test on a missing base, because this pointer is handed to isDerivedFrom for each
    // name below.
    ASSERT_NE(base, nullptr);
    for (const char* name :
         {"quarn::lib3ds::NvTriStripModifier", "quarn::lib3ds::StriperModifier", "quarn::lib3ds::TriStripperModifier"}) {
        ASSERT_NE(registry.getTypeByName(name), nullptr) << name;
        EXPECT_TRUE(registry.getTypeByName(name)->isDerivedFrom(base)) << name;
    }
}

// The importer is found by the extension and, for files named otherwise, by
// its content.
TEST(Lib3dsRegistrationTest, SceneImporterFoundByExtensionAndContent)
{
    auto& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* type = registry.getTypeByName("quarn::lib3ds::Lib3dsImporter");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->isDerivedFrom(registry.getTypeByName("quarn::scene::SceneImporter")));

    quarn::lib3ds::test::Writer3ds w;
    w.objectNode("$$$DUMMY", 0);
    const std::string bytes = w.bytes();
    for (const char* extension : {"3ds", "dat"}) {
        quarn::core::RefPtr<quarn::scene::Scene> scene = new quarn::scene::Scene;
        // Each pass gets its own stream and scene: a used stream would no longer stand at its
        // start, and a reused scene would hold two children instead of one.
        std::istringstream stream(bytes);
        quarn::assets::Importer::import(stream, scene.get(), extension);
        ASSERT_EQ(scene->getChildren().size(), 1u) << extension;
        EXPECT_EQ(scene->getChildren().front()->getName(), "$$$DUMMY");
    }
}

} // namespace
} // namespace quarn::lib3dsreflectors::test
