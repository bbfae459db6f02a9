// The rope's material as the game ships it: the material script "rope.lua"
// and its Cg programs under assets/, read from the source tree and compiled
// on an OpenGL context.
#include <filesystem>
#include <memory>
#include <vector>

#include "apps/pebblewick/materials/scriptmaterial.h"
#include "apps/pebblewick/model/rope.h"
#include "apps/pebblewick/model/ropevisual.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/assets/resource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/quarn/opengl/gltestdisplay.h"
#include "tests/support/materialresource.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::graphics::uniforms::FloatUniform;

// Built from the source directory set at compile time, so the tests don't depend on where they are
// started.
const std::filesystem::path ASSETS = std::filesystem::path(QUARN_SOURCE_DIR) / "assets";

// Adds to the crystal fixture what compiling a material needs: an OpenGL context, a display and
// providers for the scripts and shaders. SetUp goes from the context to the display to the assets,
// and TearDown takes them down in the opposite sense, with the context last.
class RopeMaterialTest : public CrystalFixture
{
protected:
    void SetUp() override
    {
        CrystalFixture::SetUp();
        quarn::opengl::x11::SurfaceRequest request;
        request.width = request.height = 32;
        // An off-screen surface is enough, as the tests compile and link but compare no pixels. It
        // must exist before the display opens, since that needs a context to work on.
        m_surface = quarn::opengl::x11::GLXSurface::openPbuffer(request);
        m_display = new quarn::opengl::test::GLTestDisplay();
        quarn::graphics::Display::setInstance(m_display);
        m_display->open(quarn::graphics::DisplayMode(32, 32, quarn::graphics::PixelFormat::RGBA8888));
        // The game's builds carry the Cg module; tests mark it present.
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
        for (const auto& provider : m_providers)
            quarn::assets::AssetManager::instanceMutable().registerProvider(provider);
    }
    void TearDown() override
    {
        // The asset manager is shared by the whole process, so a provider left here would still be
        // found by later tests.
        for (const auto& provider : m_providers)
            quarn::assets::AssetManager::instanceMutable().unregisterProvider(provider.get());
        // The base fixture is torn down while the display and context still exist, because objects
        // it lets go of may hold graphics resources.
        CrystalFixture::TearDown();
        quarn::graphics::Display::setInstance(nullptr);
        m_surface.reset();
    }

    std::unique_ptr<quarn::opengl::x11::GLXSurface> m_surface;
    quarn::opengl::test::GLTestDisplay* m_display = nullptr;

    // Kept as a member so that TearDown unregisters the very objects SetUp registered. Each
    // directory is a root of its own, which is why a script is asked for by its bare name, such as
    // "rope.lua".
    const std::vector<quarn::assets::DirectoryProviderRefPtr> m_providers{
        new quarn::assets::DirectoryProvider((ASSETS / "scripts" / "materials").string()),
        new quarn::assets::DirectoryProvider((ASSETS / "shaders").string())};
};

using quarn::test::MaterialResource;

// Gives null when the shader has no programs, when the vertex program has no uniform called
// "length", or when that uniform is not a float, since dynamic_cast passes null on. Callers assert
// the result before they read it.
FloatUniform* lengthUniform(quarn::graphics::Shader& shader)
{
    quarn::graphics::ShaderProgramState* programs = shader.getShaderProgramState();
    return programs ? dynamic_cast<FloatUniform*>(programs->getVertexUniformByName("length")) : nullptr;
}

TEST_F(RopeMaterialTest, TheRopeMaterialLoadsItsProgramsAndTheRopeSetsItsLength)
{
    materials::ScriptMaterialRefPtr material = new materials::ScriptMaterial("rope.lua");
    ASSERT_TRUE(material->isScriptLoaded());
    quarn::graphics::Shader* own = material->getOwnShader();
    ASSERT_NE(own, nullptr);
    quarn::graphics::ShaderProgramState* programs = own->getShaderProgramState();
    ASSERT_NE(programs, nullptr);
    ASSERT_NE(programs->getVertexProgram(), nullptr);
    ASSERT_NE(programs->getFragmentProgram(), nullptr);
    // Type 0 is the vertex program and type 1 the fragment program.
    EXPECT_EQ(programs->getVertexProgram()->getType(), 0);
    EXPECT_EQ(programs->getFragmentProgram()->getType(), 1);
    ASSERT_NE(lengthUniform(*own), nullptr) << "the vertex program's length is a float uniform";
    EXPECT_NE(programs->getFragmentUniformByName("ropeColor"), nullptr);

    // The rope asks for the material by its key and hands it its length.
    quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
    RefPtr<MaterialResource> resource = new MaterialResource(material.get());
    // Registered before the rope is made, because the rope looks the material up under this key.
    resources.registerResource("materials.rope", resource.get());
    RefPtr<Crystal> top = addCrystal(Vector(0.0f, 10.0f, 0.0f), 5.0f, Entity::BO_STATIC, 0.5f, "top");
    RefPtr<Crystal> hanging = addCrystal(Vector(0.0f, 7.0f, 0.0f), 5.0f, Entity::BO_DYNAMIC, 0.5f, "hanging");
    RefPtr<Rope> rope = new Rope(top.get(), hanging.get(), Vector(0.0f, -0.5f, 0.0f), Vector(0.0f, 0.5f, 0.0f));
    ASSERT_TRUE(world->addEntity(rope.get()));
    ASSERT_NE(rope->getJoint(), nullptr);
    quarn::graphics::Material* applied = rope->getVisual()->getMaterial();
    ASSERT_NE(applied, nullptr);
    quarn::graphics::Shader* built = applied->shader();
    ASSERT_NE(built, nullptr);
    FloatUniform* length = lengthUniform(*built);
    ASSERT_NE(length, nullptr) << "the built shader keeps the script's programs";
    // The anchors lie at y = 9.5 and y = 7.5, so the length is 2. The next check ties the uniform
    // to the joint's own value, not just to this layout.
    EXPECT_NEAR(length->get(), 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(length->get(), rope->getJoint()->getLength());

    // The pair links on the context with the built shader's uniforms, the
    // length among those set at every bind.
    quarn::graphics::ShaderProgramState* state = built->getShaderProgramState();
    // One compilation takes both programs. The vertex program creates it, then each program is
    // handed over with the uniforms that belong to it.
    std::unique_ptr<quarn::graphics::ShaderProgramCompilation> compilation(
        state->getVertexProgram()->createCompilation());
    compilation->setProgram(state->getVertexProgram().get(), state->getVertexUniforms());
    compilation->setProgram(state->getFragmentProgram().get(), state->getFragmentUniforms());
    // Binding comes before the check, as the link is only asked about once both programs are set
    // and in use.
    compilation->bind(nullptr);
    EXPECT_TRUE(compilation->isLinked());
    compilation->unbind();
    // The rope goes first, then the resource it drew its material from. The resource manager
    // outlives the test, so the key must not stay behind; a registered resource sits with the last
    // provider.
    world->removeEntity(rope.get());
    resources.getProviders().back()->removeResource(resource.get());
}

TEST_F(RopeMaterialTest, EachRopeDrawsWithItsOwnLength)
{
    // Every rope's material is a copy of the one resource, whose script
    // made one length uniform.
    materials::ScriptMaterialRefPtr material = new materials::ScriptMaterial("rope.lua");
    quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
    RefPtr<MaterialResource> resource = new MaterialResource(material.get());
    resources.registerResource("materials.rope", resource.get());
    RefPtr<Crystal> top = addCrystal(Vector(0.0f, 10.0f, 0.0f), 5.0f, Entity::BO_STATIC, 0.5f, "top");
    RefPtr<Crystal> near = addCrystal(Vector(0.0f, 7.0f, 0.0f), 5.0f, Entity::BO_DYNAMIC, 0.5f, "near");
    // From the upper anchor at (0, 9.5) to (5, 3.5) is the root of 25 + 36, about 7.8, against 2
    // for the near crystal.
    RefPtr<Crystal> far = addCrystal(Vector(5.0f, 3.0f, 0.0f), 5.0f, Entity::BO_DYNAMIC, 0.5f, "far");
    std::vector<RefPtr<Rope>> ropes;
    for (Crystal* end : {near.get(), far.get()}) {
        ropes.push_back(new Rope(top.get(), end, Vector(0.0f, -0.5f, 0.0f), Vector(0.0f, 0.5f, 0.0f)));
        ASSERT_TRUE(world->addEntity(ropes.back().get()));
        ASSERT_NE(ropes.back()->getJoint(), nullptr);
    }
    // The lengths must differ clearly. With equal ones, a uniform shared by both ropes would go
    // unnoticed.
    ASSERT_GT(ropes[1]->getJoint()->getLength(), ropes[0]->getJoint()->getLength() + 1.0f);
    // Checked only when both ropes exist: with a shared uniform the second rope would overwrite
    // the first one's 2 with about 7.8, which a check inside the loop above would miss.
    for (const RefPtr<Rope>& rope : ropes) {
        FloatUniform* length = lengthUniform(*rope->getVisual()->getMaterial()->shader());
        ASSERT_NE(length, nullptr);
        EXPECT_FLOAT_EQ(length->get(), rope->getJoint()->getLength());
    }
    for (const RefPtr<Rope>& rope : ropes)
        world->removeEntity(rope.get());
    // Removes the resource under the same key that the other test uses, so neither finds the
    // other's material.
    resources.getProviders().back()->removeResource(resource.get());
}

} // namespace
} // namespace quarn::pebblewick::test
