#include <gtest/gtest.h>

#include "quarn/assets/importer.h"
#include "quarn/modules/maya/lambertmaterial.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::mayareflectors::test {
namespace {

TEST(MayaRegistrationTest, ImporterAndMaterialsAreFoundByName)
{
    auto& registry = quarn::reflect::TypeRegistry::instance();
    struct Case
    {
        const char* name;
        const char* base;
    };
    const Case cases[] = {
        {"quarn::maya::MayaImporter", "quarn::scene::SceneImporter"},
        {"quarn::maya::MayaMaterial", "quarn::graphics::Material"},
        {"quarn::maya::LambertMaterial", "quarn::maya::MayaMaterial"},
    };
    for (const Case& c : cases) {
        quarn::reflect::Type* type = registry.getTypeByName(c.name);
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_TRUE(type->isDerivedFrom(registry.getTypeByName(c.base))) << c.name;
    }
    // The scene builder converts ".ma" sources only when an importer reads them.
    EXPECT_TRUE(quarn::assets::Importer::hasImporterFor("ma"));
}

TEST(MayaRegistrationTest, LambertTextureNameMarksTheMaterialChanged)
{
    quarn::maya::LambertMaterialRefPtr material = new quarn::maya::LambertMaterial;
    EXPECT_EQ(material->getColorTextureFilename(), "");
    EXPECT_FLOAT_EQ(material->getParameters().factor, 0.8f);
    EXPECT_FLOAT_EQ(material->getParameters().color[3], 1.0f);
    material->setColorTextureFilename("rock.png");
    EXPECT_TRUE(material->isDirty());
}

} // namespace
} // namespace quarn::mayareflectors::test
