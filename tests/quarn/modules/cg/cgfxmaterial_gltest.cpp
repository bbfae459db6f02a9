/*
 * Turns effect text into engine shaders through CgFXMaterial and inspects the programs, uniforms,
 * texture units and render states that come out. loadFromString() parses the text and throws on a
 * refusal, while shader() builds the engine objects and is where a missing texture file shows. One
 * test goes on to compile the programs and draw with them; another follows the number of context
 * users through cloning and reloading.
 */
#include "quarn/modules/cg/cgfxmaterial.h"

#include <gtest/gtest.h>

#include <memory>

#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/sampleruniform.h"
#include "quarn/graphics/semanticuniforms.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/io/ioexception.h"
#include "quarn/math/matrix.h"
#include "quarn/modules/cg/cgcontext.h"
#include "quarn/modules/cg/cgshaderprogram.h"
#include "quarn/render/renderjob.h"
#include "tests/quarn/graphics/texturetestfiles.h"
#include "tests/quarn/opengl/gltestdisplay.h"
#include "tests/support/quaddrawing.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::cg {
namespace {

using quarn::graphics::CullState;
using quarn::graphics::DepthBufferState;
using quarn::graphics::SemanticUniforms;
using quarn::graphics::Shader;
using quarn::graphics::ShaderProgramCompilation;
using quarn::graphics::ShaderProgramState;
using quarn::graphics::TextureUnit;
using quarn::graphics::UniformRefPtr;
using quarn::graphics::uniforms::MatrixUniform;
using quarn::graphics::uniforms::SamplerUniform;

// Shrinks the quad to its middle half: the corners stay black.
const char* DRAWN = "#include \"api.cg\"\n"
                    "float4x4 worldViewProjection : WORLDVIEWPROJECTION;\n"
                    "float4x4 world : world;\n"
                    "struct Out { float4 position : POSITION; float4 color : COLOR0; };\n"
                    "Out shade(float4 p : POSITION, float4 c : COLOR0)\n"
                    "{ Out o; o.position = mul(worldViewProjection, p); o.color = c; return o; }\n"
                    "float4 paint(float4 c : COLOR0) : COLOR { return c * float4(0, 1, 1, 1); }\n"
                    "technique T { pass P {\n"
                    "  VertexProgram = compile arbvp1 shade();\n"
                    "  FragmentProgram = compile arbfp1 paint();\n"
                    "  CullFace = Back;\n  DepthFunc = LEqual;\n} }\n";

class CgFXMaterialTest : public quarn::opengl::test::GLDisplayTest
{
protected:
    void SetUp() override
    {
        GLDisplayTest::SetUp();
        // The registry is shared by the whole process, so TearDown() has to take this entry out
        // again before later tests run.
        SemanticUniforms::add("VIEWINVERSE", [] { return UniformRefPtr(new MatrixUniform()); });
    }
    void TearDown() override
    {
        SemanticUniforms::remove("VIEWINVERSE");
        GLDisplayTest::TearDown();
    }

    // Refused text makes this throw out of the helper, so a returned material has its effect;
    // texture files are not looked for until shader() is called.
    static quarn::core::RefPtr<CgFXMaterial> material(const std::string& text)
    {
        quarn::core::RefPtr<CgFXMaterial> result(new CgFXMaterial());
        result->loadFromString(text);
        return result;
    }
};

TEST_F(CgFXMaterialTest, TheBuiltShaderDraws)
{
    quarn::core::RefPtr<CgFXMaterial> effect = material(DRAWN);
    Shader* shader = effect->shader();
    ASSERT_TRUE(shader);
    ShaderProgramState* programs = shader->getShaderProgramState();
    ASSERT_TRUE(programs);
    // DRAWN gives both matrices a semantic, but just the one in capitals yields a uniform, so
    // semantic names are matched with regard to case.
    ASSERT_EQ(programs->getVertexUniforms().size(), 1u) << "the lower-case semantic is not one";
    EXPECT_EQ(programs->getVertexUniforms()[0]->getName(), "worldViewProjection");
    EXPECT_EQ(shader->getCullState()->getMode(), CullState::CULL_CCW);
    EXPECT_EQ(shader->getDepthBufferState()->getFunction(), DepthBufferState::COMPARE_LESS_EQUAL);
    ASSERT_TRUE(programs->getVertexProgram() && programs->getFragmentProgram());
    EXPECT_EQ(programs->getVertexProgram()->getEntryPoint(), "shade");

    std::unique_ptr<ShaderProgramCompilation> compilation(programs->getVertexProgram()->createCompilation());
    compilation->setProgram(programs->getVertexProgram().get(), programs->getVertexUniforms());
    compilation->setProgram(programs->getFragmentProgram().get(), programs->getFragmentUniforms());
    // The display's own model-view-projection uniform reads the drawn job.
    const quarn::math::Matrix half = quarn::math::Matrix::scaleMatrix(0.5f, 0.5f, 1.0f);
    quarn::render::RenderJob job;
    // The job keeps just the address, so the matrix has to live until the draw is over. Scaling by
    // 0.5 moves the quad's edges from -1 and 1 to -0.5 and 0.5, a quarter of the view in from each
    // side.
    job.modelViewProjectionMatrix = &half;
    compilation->bind(&job);
    quarn::test::drawQuad();
    compilation->unbind();
    EXPECT_EQ(quarn::test::pixelAt(2, 2), (quarn::test::Pixel{0, 0, 0, quarn::test::pixelAt(2, 2)[3]}));
    const quarn::test::Pixel middle = quarn::test::pixelAt(SIZE / 2, SIZE / 2);
    // paint() multiplies the vertex colour by (0, 1, 1, 1): red has to vanish and green to stay
    // full. Blue passes through with factor 1, so the 0 there is the quad's own colour.
    EXPECT_NEAR(middle[0], 0, 2);
    EXPECT_NEAR(middle[1], 255, 2);
    EXPECT_NEAR(middle[2], 0, 2);
}

TEST_F(CgFXMaterialTest, SamplersBecomeUnitsWithTexturesAndSamplerUniforms)
{
    const std::filesystem::path directory = quarn::test::freshScratchDirectory("cgfxmaterial");
    // The size of 4 by 4 comes back as the texture's width below, which shows that the file named
    // in the annotation was read.
    const std::string image = quarn::graphics::test::writeColorTGA(directory / "rock.tga", 4, 4, 10, 20, 30);
    const std::string text =
        "texture rockTexture <string ResourceName = \"" + image + "\";>;\n"
        "texture plainTexture;\n"
        "sampler2D rock : TEXUNIT3 = sampler_state { Texture = <rockTexture>; WrapS = ClampToEdge; WrapT = ClampToEdge; };\n"
        "sampler2D plain = sampler_state { Texture = <plainTexture>; WrapS = ClampToEdge; WrapT = Repeat; };\n"
        "float4 first(float2 uv : TEXCOORD0) : COLOR { return tex2D(rock, uv) * tex2D(plain, uv); }\n"
        "float4 second(float2 uv : TEXCOORD0) : COLOR { return tex2D(plain, uv); }\n"
        "technique A { pass { FragmentProgram = compile arbfp1 first(); DepthFunc = Always; CullFace = Front; } }\n"
        "technique B { pass { FragmentProgram = compile arbfp1 second(); CullFace = FrontAndBack; } }\n";
    quarn::core::RefPtr<CgFXMaterial> effect = material(text);
    Shader* shader = effect->shader();
    const quarn::graphics::TextureState* textures = shader->getTextureState();
    ASSERT_TRUE(textures);

    // TEXUNIT3 in the sampler's semantic fixes the unit. WrapS and WrapT agree on ClampToEdge, so
    // that becomes the unit's single wrap mode.
    const TextureUnit& rock = textures->textureUnit(3);
    ASSERT_TRUE(rock.getTexture());
    EXPECT_EQ(rock.getTexture()->getWidth(), 4u);
    EXPECT_EQ(rock.getWrap(), TextureUnit::WRAP_CLAMP_TO_EDGE);
    // Without a semantic the sampler takes the first unit without texture;
    // unequal wraps leave the default.
    EXPECT_EQ(textures->textureUnit(0).getWrap(), TextureUnit::WRAP_REPEAT);
    EXPECT_FALSE(textures->textureUnit(0).getTexture());

    const ShaderProgramState* programs = shader->getShaderProgramState();
    // The list follows the effect's samplers and not the program that remains: second() reads just
    // plain, yet the uniform present is rock's.
    ASSERT_EQ(programs->getFragmentUniforms().size(), 1u) << "only samplers with a texture get a uniform";
    const auto* sampler = dynamic_cast<const SamplerUniform*>(programs->getFragmentUniforms()[0].get());
    ASSERT_TRUE(sampler);
    EXPECT_EQ(sampler->getName(), "rock");
    EXPECT_EQ(sampler->getUnit(), 3);
    EXPECT_EQ(sampler->getTexture(), rock.getTexture().get());

    // The second technique overwrites the program and the cull mode; the
    // depth function it leaves alone stays.
    EXPECT_EQ(programs->getFragmentProgram()->getEntryPoint(), "second");
    EXPECT_EQ(shader->getCullState()->getMode(), CullState::CULL_NONE);
    EXPECT_EQ(shader->getDepthBufferState()->getFunction(), DepthBufferState::COMPARE_ALWAYS);
}

TEST_F(CgFXMaterialTest, MissingTexturesFailTheBuild)
{
    quarn::core::RefPtr<CgFXMaterial> effect =
        material("texture t <string ResourceName = \"no/such/rock.tga\";>;\n"
                 "sampler2D s = sampler_state { Texture = <t>; };\n"
                 "float4 f(float2 uv : TEXCOORD0) : COLOR { return tex2D(s, uv); }\n"
                 "technique T { pass { FragmentProgram = compile arbfp1 f(); } }\n");
    // The text itself loads without complaint; the file is looked for when the shader is built,
    // and its absence reaches the caller as an exception.
    EXPECT_THROW(effect->shader(), quarn::io::FileNotFoundException);
}

TEST_F(CgFXMaterialTest, RefusedEffectsGiveTheListing)
{
    CgFXMaterial effect;
    try {
        effect.loadFromString("technique T { pass P { CullFace = Sideways; } }");
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ(error.getMessage(), "(1) : error: invalid value 'Sideways' for state 'CullFace'\n");
    }
    // A refused text leaves the material without an effect, not with a half-built one.
    EXPECT_FALSE(effect.getEffect());
}

TEST_F(CgFXMaterialTest, ClonesShareTheEffectAndTheContextUser)
{
    // The checks count from here, since users held elsewhere in the process would shift absolute
    // numbers.
    const int before = getContextUsers();
    {
        quarn::core::RefPtr<CgFXMaterial> effect = material(DRAWN);
        EXPECT_EQ(getContextUsers(), before + 1);
        // The copy shares the built shader, whose two programs hold users too.
        quarn::graphics::MaterialRefPtr copy(effect->clone());
        EXPECT_EQ(static_cast<CgFXMaterial*>(copy.get())->getEffect(), effect->getEffect());
        // Three users: one for the effect handle that both materials share, and one for each of
        // the two programs in the shared shader.
        EXPECT_EQ(getContextUsers(), before + 3);
        // A second load replaces the effect; the copy keeps the first.
        effect->loadFromString(DRAWN);
        EXPECT_NE(static_cast<CgFXMaterial*>(copy.get())->getEffect(), effect->getEffect());
        // The reloaded material has a handle of its own, which adds one user; the first handle and
        // the first two programs live on through the copy.
        EXPECT_EQ(getContextUsers(), before + 4);
    }
    // Leaving the block destroys both materials, and the count has to return to its start: a user
    // never given back would show here.
    EXPECT_EQ(getContextUsers(), before);
}

TEST_F(CgFXMaterialTest, AMaterialWithoutEffectBuildsNoPrograms)
{
    CgFXMaterial empty;
    Shader* shader = empty.shader();
    // A material that never loaded a text still gets a Shader object; what it lacks is the program
    // state.
    ASSERT_TRUE(shader);
    EXPECT_FALSE(shader->getShaderProgramState());
}

} // namespace
} // namespace quarn::cg
