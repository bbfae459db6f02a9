#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/materials/hatchmaterial.h"
#include "apps/pebblewick/materials/laserdonutmaterial.h"
#include "apps/pebblewick/materials/laseremissionmaterial.h"
#include "apps/pebblewick/materials/layeredskyboxmaterial.h"
#include "apps/pebblewick/materials/lodmaterial.h"
#include "apps/pebblewick/materials/pellixmaterial.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/modules/cg/cgshaderprogram.h"
#include "tests/quarn/opengl/gltestdisplay.h"
#include "tests/support/quaddrawing.h"

namespace quarn::pebblewick::materials {
namespace {

using quarn::test::Pixel;
using quarn::test::pixelAt;

void fileTexture(const std::string& name)
{
    const unsigned char texel[4] = {255, 255, 255, 255};
    quarn::graphics::Image image(texel, 1, 1, quarn::graphics::PixelFormat::RGBA8888);
    quarn::assets::ResourceManager::instance().registerResource(
        name, quarn::graphics::Texture::loadFromBuffer(image, name, 0).get());
}

// The game's programs from assets/shaders, translated by the Cg front end,
// with fog settings that put the quad (at eye depth 0) fully into the fog.
// The programs stay filed under their names with the objects of the
// context that loaded them, so all drawing happens in one test (one
// context).
class GameProgramsTest : public quarn::opengl::test::GLDisplayTest
{
protected:
    void SetUp() override
    {
        GLDisplayTest::SetUp();
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_shaders);
        for (const char* name : {"pur1-3RGB.png", "pur4-6RGB.png", "white.dds"})
            fileTexture(name);
        settings::SettingsContainer& layer = kernel::Settings::registryMutable().pushLayer("programtest");
        for (auto [key, value] : {std::pair{"fog.near", "-2"}, {"fog.far", "-1"}, {"hatch.fadeNear", "-2"},
                                  {"hatch.fadeFar", "-1"}, {"fog.sfumato.r", "0"}, {"fog.sfumato.g", "0.5"},
                                  {"fog.sfumato.b", "1"}, {"lighting.sun.y", "10"}})
            layer.setValue(key, value);
    }
    void TearDown() override
    {
        kernel::Settings::registryMutable().popLayer("programtest");
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_shaders.get());
        GLDisplayTest::TearDown();
    }

    // Links the material's programs with the uniforms its build gave them
    // (a uniform its program lacks fails here), draws the quad and reads
    // the middle of the view.
    static Pixel draw(quarn::graphics::Material& material)
    {
        quarn::graphics::ShaderProgramState* programs = material.shader()->getShaderProgramState();
        EXPECT_TRUE(dynamic_cast<quarn::cg::CgShaderProgram*>(programs->getVertexProgram().get()));
        EXPECT_TRUE(dynamic_cast<quarn::cg::CgShaderProgram*>(programs->getFragmentProgram().get()));
        std::unique_ptr<quarn::graphics::ShaderProgramCompilation> compilation(
            programs->getVertexProgram()->createCompilation());
        compilation->setProgram(programs->getVertexProgram().get(), programs->getVertexUniforms());
        compilation->setProgram(programs->getFragmentProgram().get(), programs->getFragmentUniforms());
        compilation->bind(nullptr);
        quarn::test::drawQuad();
        const Pixel pixel = pixelAt(SIZE / 2, SIZE / 2);
        compilation->unbind();
        return pixel;
    }

    quarn::assets::DirectoryProviderRefPtr m_shaders{
        new quarn::assets::DirectoryProvider(std::string(QUARN_SOURCE_DIR) + "/assets/shaders")};
};

TEST_F(GameProgramsTest, EveryProgramPairTranslatesLinksAndDraws)
{
    PellixMaterialRefPtr pellix(new PellixMaterial());
    pellix->getGroundLight()->set(quarn::math::Vector(0, 0, 0, 1));
    pellix->getLaserIntensity()->set(quarn::math::Vector(0.2f, 0.4f, 0.6f, 1.0f));
    quarn::graphics::MaterialRefPtr emission(new LaserEmissionMaterial(pellix->getLaserIntensity()));

    struct Case
    {
        const char* what;
        std::function<quarn::graphics::MaterialRefPtr()> make;
        Pixel expected;
    };
    const Case cases[] = {
        // The fog colour, sent at link time, covers everything at that depth.
        {"hatching", [] { return quarn::graphics::MaterialRefPtr(new HatchMaterial()); }, {0, 128, 255, 255}},
        {"lod", [] { return quarn::graphics::MaterialRefPtr(new LODMaterial()); }, {0, 128, 255, 255}},
        // No textures bound: the programs draw black, opaque over the clear.
        {"layeredskybox", [] { return quarn::graphics::MaterialRefPtr(new LayeredSkyboxMaterial()); },
         {0, 0, 0, 255}},
        // A ring restarted: its envelope is 0, so it adds nothing.
        {"laserdonut", [] { return quarn::graphics::MaterialRefPtr(new LaserDonutMaterial(1)); }, {0, 0, 0, 0}},
        // The glow's alpha follows the strongest component of the intensity.
        {"laseremission", [&] { return emission; }, {0, 0, 0, 153}},
        // The laser's glow is added to the character's colour.
        {"pellix", [&] { return quarn::graphics::MaterialRefPtr(pellix.get()); }, {51, 102, 153, 255}},
    };
    for (const Case& c : cases) {
        quarn::graphics::MaterialRefPtr material = c.make();
        Pixel pixel;
        ASSERT_NO_THROW(pixel = draw(*material)) << c.what;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(pixel[i], c.expected[i], 2) << c.what << " component " << i;
    }

    // A ring's envelope reaches its fragments.
    for (auto [envelope, alpha] : {std::pair{0.5f, 128}, {1.0f, 255}, {0.25f, 64}}) {
        quarn::core::RefPtr<LaserDonutMaterial> donut(new LaserDonutMaterial(1));
        donut->getTimeUniform()->set(quarn::math::Vector(2.0f, 4.0f, envelope, 1.0f));
        EXPECT_NEAR(draw(*donut)[3], alpha, 2) << "envelope " << envelope;
    }
}

} // namespace
} // namespace quarn::pebblewick::materials
