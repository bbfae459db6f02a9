/*
 * Checks how the game's materials build their shaders: which textures land on which units, which
 * uniforms go to which program and in what order, and which render states are set. The fixture
 * files stub programs and small textures with the resource manager, pushes a settings layer and
 * makes a fake level the current stage, all before a test builds its first material. Tests then
 * read the result of shader() or buildShader(), or drive the clock and alpha uniforms directly.
 * The last test also translates the Cg sources in the assets folder and compares what they declare
 * with what the materials bind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/materials/hatchmaterial.h"
#include "apps/pebblewick/materials/laserdonutmaterial.h"
#include "apps/pebblewick/materials/laseremissionmaterial.h"
#include "apps/pebblewick/materials/layeredskyboxmaterial.h"
#include "apps/pebblewick/materials/lodmaterial.h"
#include "apps/pebblewick/materials/pellixmaterial.h"
#include "apps/pebblewick/materials/skylayersalphauniform.h"
#include "apps/pebblewick/renderer/rendertargetmanager.h"
#include "apps/pebblewick/settings/rendersettings.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/io/ioexception.h"
#include "quarn/modules/cg/cgtranslator.h"
#include "quarn/modules/fx/shadows/shadowmaprenderpass.h"
#include "quarn/modules/fx/shadows/shadowmatrixuniform.h"
#include "tests/apps/pebblewick/fakelevel.h"
#include "tests/support/logcapture.h"
#include "tests/support/stubdeviceobjects.h"

namespace quarn::pebblewick::materials {
namespace {

using quarn::graphics::Shader;
using quarn::graphics::ShaderProgramState;
using quarn::graphics::Texture;
using quarn::graphics::TextureRefPtr;
using quarn::graphics::TextureUnit;
using quarn::graphics::Uniform;
using quarn::graphics::UniformRefPtr;

// Each name gets a stub in the fixture. A material whose program file is not registered there
// fails on construction, as AMissingProgramFileThrows shows, so a new material needs its two files
// added here.
const char* const PROGRAMS[] = {"hatching_vp.cg",      "hatching_fp.cg",      "lod_vp.cg",
                                "lod_fp.cg",           "layeredskybox_vp.cg", "layeredskybox_fp.cg",
                                "laserdonut_vp.cg",    "laserdonut_fp.cg",    "laseremission_vp.cg",
                                "laseremission_fp.cg", "pellix_vp.cg",        "pellix_fp.cg"};

// A one-texel texture filed under the name, as if loaded from that file.
TextureRefPtr fileTexture(const std::string& name)
{
    const unsigned char texel[4] = {255, 255, 255, 255};
    quarn::graphics::Image image(texel, 1, 1, quarn::graphics::PixelFormat::RGBA8888);
    TextureRefPtr texture = Texture::loadFromBuffer(image, name, 0);
    // Filing the texture under the name lets a material that asks for the name get this very
    // object, so the tests can compare textures by pointer.
    quarn::assets::ResourceManager::instance().registerResource(name, texture.get());
    return texture;
}

// Keeps the order of the list, so a comparison with Names checks the order of the uniforms as well
// as their presence.
std::vector<std::string> names(const ShaderProgramState::UniformList& uniforms)
{
    std::vector<std::string> result;
    for (const UniformRefPtr& uniform : uniforms)
        result.push_back(uniform->getName());
    return result;
}

// True only for a uniform that is fixed and not per object. One that is fixed but follows the
// object gives false, like one that is not fixed at all.
std::vector<bool> fixedFlags(const ShaderProgramState::UniformList& uniforms)
{
    std::vector<bool> result;
    for (const UniformRefPtr& uniform : uniforms)
        result.push_back(uniform->isFixed() && !uniform->isPerObject());
    return result;
}

// The pointer carries no length: callers read 4 floats from a vector and 16 from a matrix, and
// must not read past what the uniform holds. The null argument means that no object is given.
const float* floats(const Uniform& uniform)
{
    return static_cast<const float*>(uniform.getValue(nullptr));
}

using Names = std::vector<std::string>;
using Flags = std::vector<bool>;

// Stub programs under the program file names, the hatch pictures and
// "white.dds" as files, a settings layer of the test's own and a level as
// the current stage.
class GameMaterialTest : public ::testing::Test
{
protected:
    GameMaterialTest()
    {
        for (const char* program : PROGRAMS)
            quarn::assets::ResourceManager::instance().registerResource(program, quarn::test::stubProgram().get());
        hatchLight = fileTexture("pur1-3RGB.png");
        hatchDark = fileTexture("pur4-6RGB.png");
        white = fileTexture("white.dds");
        settings::SettingsContainer& settings = registry().pushLayer("materialtest");
        // The first entry's std::pair fixes the element type, which the bare braces after it then
        // take. The numbers all differ, so a material that swaps two settings, such as fog.near
        // and hatch.fadeNear, fails a comparison.
        for (auto [key, value] : {std::pair{"hatch.anisotropy", "4"}, {"lighting.sun.x", "10"},
                                  {"lighting.sun.y", "20"}, {"lighting.sun.z", "30"}, {"fog.near", "5"},
                                  {"fog.far", "50"}, {"hatch.fadeNear", "7"}, {"hatch.fadeFar", "70"},
                                  {"fog.sfumato.r", "0.25"}, {"fog.sfumato.g", "0.5"}, {"fog.sfumato.b", "0.75"}})
            settings.setValue(key, value);
    }
    ~GameMaterialTest() override
    {
        // The settings registry and the layer alphas are shared by all tests in the process, so
        // both are put back here. Otherwise a value set by one test would show in the next.
        registry().popLayer("materialtest");
        SkyLayersAlphaUniform::resetLayerAlphas();
    }

    static settings::SettingsRegistry& registry() { return kernel::Settings::registryMutable(); }

    TextureRefPtr hatchLight;
    TextureRefPtr hatchDark;
    TextureRefPtr white;
    // The control points at the level, so it must be declared after it: members are built in this
    // order and destroyed in reverse, and the control never outlives its level.
    test::FakeLevel level;
    test::FakeStageControl control{&level};
};

TEST_F(GameMaterialTest, HatchBuildPutsPartsShadowAndHatchOnTheirUnitsAndTheSettingsInOrder)
{
    // The material is built from one part with a texture of its own, and the finished shader is
    // compared unit by unit and uniform by uniform with the values the fixture set.
    HatchMaterialRefPtr hatch(new HatchMaterial());
    EXPECT_EQ(hatch->getName(), "HatchMaterial");
    TextureRefPtr base = fileTexture("base.png");
    quarn::graphics::ShaderRefPtr part(new Shader());
    part->getOrCreateTextureState()->setTexture(0, base);
    hatch->addMaterial(quarn::graphics::MaterialRefPtr(part.get()));

    Shader* shader = hatch->shader();
    const quarn::graphics::TextureState* textures = shader->getTextureState();
    ASSERT_NE(textures, nullptr);
    EXPECT_EQ(textures->textureUnit(0).getTexture(), base) << "unit 0 comes from the parts";
    EXPECT_EQ(textures->textureUnit(1).getTexture(), white) << "no shadow target: nothing is in shadow";
    EXPECT_EQ(textures->textureUnit(2).getTexture(), hatchLight);
    EXPECT_EQ(textures->textureUnit(3).getTexture(), hatchDark);
    EXPECT_FLOAT_EQ(textures->textureUnit(2).getAnisotropy(), 4.0f);

    const ShaderProgramState* programs = shader->getShaderProgramState();
    EXPECT_EQ(names(programs->getVertexUniforms()),
              (Names{"modelViewProjectionMatrix", "modelViewMatrix", "cameraSettings"}));
    EXPECT_EQ(names(programs->getFragmentUniforms()), (Names{"sfumatoColor", "lightPosition"}));
    EXPECT_EQ(fixedFlags(programs->getFragmentUniforms()), (Flags{true, false}))
        << "the fog colour goes once at link, the sun per object";
    EXPECT_TRUE(programs->getVertexUniforms()[2]->isFixed());
    const float* camera = floats(*programs->getVertexUniforms()[2]);
    // One vector carries two ranges: fog.near and fog.far first, then hatch.fadeNear and
    // hatch.fadeFar, which gives 5, 50, 7, 70. A change of this order must be made in the vertex
    // program too.
    EXPECT_EQ((std::vector<float>(camera, camera + 4)), (std::vector<float>{5, 50, 7, 70}));
    const float* sfumato = floats(*programs->getFragmentUniforms()[0]);
    // The first three values are the fog.sfumato settings; the fourth, 1, comes from no setting.
    EXPECT_EQ((std::vector<float>(sfumato, sfumato + 4)), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    const float* sun = floats(*programs->getFragmentUniforms()[1]);
    EXPECT_EQ((std::vector<float>(sun, sun + 4)), (std::vector<float>{10, 20, 30, 1}))
        << "an object at the origin sees the sun where it is";

    // Compared by identity: the shader must hold the very resource that is filed under the file
    // name.
    EXPECT_EQ(static_cast<quarn::assets::Resource*>(programs->getVertexProgram().get()),
              quarn::assets::ResourceManager::instance().getResource("hatching_vp.cg"));
    // The built shader has three vertex uniforms and the material's own still has two. If the
    // build wrote into the material's shader, cameraSettings would show up here, and unit 1 below
    // would hold the white texture.
    const ShaderProgramState* own = hatch->getProgramShader()->getShaderProgramState();
    EXPECT_EQ(names(own->getVertexUniforms()), (Names{"modelViewProjectionMatrix", "modelViewMatrix"}))
        << "the build worked on a copy";
    EXPECT_EQ(hatch->getProgramShader()->getMaterialState()->getVertexColor(), quarn::graphics::Color::BLACK);
    EXPECT_EQ(hatch->getProgramShader()->getTextureState()->textureUnit(1).getTexture(), nullptr);

    HatchMaterialRefPtr clone(hatch->clone());
    // A clone shares the program shader with its original instead of loading the programs again,
    // so a change to that shader would reach both.
    EXPECT_EQ(clone->getProgramShader(), hatch->getProgramShader());
    EXPECT_EQ(clone->getFragmentProgramFile(), "hatching_fp.cg");
}

// A render target that only holds its textures.
class HeldTarget : public quarn::graphics::TextureRenderTarget
{
public:
    // The target has nothing to draw on, so these do nothing. What the test needs, addTexture()
    // and getColorTexture(), comes from the base class.
    bool isSupported() const override { return true; }
    void bind() override {}
    void unbind() override {}
    void clear(std::uint32_t, const quarn::graphics::Color&, float) override {}
};

TEST_F(GameMaterialTest, HatchSamplesTheSharedShadowTextureWhenThereIsOne)
{
    // The target manager hangs on the settings singleton and not on the fixture, so what is
    // registered here lasts beyond this test unless it is taken out again.
    renderer::RenderTargetManager& targets = kernel::Settings::instance().getRenderSettings().getRenderTargets();
    quarn::graphics::TextureRenderTargetRefPtr target(new HeldTarget());
    TextureRefPtr shadow = fileTexture("shadowtarget.png");
    target->addTexture(shadow.get());
    ASSERT_EQ(target->getColorTexture(), shadow.get());
    targets.registerRenderTarget(renderer::RenderTargetManager::RT_SHADOW_TEXTURE, target.get());
    // With and without a part's texture; plain anisotropy, so the units
    // differ in their textures only.
    registry().pushLayer("plain").setValue("hatch.anisotropy", "1");
    TextureRefPtr base = fileTexture("base.png");
    // Without a part unit 0 must stay empty, and the shadow and hatch textures must still sit on
    // units 1 to 3. A build that filled the next free unit would pass with the part and move them
    // all down by one without it.
    for (bool withPart : {false, true}) {
        HatchMaterialRefPtr hatch(new HatchMaterial());
        if (withPart) {
            quarn::graphics::ShaderRefPtr part(new Shader());
            part->getOrCreateTextureState()->setTexture(0, base);
            hatch->addMaterial(quarn::graphics::MaterialRefPtr(part.get()));
        }
        const quarn::graphics::TextureState* textures = hatch->shader()->getTextureState();
        EXPECT_EQ(textures->textureUnit(0).getTexture(), withPart ? base : nullptr);
        EXPECT_EQ(textures->textureUnit(1).getTexture(), shadow) << withPart;
        EXPECT_EQ(textures->textureUnit(2).getTexture(), hatchLight) << withPart;
        EXPECT_EQ(textures->textureUnit(3).getTexture(), hatchDark) << withPart;
    }
    registry().popLayer("plain");
    // Without this a later test would find the shadow texture on unit 1, where the hatch build
    // test expects the white one.
    targets.registerRenderTarget(renderer::RenderTargetManager::RT_SHADOW_TEXTURE, nullptr);
}

TEST_F(GameMaterialTest, AMissingProgramFileThrows)
{
    // The constructor itself throws, before any shader is asked for. Only the vertex program is
    // missing; the fragment program is registered by the fixture.
    EXPECT_THROW(HatchMaterial("nothere_vp.cg", "hatching_fp.cg"), quarn::io::FileNotFoundException);
}

TEST_F(GameMaterialTest, LodMaterialStartsWithItsProgramsAndLoadsTheAtlasWhenNamed)
{
    LODMaterialRefPtr lod(new LODMaterial());
    EXPECT_EQ(lod->getName(), "LODMaterial");
    // First built with no atlas named: programs, uniforms and the wrap mode of unit 0 must be
    // there already, and only the texture is absent.
    Shader* shader = lod->shader();
    const ShaderProgramState* programs = shader->getShaderProgramState();
    ASSERT_NE(programs, nullptr);
    EXPECT_EQ(names(programs->getVertexUniforms()),
              (Names{"modelViewProjectionMatrix", "modelViewMatrix", "cameraSettings"}));
    EXPECT_EQ(names(programs->getFragmentUniforms()), (Names{"sfumatoColor", "lightPosition", "blendColor"}));
    EXPECT_EQ(shader->getTextureState()->textureUnit(0).getTexture(), nullptr) << "no atlas named";
    EXPECT_EQ(shader->getTextureState()->textureUnit(0).getWrap(), TextureUnit::WRAP_CLAMP_TO_EDGE);
    const float* blend = floats(*programs->getFragmentUniforms()[2]);
    // The blend colour starts as opaque white.
    EXPECT_EQ((std::vector<float>(blend, blend + 4)), (std::vector<float>{1, 1, 1, 1}));

    TextureRefPtr atlas = fileTexture("rock_baked.dds");
    lod->setAtlasFilename("rock_baked.dds");
    // Naming the atlas only marks the material as dirty. The next call of shader() picks the
    // texture up, so the shader is asked for again below instead of using the pointer from before.
    EXPECT_TRUE(lod->isDirty());
    EXPECT_EQ(lod->shader()->getTextureState()->textureUnit(0).getTexture(), atlas);
    EXPECT_EQ(LODMaterialRefPtr(lod->clone())->getAtlasFilename(), "rock_baked.dds");
}

TEST_F(GameMaterialTest, SkyBoxLayersTurnAtTheirSpeedsAndARebuildReplacesThem)
{
    // Layer 2 gets no speed on purpose, and further down it must stand still. Layers 1 and 3 turn
    // in opposite directions, so a lost sign would show.
    settings::SettingsContainer& speeds = registry().pushLayer("sky");
    speeds.setValue("sky.rotationSpeed.layer1", "90");
    speeds.setValue("sky.rotationSpeed.layer3", "-45");
    TextureRefPtr layer2(fileTexture("sky_layer2.png"));
    quarn::assets::ResourceManager::instance().registerResource("textures.skylayers.layer2", layer2.get());

    LayeredSkyboxMaterialRefPtr sky(new LayeredSkyboxMaterial());
    // The layer with the speeds is popped right after the build, so the turning checked below
    // works only if the speeds were read while building.
    Shader* shader = sky->shader();
    registry().popLayer("sky");
    // Without culling the box also shows its faces from the inside. It writes no depth, so it
    // hides nothing drawn later, and less-or-equal lets it pass at the far plane itself.
    EXPECT_EQ(shader->getCullState()->getMode(), quarn::graphics::CullState::CULL_NONE);
    EXPECT_FALSE(shader->getDepthBufferState()->isWritable());
    EXPECT_EQ(shader->getDepthBufferState()->getFunction(), quarn::graphics::DepthBufferState::COMPARE_LESS_EQUAL);
    const ShaderProgramState* programs = shader->getShaderProgramState();
    EXPECT_EQ(names(programs->getVertexUniforms()),
              (Names{"modelViewProjectionMatrix", "layerMatrix1", "layerMatrix2", "layerMatrix3"}));
    EXPECT_EQ(names(programs->getFragmentUniforms()), (Names{"skyLayersAlpha"}));
    const quarn::graphics::TextureState* textures = shader->getTextureState();
    EXPECT_EQ(textures->textureUnit(0).getTexture(), nullptr) << "a missing resource leaves the unit empty";
    EXPECT_EQ(textures->textureUnit(2).getTexture(), layer2);
    for (std::uint32_t unit = 0; unit < 4; ++unit)
        EXPECT_EQ(textures->textureUnit(unit).getWrap(), TextureUnit::WRAP_CLAMP_TO_EDGE) << unit;

    // The build has joined the three layer matrices to the current level's manager. The other
    // uniforms of the shader are not in it, which is why the count is 3 and not 5.
    ASSERT_EQ(level.uniforms.getUniforms().size(), 3u);
    for (Uniform* uniform : level.uniforms.getUniforms())
        uniform->update(1.0, 1.0);
    // Index 0 is modelViewProjectionMatrix, so layer n sits at index n. After one second layer 1
    // has turned by 90 degrees: element 0 is the cosine, 0, element 2 the sine, 1, and element 8
    // its negative.
    const float* first = floats(*programs->getVertexUniforms()[1]);
    EXPECT_NEAR(first[0], 0.0f, 1e-6f) << "90 degrees a second, one second on";
    EXPECT_NEAR(first[2], 1.0f, 1e-6f);
    EXPECT_NEAR(first[8], -1.0f, 1e-6f);
    const float* second = floats(*programs->getVertexUniforms()[2]);
    EXPECT_EQ((std::vector<float>(second, second + 16)),
              (std::vector<float>(quarn::math::Matrix::IDENTITY.elements, quarn::math::Matrix::IDENTITY.elements + 16)))
        << "a missing speed stands still";
    // Layer 3 turns at -45 degrees a second, so after one second its sine is -0.7071, the negative
    // root of one half.
    EXPECT_NEAR(floats(*programs->getVertexUniforms()[3])[2], -std::sqrt(0.5f), 1e-6f);

    // These pointers are only compared as addresses after the rebuild and never followed, so it
    // does not matter whether the old uniforms still exist. The count alone would not tell three
    // new uniforms from three kept ones.
    std::vector<Uniform*> before = level.uniforms.getUniforms();
    quarn::graphics::ShaderRefPtr rebuilt(new Shader());
    sky->buildShader(*rebuilt);
    EXPECT_EQ(level.uniforms.getUniforms().size(), 3u) << "a rebuild replaces the layers";
    for (Uniform* uniform : before)
        EXPECT_EQ(std::count(level.uniforms.getUniforms().begin(), level.uniforms.getUniforms().end(), uniform), 0);
}

TEST_F(GameMaterialTest, LayerUniformsKeepTheirManagerAndOutliveIt)
{
    auto* other = new test::FakeLevel();
    RotationUniformRefPtr rotation(new RotationUniform("layerMatrix1", 1.0f));
    {
        // The manager lives in this block and the uniform outside it, so at the closing brace the
        // manager goes first, with the uniform still joined to it.
        renderer::UniformManager manager;
        rotation->joinManager(&manager);
        // Another stage is current by the time the uniform goes.
        test::FakeStageControl otherControl(other);
        // Joining a second manager must leave the first: manager drops to none and level.uniforms
        // rises to one. The leaving goes by the manager that was joined, not by the stage that is
        // current, which here is the other level.
        rotation->joinManager(&level.uniforms);
        EXPECT_TRUE(manager.getUniforms().empty()) << "it left the manager it joined";
        EXPECT_EQ(level.uniforms.getUniforms().size(), 1u);
        // Back to the manager that is about to go. The last check then also shows that this move
        // took the uniform out of level.uniforms.
        rotation->joinManager(&manager);
    }
    rotation = nullptr; // its manager went first: nothing is touched
    EXPECT_TRUE(level.uniforms.getUniforms().empty());
    // The level is deleted only now, after the control that pointed at it has gone with the block.
    delete other;
}

TEST_F(GameMaterialTest, SkyLayerAlphasAreSharedAndLayersOutsideTheVectorAreRefused)
{
    UniformRefPtr a(new SkyLayersAlphaUniform());
    UniformRefPtr b(new SkyLayersAlphaUniform());
    EXPECT_FALSE(a->isFixed());
    // Set through the class and read through b, which shows that the values belong to all
    // instances together.
    SkyLayersAlphaUniform::setLayerAlpha(2, 0.25f);
    EXPECT_FLOAT_EQ(floats(*b)[2], 0.25f) << "every sky sees the change";
    quarn::test::LogCapture log;
    // The vector has layers 0 to 3, so -1 and 4 lie just outside its two ends and 1000 far beyond.
    // After each refused call the values must still be 1, 1, 0.25, 1: the quarter from above and
    // the untouched defaults.
    for (int layer : {-1, 4, 1000}) {
        SkyLayersAlphaUniform::setLayerAlpha(layer, 0.0f);
        const float* alphas = floats(*a);
        EXPECT_EQ((std::vector<float>(alphas, alphas + 4)), (std::vector<float>{1, 1, 0.25f, 1})) << layer;
    }
    // One message for each of the three refused calls, and none for the valid one, which came
    // before the capture began.
    EXPECT_EQ(log.count("does not exist (0 to 3)"), 3u);
}

TEST_F(GameMaterialTest, DonutEnvelopeAndPhase)
{
    struct Case
    {
        // The index n and the running time give the expected vector. In these cases x is 4 times
        // the seconds, y is x + 2n modulo 8, and z is the strength. For n = 1 after 0.5 seconds: x
        // = 2, y = 4, and z is the smooth step of 2 / 4, which is 0.5.
        int index;
        double seconds;
        float x, y, z;
    };
    const Case cases[] = {
        {1, 0.5, 2.0f, 4.0f, 0.5f}, // rising: smooth step of x / 4
        {3, 0.5, 2.0f, 0.0f, 0.0f}, // not shown before x = 2n
        {2, 1.0, 4.0f, 0.0f, 1.0f}, // starts at full strength
        {0, 2.0, 8.0f, 0.0f, 0.0f}, // faded out
        {0, 3.0, 12.0f, 4.0f, 0.0f}, // stays out, the phase cycles on
        {0, 1.5, 6.0f, 6.0f, 0.5f}, // falling: smooth step of (8 - x) / 4
    };
    for (const Case& c : cases) {
        LaserDonutTimeUniform uniform(c.index);
        // The clock is driven in small steps, as frames would do it: 0.5 seconds are four updates,
        // each adding 0.5 to x. An eighth is exact in binary, and the 1e-9 keeps the last step in.
        for (double t = 0.125; t <= c.seconds + 1e-9; t += 0.125)
            uniform.update(t, 0.125);
        const quarn::math::Vector& value = uniform.get();
        EXPECT_NEAR(value.x, c.x, 1e-5f) << c.index << " after " << c.seconds;
        EXPECT_NEAR(value.y, c.y, 1e-5f) << c.index << " after " << c.seconds;
        EXPECT_NEAR(value.z, c.z, 1e-5f) << c.index << " after " << c.seconds;
        EXPECT_EQ(value.w, static_cast<float>(c.index));
        // A restart takes the time back to 0 but must keep the index, which tells one donut from
        // another.
        uniform.restart();
        EXPECT_EQ(uniform.get().x, 0.0f);
        EXPECT_EQ(uniform.get().w, static_cast<float>(c.index));
    }
}

TEST_F(GameMaterialTest, LaserMaterialsBlendPremultipliedAndCloneTheirClocks)
{
    TextureRefPtr glow = fileTexture("glow.png");
    // Must be registered before the emission material builds its shader, or unit 0 would stay
    // empty as it does for the donut.
    quarn::assets::ResourceManager::instance().registerResource("textures.laseremission", glow.get());
    PellixMaterialRefPtr pellix(new PellixMaterial());
    quarn::core::RefPtr<LaserDonutMaterial> donut(new LaserDonutMaterial(2));
    // The emission gets the pellix material's own intensity uniform, so one change of it reaches
    // both. Further down this is checked by pointer.
    quarn::core::RefPtr<LaserEmissionMaterial> emission(new LaserEmissionMaterial(pellix->getLaserIntensity()));

    struct Case
    {
        const char* what;
        Shader* shader;
        Names vertex;
        Names fragment;
        TextureRefPtr texture;
        int wrap;
    };
    const Case cases[] = {
        {"donut", donut->shader(), {"modelViewProjectionMatrix", "time"}, {}, nullptr, TextureUnit::WRAP_REPEAT},
        {"emission", emission->shader(), {"modelViewProjectionMatrix", "time"}, {"laserIntensity"}, glow, 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(c.shader->getShaderProgramState()->getVertexUniforms()), c.vertex) << c.what;
        EXPECT_EQ(names(c.shader->getShaderProgramState()->getFragmentUniforms()), c.fragment) << c.what;
        EXPECT_EQ(c.shader->getTextureState()->textureUnit(0).getTexture(), c.texture) << c.what;
        EXPECT_EQ(c.shader->getTextureState()->textureUnit(0).getWrap(), c.wrap) << c.what;
        const quarn::graphics::AlphaBlendState* blend = c.shader->getAlphaBlendState();
        EXPECT_TRUE(blend->isEnabled()) << c.what;
        // With these factors the result is source + (1 - alpha) * destination, so the colour must
        // come already multiplied by alpha. A source of 0.2 with alpha 0.25 over 0.8 gives 0.2 +
        // 0.6 = 0.8.
        EXPECT_EQ(blend->getSourceFactor(), quarn::graphics::AlphaBlendState::BLEND_ONE) << c.what;
        EXPECT_EQ(blend->getDestinationFactor(), quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA) << c.what;
        // The glow is still tested against the depth buffer, so nearer things cover it, but it
        // writes none and so does not hide what is drawn behind it later.
        EXPECT_FALSE(c.shader->getDepthBufferState()->isWritable()) << c.what;
        EXPECT_EQ(c.shader->getDepthBufferState()->getFunction(),
                  quarn::graphics::DepthBufferState::COMPARE_LESS_EQUAL)
            << c.what;
    }
    EXPECT_EQ(emission->shader()->getShaderProgramState()->getFragmentUniforms()[0].get(),
              pellix->getLaserIntensity());

    // Each clone gets a clock of its own, so one laser can restart without moving another. The
    // donut's index is copied, and the intensity stays shared on purpose.
    quarn::core::RefPtr<LaserDonutMaterial> donutClone(donut->clone());
    EXPECT_EQ(donutClone->getDonutIndex(), 2);
    EXPECT_NE(donutClone->getTimeUniform(), donut->getTimeUniform());
    quarn::core::RefPtr<LaserEmissionMaterial> emissionClone(emission->clone());
    EXPECT_NE(emissionClone->getTimeUniform(), emission->getTimeUniform());
    EXPECT_EQ(emissionClone->getIntensityUniform(), emission->getIntensityUniform());
}

TEST_F(GameMaterialTest, PellixSharesItsUniformsAndFallsBackToWhiteWithoutAnEnabledShadowPass)
{
    PellixMaterialRefPtr pellix(new PellixMaterial());
    EXPECT_EQ(pellix->getName(), "PellixMaterial");
    // A clone holds the same uniform objects as its original, so a camera position or light set
    // once serves every copy.
    PellixMaterialRefPtr clone(pellix->clone());
    EXPECT_EQ(clone->getCameraPosition(), pellix->getCameraPosition());
    EXPECT_EQ(clone->getGroundLight(), pellix->getGroundLight());
    EXPECT_EQ(clone->getLaserIntensity(), pellix->getLaserIntensity());
    EXPECT_EQ(pellix->getCameraPosition()->getCount(), 3u);
    const float* ground = floats(*pellix->getGroundLight());
    EXPECT_EQ((std::vector<float>(ground, ground + 4)), (std::vector<float>{0.96f, 0.86f, 0.54f, 1.0f}));
    quarn::graphics::Color first(0.5f, 0.5f, 0.5f), second(0.5f, 0.5f, 0.5f);
    pellix->getColors(1, 2, 3, first, second);
    EXPECT_EQ(first, quarn::graphics::Color(0.5f, 0.5f, 0.5f)) << "the query writes nothing";

    quarn::core::RefPtr<quarn::fx::ShadowMapRenderPass> pass(new quarn::fx::ShadowMapRenderPass());
    quarn::objects::LightRefPtr sun(new quarn::objects::Light());
    pass->setLight(sun.get());
    // Registered with the level, which is the current stage and goes with the fixture, so nothing
    // has to be undone at the end.
    level.passes.registerRenderPass(renderer::RenderPassManager::RP_SHADOW_MAP, pass.get());
    for (bool enabled : {false, true}) {
        pass->setEnabled(enabled);
        quarn::graphics::ShaderRefPtr shader(new Shader());
        // A new material and a new shader in each round, so nothing built with the pass disabled
        // can be carried over to the round with it enabled.
        PellixMaterialRefPtr(new PellixMaterial())->buildShader(*shader);
        const ShaderProgramState* programs = shader->getShaderProgramState();
        EXPECT_EQ(names(programs->getVertexUniforms()),
                  (Names{"modelViewMatrix", "modelViewProjectionMatrix", "textureMatrix", "shadowMatrix"}));
        EXPECT_EQ(names(programs->getFragmentUniforms()), (Names{"cameraPosition", "groundLight", "laserIntensity"}));
        EXPECT_EQ(fixedFlags(programs->getFragmentUniforms()), (Flags{false, false, false}));
        // The position in the list was checked by name above. The cast gets at the light, which
        // the plain uniform type does not offer.
        auto* shadowMatrix = dynamic_cast<quarn::fx::ShadowMatrixUniform*>(programs->getVertexUniforms()[3].get());
        ASSERT_NE(shadowMatrix, nullptr);
        // Covers both rounds in one line: the light must be the sun when the pass is enabled and
        // must not be the sun when it is disabled.
        EXPECT_EQ(shadowMatrix->getLight() == sun.get(), enabled) << "a disabled pass gives a default light";
        const TextureUnit& unit = shader->getTextureState()->textureUnit(1);
        if (!enabled) {
            EXPECT_EQ(unit.getTexture(), white);
        }
        EXPECT_EQ(unit.getWrap(), TextureUnit::WRAP_CLAMP_TO_EDGE) << "prepared for the depth compare";
        EXPECT_EQ(shader->getAlphaBlendState()->getSourceFactor(), quarn::graphics::AlphaBlendState::BLEND_ONE);
    }
}

// The parameters and sampler units a program of assets/shaders declares.
struct Declared
{
    // Kept as sets, because a program may declare its parameters in another order than the
    // material adds its uniforms.
    std::set<std::string> parameters;
    std::set<int> units;
};

Declared declared(const std::string& file, quarn::cg::CgStage stage)
{
    // Read from the source tree and not through the resource manager, which holds only stubs under
    // these names.
    std::ifstream in(std::string(QUARN_SOURCE_DIR) + "/assets/shaders/" + file);
    std::stringstream source;
    source << in.rdbuf();
    // A file that cannot be opened leaves the text empty, so a wrong path is reported here with
    // its name.
    EXPECT_FALSE(source.str().empty()) << file;
    quarn::cg::CgTranslator translator;
    Declared result;
    for (const quarn::cg::UniformInfo& uniform : translator.translate(source.str(), "main", stage).uniforms) {
        // A unit of 0 or more marks a sampler, which is recorded by its unit alone. Everything
        // else has a negative unit and is recorded by name.
        if (uniform.textureUnit >= 0)
            result.units.insert(uniform.textureUnit);
        else
            result.parameters.insert(uniform.name);
    }
    return result;
}

std::set<std::string> nameSet(const ShaderProgramState::UniformList& uniforms)
{
    const std::vector<std::string> list = names(uniforms);
    return std::set<std::string>(list.begin(), list.end());
}

TEST_F(GameMaterialTest, EachProgramDeclaresExactlyWhatItsMaterialBinds)
{
    // Held outside the table, because the emission material needs its intensity uniform and the
    // last case uses the material itself.
    PellixMaterialRefPtr pellix(new PellixMaterial());
    struct Case
    {
        const char* program;
        quarn::graphics::MaterialRefPtr material;
        std::set<int> vertexUnits;
        std::set<int> fragmentUnits;
    };
    // The table keeps a reference to each material, so the shaders stay alive through the loop.
    const Case cases[] = {
        {"hatching", new HatchMaterial(), {}, {0, 1, 2, 3}},
        {"lod", new LODMaterial(), {}, {0}},
        {"layeredskybox", new LayeredSkyboxMaterial(), {}, {0, 1, 2, 3}},
        {"laserdonut", new LaserDonutMaterial(0), {}, {0}},
        {"laseremission", new LaserEmissionMaterial(pellix->getLaserIntensity()), {}, {0}},
        {"pellix", pellix.get(), {}, {0, 1}},
    };
    for (const Case& c : cases) {
        const ShaderProgramState* programs = c.material->shader()->getShaderProgramState();
        const std::string name = c.program;
        const Declared vertex = declared(name + "_vp.cg", quarn::cg::STAGE_VERTEX);
        const Declared fragment = declared(name + "_fp.cg", quarn::cg::STAGE_FRAGMENT);
        // Equality fails both ways: when a program declares a parameter that no uniform fills, and
        // when a material binds a uniform that the program does not know. The case name gives the
        // files, so "lod" reads lod_vp.cg and lod_fp.cg.
        EXPECT_EQ(vertex.parameters, nameSet(programs->getVertexUniforms())) << name;
        EXPECT_EQ(fragment.parameters, nameSet(programs->getFragmentUniforms())) << name;
        EXPECT_EQ(vertex.units, c.vertexUnits) << name;
        // For hatching, units 0 to 3 are the ones the first test finds filled, with the part's
        // texture, the shadow and the two hatch pictures. A sampler moved in the program must move
        // in the material and in this table.
        EXPECT_EQ(fragment.units, c.fragmentUnits) << name << ": samplers on the units the material fills";
    }
}

} // namespace
} // namespace quarn::pebblewick::materials
