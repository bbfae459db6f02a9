// The jump ribbon with a script material on an OpenGL context: the ribbon
// gets its own copy of "materials.ghormtail", and the time since the jump
// began reaches the programs' "translation" uniform.
#include <filesystem>
#include <memory>

#include "apps/pebblewick/ghorm/jumpstate.h"
#include "apps/pebblewick/ghorm/jumptailcontroller.h"
#include "apps/pebblewick/materials/scriptmaterial.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/objects/visual.h"
#include "tests/apps/pebblewick/ghorm/ghormtestsupport.h"
#include "tests/quarn/opengl/gltestdisplay.h"
#include "tests/support/materialresource.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::test::MaterialResource;

// Supplies what a script material needs around the ghorm fixture: an off-screen OpenGL surface, a
// display on it, the Cg module and a provider for the test's data folder.
class JumpTailMaterialTest : public GhormFixture
{
protected:
    void SetUp() override
    {
        quarn::opengl::x11::SurfaceRequest request;
        request.width = request.height = 32;
        // The surface is opened before the display and released last in TearDown, so the display
        // is in use only while the surface exists.
        m_surface = quarn::opengl::x11::GLXSurface::openPbuffer(request);
        m_display = new quarn::opengl::test::GLTestDisplay();
        quarn::graphics::Display::setInstance(m_display);
        m_display->open(quarn::graphics::DisplayMode(32, 32, quarn::graphics::PixelFormat::RGBA8888));
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_provider);
        // The base fixture comes up last and goes down first, so the display and the asset
        // provider are in place for as long as its objects are.
        GhormFixture::SetUp();
    }
    void TearDown() override
    {
        GhormFixture::TearDown();
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_provider.get());
        quarn::graphics::Display::setInstance(nullptr);
        m_surface.reset();
    }

    std::unique_ptr<quarn::opengl::x11::GLXSurface> m_surface;
    quarn::opengl::test::GLTestDisplay* m_display = nullptr;
    // Serves the data folder to the asset manager, which is how the bare name "ghormtail.lua" is
    // found in the test.
    const quarn::assets::DirectoryProviderRefPtr m_provider = new quarn::assets::DirectoryProvider(
        (std::filesystem::path(QUARN_TEST_DATA_DIR) / "pebblewick" / "ghormtail").string());
};

TEST_F(JumpTailMaterialTest, TheRibbonDrivesItsOwnMaterialsTimeAndLinks)
{
    materials::ScriptMaterialRefPtr source = new materials::ScriptMaterial("ghormtail.lua");
    ASSERT_TRUE(source->isScriptLoaded());
    quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
    RefPtr<MaterialResource> resource = new MaterialResource(source.get());
    // Must happen before the jump starts, because the ribbon's material is a copy of the resource
    // registered under this name.
    resources.registerResource("materials.ghormtail", resource.get());

    addPortal(1, Vector(6.0f, 1.0f, 0.0f));
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    ghorm->jumpToPortal(1);
    // The reference keeps the state alive for the checks after step(30), even if the ghorm leaves
    // it in the meantime.
    const RefPtr<ghorm::JumpState> jump = dynamic_cast<ghorm::JumpState*>(ghorm->getCurrentState());
    ASSERT_NE(jump, nullptr);
    quarn::objects::Visual* visual = jump->getTailNode()->getVisual();
    auto* material = dynamic_cast<materials::ScriptMaterial*>(visual->getMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material, source.get()) << "a copy of its own";
    // The copy is bound to the tail's own node, so a script that asks for its node gets this
    // ribbon's.
    EXPECT_EQ(material->getNode(), jump->getTailNode());
    ghorm::JumpTailController* tail = nullptr;
    // Searches by type, so the test doesn't depend on where the controller stands in the visual's
    // list.
    for (quarn::core::Controller* controller : visual->getControllers())
        if (auto* found = dynamic_cast<ghorm::JumpTailController*>(controller))
            tail = found;
    ASSERT_NE(tail, nullptr);
    ASSERT_NE(tail->getUniform(), nullptr);
    // The controller's flight time has to be the jump's own duration, not a fixed value.
    EXPECT_DOUBLE_EQ(tail->getFlightTime(), jump->getDuration());

    quarn::graphics::Shader* built = material->shader();
    ASSERT_NE(built, nullptr);
    quarn::graphics::ShaderProgramState* state = built->getShaderProgramState();
    ASSERT_NE(state, nullptr);
    // Compares the objects, not their values: the controller must write into the very uniform that
    // the vertex program reads, or the shader would not see the time move.
    EXPECT_EQ(state->getVertexUniformByName("translation"), tail->getUniform());
    step(30);
    // After 30 steps the uniform holds 29 of them, because the controller writes the elapsed time
    // before it adds the current step.
    EXPECT_NEAR(tail->getUniform()->get().x, 29.0 * STEP, 1e-4) << "the time since the jump began";

    std::unique_ptr<quarn::graphics::ShaderProgramCompilation> compilation(
        state->getVertexProgram()->createCompilation());
    // Both programs go into one compilation, so the link check covers the vertex outputs against
    // the fragment inputs as well.
    compilation->setProgram(state->getVertexProgram().get(), state->getVertexUniforms());
    compilation->setProgram(state->getFragmentProgram().get(), state->getFragmentUniforms());
    compilation->bind(nullptr);
    // Asked between bind() and unbind(), while the pair of programs is in use.
    EXPECT_TRUE(compilation->isLinked());
    compilation->unbind();
    // The resource manager is shared by the whole process, so the resource is taken out again;
    // later tests would otherwise find it under the same name.
    resources.getProviders().back()->removeResource(resource.get());
}

} // namespace
} // namespace quarn::pebblewick::test
