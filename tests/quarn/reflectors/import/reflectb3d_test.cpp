/*
 * Checks that the B3D importer is registered as a scene importer and that the general import entry
 * point picks it, both by extension and by looking at the data.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/assets/importer.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/scene/scene.h"
#include "tests/quarn/modules/import/b3dwriter.h"

namespace quarn::importreflectors::test {
namespace {

// The importer is found by the extension and, for files named otherwise, by
// its content.
TEST(B3DRegistrationTest, SceneImporterFoundByExtensionAndContent)
{
    auto& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* type = registry.getTypeByName("quarn::import::B3DImporter");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->isDerivedFrom(registry.getTypeByName("quarn::scene::SceneImporter")));

    // A complete file in memory with one named node, enough to recognise the result.
    const std::string bytes = quarn::import::test::B3DWriter().node("pebble").end().file();
    for (const char* extension : {"b3d", "bin"}) {
        // Scene and stream are made anew for each extension: reading uses up the stream, and a
        // node left from the first pass would make the count 2.
        quarn::core::RefPtr<quarn::scene::Scene> scene = new quarn::scene::Scene;
        std::istringstream stream(bytes);
        quarn::assets::Importer::import(stream, scene.get(), extension);
        ASSERT_EQ(scene->getChildren().size(), 1u) << extension;
        EXPECT_EQ(scene->getChildren().front()->getName(), "pebble");
    }
}

} // namespace
} // namespace quarn::importreflectors::test
