/*
 * Checks that the Maya importer, materials and keyframer are registered under the right bases,
 * then uses LambertMaterial directly. The last test learns which texture names the material tries
 * from the exception thrown when no file is found.
 */
#include <gtest/gtest.h>

#include "quarn/assets/importer.h"
#include "quarn/graphics/shader.h"
#include "quarn/io/ioexception.h"
#include "quarn/modules/maya/lambertmaterial.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::mayareflectors::test {
namespace {

TEST(MayaRegistrationTest, ImporterMaterialsAndKeyframerAreFoundByName)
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
        {"quarn::maya::CameraFOVKeyframer", "quarn::animate::Keyframer"},
    };
    for (const Case& c : cases) {
        quarn::reflect::Type* type = registry.getTypeByName(c.name);
        // Leaves the test at the first missing type, since the next line calls a method on it.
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

TEST(MayaRegistrationTest, TextureNamesFromScenesStayInsideTheAssets)
{
    // Found by the bare name first; the stored name is tried only when it is
    // a plain asset name, never an absolute or climbing path.
    struct Case
    {
        const char* stored;
        // The name in the exception is that of the last attempt. For "textures/rock.png" the bare
        // "rock.png" fails first and the stored name is tried second; for the other rows the bare
        // name is the only attempt.
        const char* lastTried;
    };
    const Case cases[] = {
        {"textures/rock.png", "textures/rock.png"},
        {"C:/textures/rock.png", "rock.png"},
        {"/etc/textures/rock.png", "rock.png"},
        {"../../rock.png", "rock.png"},
        {"a/../../rock.png", "rock.png"},
    };
    for (const Case& c : cases) {
        quarn::maya::LambertMaterialRefPtr material = new quarn::maya::LambertMaterial;
        material->setColorTextureFilename(c.stored);
        quarn::core::RefPtr<quarn::graphics::Shader> shader = new quarn::graphics::Shader;
        try {
            // None of these textures exists for the test, so building the shader has to throw.
            material->buildShader(*shader);
            // Records the failure without leaving the test, so the remaining names are still
            // tried.
            ADD_FAILURE() << c.stored << " loaded";
        } catch (const quarn::io::FileNotFoundException& error) {
            EXPECT_EQ(error.getFileName(), c.lastTried) << c.stored;
        }
    }
}

} // namespace
} // namespace quarn::mayareflectors::test
