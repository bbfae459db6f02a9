/*
 * Follows a blur from its filter numbers to compiled render commands. The filter becomes paired
 * weights and offsets, these become the text of a fragment program, and the render pass runs two
 * such programs, horizontal and then vertical, through an intermediate texture. Filter and program
 * tests need no display, while the pass tests use a fixture with a source texture. Setters that
 * change the filter or source drop the built passes, which the next compile builds again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "quarn/core/exception.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texture.h"
#include "quarn/modules/cg/cgtranslator.h"
#include "quarn/modules/fx/blurrenderpass.h"
#include "quarn/modules/fx/postprocess/blurmaterial.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/multipassrenderer.h"
#include "tests/quarn/render/passfixture.h"

namespace quarn::fx {
namespace {

using postprocess::BlurMaterial;

// Entry 0 is the centre; each later entry stands for two neighbouring texels, read at one point
// between them, and is applied on both sides. Kernel 5 has texels 1 and 2 on each side, which
// merge into one entry at 1.47545: 0.213474 + 2 * 0.393263 = 1. Offsets are divided by the extent,
// and a kernel of 2 gives the same single centre tap as 1.
TEST(BlurTapsTest, TheKernelSumsToOneAndNeighbouringTapsArePaired)
{
    struct Case
    {
        std::int32_t kernel;
        float extent;
        std::vector<float> weights;
        std::vector<float> offsets;
    };
    const Case cases[] = {
        {5, 1.0f, {0.213474f, 0.393263f}, {0.0f, 1.47545f}},
        // n = 4 taps: the last entry is tap 3 alone, at 3 texels.
        {7, 1.0f, {0.167431f, 0.301177f, 0.115107f}, {0.0f, 1.46794f, 3.0f}},
        {7, 256.0f, {0.167431f, 0.301177f, 0.115107f}, {0.0f, 1.46794f / 256, 3.0f / 256}},
        {1, 1.0f, {1.0f}, {0.0f}},
        {2, 1.0f, {1.0f}, {0.0f}},
    };
    for (const Case& c : cases) {
        const BlurMaterial::Taps taps = BlurMaterial::computeTaps(3.0f, c.kernel, c.extent);
        ASSERT_EQ(taps.weights.size(), c.weights.size()) << c.kernel;
        float sum = taps.weights[0];
        for (std::size_t i = 0; i < c.weights.size(); ++i) {
            EXPECT_NEAR(taps.weights[i], c.weights[i], 2e-6f) << c.kernel << " " << i;
            // The tolerance grows with the offset, as the cases range from texels to fractions of
            // a texture; the small constant covers the centre, whose offset is 0.
            EXPECT_NEAR(taps.offsets[i], c.offsets[i], 1e-5f * c.offsets[i] + 1e-7f) << c.kernel << " " << i;
            if (i > 0)
                sum += 2 * taps.weights[i];
        }
        EXPECT_NEAR(sum, 1.0f, 1e-6f) << c.kernel;
    }
}

TEST(BlurTapsTest, NonsenseFiltersAreRefused)
{
    EXPECT_THROW(BlurMaterial::computeTaps(3.0f, 0, 1.0f), quarn::core::Exception);
    EXPECT_THROW(BlurMaterial::computeTaps(0.0f, 5, 1.0f), quarn::core::Exception);
    EXPECT_THROW(BlurMaterial::computeTaps(-1.0f, 5, 1.0f), quarn::core::Exception);
    // The swizzle is pasted into the program text, so only one to four lower-case letters of r, g,
    // b and a may pass. Repeats and any order are fine.
    for (const char* bad : {"", "rgbar", "xyz", "r;}", "rgb ", "RGB"})
        EXPECT_THROW(BlurMaterial::checkSwizzle(bad), quarn::core::Exception) << bad;
    for (const char* good : {"r", "a", "rgb", "rgba", "bgra", "aaaa"})
        EXPECT_NO_THROW(BlurMaterial::checkSwizzle(good)) << good;
}

// Compared character by character, so any change to the generator's layout or number format has to
// be repeated here.
const char* const DEFAULT_FRAGMENT_PROGRAM =
    "const float weights[] = { 0.213474, 0.393263, };\n"
    "const float offsets[] = { 0, 1.47545, };\n"
    "float4 main(float2 texCoord: TEXCOORD0,\n"
    "            uniform sampler2D source: TEXUNIT0) : COLOR {\n"
    "  float4 sum = float4(0, 0, 0, 1);\n"
    "  sum.rgba = tex2D(source, texCoord).rgba * weights[0];\n"
    "  for (int i = 1; i < 2; i++) {\n"
    "    sum.rgba += tex2D(source, texCoord + float2(offsets[i], 0)).rgba * weights[i];\n"
    "    sum.rgba += tex2D(source, texCoord - float2(offsets[i], 0)).rgba * weights[i];\n"
    "  }\n"
    "  return sum.rgba;\n"
    "}\n";

// Only rgb is summed, so the alpha of 1 set at the start stays, and the whole sum is returned to
// fill the float4 result. The offsets move to the y component for the vertical direction.
const char* const VERTICAL_RGB_KERNEL_7_PROGRAM =
    "const float weights[] = { 0.167431, 0.301177, 0.115107, };\n"
    "const float offsets[] = { 0, 1.46794, 3, };\n"
    "float4 main(float2 texCoord: TEXCOORD0,\n"
    "            uniform sampler2D source: TEXUNIT0) : COLOR {\n"
    "  float4 sum = float4(0, 0, 0, 1);\n"
    "  sum.rgb = tex2D(source, texCoord).rgb * weights[0];\n"
    "  for (int i = 1; i < 3; i++) {\n"
    "    sum.rgb += tex2D(source, texCoord + float2(0, offsets[i])).rgb * weights[i];\n"
    "    sum.rgb += tex2D(source, texCoord - float2(0, offsets[i])).rgb * weights[i];\n"
    "  }\n"
    "  return sum;\n"
    "}\n";

TEST(BlurMaterialTest, GeneratesTheFragmentProgramFromTheFilter)
{
    BlurMaterial material;
    EXPECT_EQ(material.fragmentProgram(), DEFAULT_FRAGMENT_PROGRAM);
    material.setKernelSize(7);
    material.setHorizontal(false);
    material.setSwizzle("rgb");
    EXPECT_EQ(material.fragmentProgram(), VERTICAL_RGB_KERNEL_7_PROGRAM);
}

TEST(BlurMaterialTest, TheCgFrontEndTranslatesBothPrograms)
{
    BlurMaterial material;
    // The kernels cover one tap without loop passes (1), a lone pair (5), a pair plus a single tap
    // (7) and a larger even size (12), combined with swizzles of four, three and one channels.
    for (std::int32_t kernel : {1, 5, 7, 12}) {
        material.setKernelSize(kernel);
        material.setSwizzle(kernel == 7 ? "rgb" : kernel == 12 ? "a" : "rgba");
        quarn::cg::CgTranslator translator;
        EXPECT_NO_THROW(translator.translate(material.fragmentProgram(), "main", quarn::cg::STAGE_FRAGMENT))
            << material.fragmentProgram();
    }
    quarn::cg::CgTranslator translator;
    EXPECT_NO_THROW(translator.translate(BlurMaterial::VERTEX_PROGRAM, "main", quarn::cg::STAGE_VERTEX));
}

class BlurPassTest : public quarn::render::test::PassFixture
{
protected:
    void SetUp() override
    {
        PassFixture::SetUp();
        m_display->textureTargets = true;
        m_source = new quarn::graphics::Texture;
        // Width and height differ so that dividing by the wrong extent shows up in the offsets.
        m_source->create(512, 128, quarn::graphics::PixelFormat::RGBA8888, 0);
    }
    void TearDown() override
    {
        // Lets go of the texture before the base class takes down what it set up.
        m_source = nullptr;
        PassFixture::TearDown();
    }
    // The cast to a reference throws if a pass has another kind of material, so a test fails
    // instead of going on with a wrong object.
    static BlurMaterial& material(const quarn::render::QuadRenderPassRefPtr& pass)
    {
        return dynamic_cast<BlurMaterial&>(*pass->getMaterial());
    }

    quarn::graphics::TextureRefPtr m_source;
};

TEST_F(BlurPassTest, BuildsAHorizontalThenAVerticalPassThroughAnIntermediateTarget)
{
    BlurRenderPassRefPtr blur = new BlurRenderPass;
    // Without a source no passes are built and compiling adds no commands, but neither is an
    // error.
    EXPECT_FALSE(blur->createPasses()) << "nothing to blur";
    quarn::render::backend::CommandList commands;
    blur->compile(commands);
    EXPECT_TRUE(commands.empty());

    blur->setTexture(m_source.get());
    blur->setSwizzleOperator("rg");
    // Compiling builds the missing passes by itself; no call to createPasses is needed first.
    blur->compile(commands);
    ASSERT_EQ(blur->getPasses().size(), 2u);
    const auto& passes = blur->getPasses();
    EXPECT_TRUE(material(passes[0]).isHorizontal());
    EXPECT_FALSE(material(passes[1]).isHorizontal());
    EXPECT_EQ(material(passes[0]).getTexture(), m_source.get());
    auto* intermediate = dynamic_cast<quarn::graphics::TextureRenderTarget*>(passes[0]->getRenderTarget());
    ASSERT_NE(intermediate, nullptr);
    // The link between the two passes: the second reads the texture that the first one draws into.
    EXPECT_EQ(material(passes[1]).getTexture(), intermediate->getColorTexture());
    EXPECT_EQ(material(passes[1]).getSwizzle(), "rg");
    // Offsets step by texels of the direction's extent.
    const std::string horizontal = material(passes[0]).fragmentProgram();
    // 1.47545 texels over a width of 512 give 0.00288173; the height of 128 would give about
    // 0.0115.
    EXPECT_NE(horizontal.find("{ 0, 0.00288173, }"), std::string::npos) << horizontal;

    // A new target goes to the vertical pass at once.
    quarn::graphics::RenderTargetRefPtr target(m_display->createRenderTarget());
    // Unlike the filter setters this one keeps the passes, so the reference taken above still
    // shows the same two.
    blur->setRenderTarget(target.get());
    EXPECT_EQ(passes[1]->getRenderTarget(), target.get());

    // Any property drops the passes; the next use builds new ones.
    const quarn::render::QuadRenderPass* before = passes[0].get();
    blur->setKernelSize(7);
    EXPECT_TRUE(blur->getPasses().empty());
    commands.clear();
    blur->compile(commands);
    ASSERT_EQ(blur->getPasses().size(), 2u);
    EXPECT_NE(blur->getPasses()[0].get(), before);
    EXPECT_EQ(material(blur->getPasses()[0]).getKernelSize(), 7);
}

TEST_F(BlurPassTest, RefusedSettingsKeepThePasses)
{
    BlurRenderPassRefPtr blur = new BlurRenderPass;
    blur->setTexture(m_source.get());
    ASSERT_TRUE(blur->createPasses());
    // A setter must check its value before it stores it or drops anything. After three refusals
    // the defaults and both passes are therefore still there.
    EXPECT_THROW(blur->setKernelSize(0), quarn::core::Exception);
    EXPECT_THROW(blur->setStandardDeviation(0.0f), quarn::core::Exception);
    EXPECT_THROW(blur->setSwizzleOperator("rgb; discard"), quarn::core::Exception);
    EXPECT_EQ(blur->getKernelSize(), 5);
    EXPECT_FLOAT_EQ(blur->getStandardDeviation(), 3.0f);
    EXPECT_EQ(blur->getSwizzleOperator(), "rgba");
    EXPECT_EQ(blur->getPasses().size(), 2u);
}

// Compiled commands point into the internal passes and their intermediate
// target: a setter that drops them must have the owner compile again.
TEST_F(BlurPassTest, DroppingThePassesHasTheOwnerCompileAgain)
{
    BlurRenderPassRefPtr blur = new BlurRenderPass;
    quarn::render::MultiPassRenderer renderer;
    renderer.addPass(blur.get());
    // The texture comes first on purpose: without a source, compiling would build no passes for
    // the later setters to drop.
    const std::function<void()> setters[] = {
        [&] { blur->setTexture(m_source.get()); },
        [&] { blur->setKernelSize(7); },
        [&] { blur->setStandardDeviation(2.0f); },
        [&] { blur->setSwizzleOperator("rgb"); },
    };
    for (std::size_t i = 0; i < std::size(setters); ++i) {
        ASSERT_EQ(blur->getOwner(), &renderer);
        renderer.compile();
        // Marks the renderer as compiled by hand, so each round starts from that state and a
        // cleared mark can only come from the setter.
        renderer.setCompiled(true);
        setters[i]();
        EXPECT_FALSE(renderer.isCompiled()) << "setter " << i;
    }
}

} // namespace
} // namespace quarn::fx
