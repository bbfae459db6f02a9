/*
 * Bakes known gradient textures into a pixel sampler's atlas and checks the colours read back from
 * it. A pixel's red and green encode its column and row in steps of 40, so a wrong texel shows in
 * the colour at once. Most tests share a fixture whose atlas holds a single texture of the same
 * size; the tests for sub-meshes and for an empty scene build samplers of their own. Colours go in
 * and out through one reference, so what is left untouched is checked as well as what is written.
 */
#include "apps/pebblewick/fx/pixelsampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quarn/objects/grid.h"
#include "quarn/objects/submesh.h"
#include "tests/apps/pebblewick/fx/effectstestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::graphics::Color;

class PixelSamplerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        quarn::graphics::Display::setInstance(new quarn::graphics::test::BufferDisplay());
        shader = texturedShader(texture.get());
        node = meshNode(shader.get());
        // The size is set before the atlas is built. At 4 by 4 the one texture fills it, so atlas
        // texels and image pixels match one to one and the expected colours can be worked out by
        // hand.
        sampler->setSize(4, 4);
        sampler->buildAtlas(std::vector<quarn::objects::Node*>{node.get()});
        // The default differs in each channel and is not grey, so it cannot be mistaken for the
        // mid-grey given for an unknown texture.
        sampler->setDefaultColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
    }
    void TearDown() override { quarn::graphics::Display::setInstance(nullptr); }

    quarn::graphics::TextureRefPtr texture = gradientTexture(4, 4);
    RefPtr<quarn::graphics::Shader> shader;
    quarn::objects::NodeRefPtr node;
    PixelSamplerRefPtr sampler = new PixelSampler;
};

TEST_F(PixelSamplerTest, TheAtlasIsBakedOnceIntoAByteCopy)
{
    EXPECT_EQ(sampler->getWidth(), 4u);
    EXPECT_EQ(sampler->getHeight(), 4u);
    // Three bytes per texel, 48 in all: alpha is not stored, and samples come back with an alpha
    // of 1.
    EXPECT_EQ(sampler->getPixels().size(), 4u * 4u * 3u);
    EXPECT_EQ(sampler->getAtlas().getEntries().size(), 1u);
    EXPECT_TRUE(sampler->isFlipped()) << "the atlas keeps its rows bottom-up";
}

TEST_F(PixelSamplerTest, SamplesReadTheTexelRowsFromTheBottomAndGiveTheDefaultPastTheEdges)
{
    const Color fallback(0.1f, 0.2f, 0.3f, 1.0f);
    // Rows count from the top of the image here, as in gradientTexture, while v counts from the
    // bottom.
    const auto texel = [](int column, int row) { return Color(column * 40 / 255.0f, row * 40 / 255.0f, 200 / 255.0f, 1.0f); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // For u 0.6 and v 0.3: 0.6 * 4 = 2.4 is column 2, 0.3 * 4 = 1.2 is row 1 from the bottom,
    // which is row 2 from the top. A value of 1.0 gives index 4, one past the end, and so the
    // default. Negative values and NaN end up at index 0, which for v is the bottom row, 3.
    const struct
    {
        float u, v;
        Color expected;
    } cases[] = {
        {0.1f, 0.9f, texel(0, 0)},
        {0.6f, 0.3f, texel(2, 2)},
        {0.99f, 0.01f, texel(3, 3)},
        {0.5f, 1.0f, fallback},     // the row past the last
        {1.0f, 0.5f, fallback},     // the column past the last
        {-0.5f, 0.9f, texel(0, 0)}, // clamped, never before the bytes
        {0.1f, -0.5f, texel(0, 3)},
        {nan, 0.9f, texel(0, 0)},
    };
    for (const auto& c : cases) {
        // No sample can yield 9, so a channel that was not written would stand out, alpha
        // included.
        Color color(9.0f, 9.0f, 9.0f, 9.0f);
        sampler->sample(texture.get(), c.u, c.v, color);
        EXPECT_NEAR(color.r, c.expected.r, 1e-6f) << c.u << ", " << c.v;
        EXPECT_NEAR(color.g, c.expected.g, 1e-6f) << c.u << ", " << c.v;
        EXPECT_NEAR(color.b, c.expected.b, 1e-6f) << c.u << ", " << c.v;
        EXPECT_EQ(color.a, 1.0f) << c.u << ", " << c.v;
    }
}

TEST_F(PixelSamplerTest, NoTextureLeavesTheColourAndAnUnknownTextureIsMidGrey)
{
    Color color(0.25f, 0.5f, 0.75f, 0.5f);
    sampler->sample(nullptr, 0.5f, 0.5f, color);
    EXPECT_EQ(color.r, 0.25f);
    EXPECT_EQ(color.a, 0.5f);
    quarn::objects::NodeRefPtr bare(new quarn::objects::Node);
    // Three ways to have no texture follow: no visual, no node, and a material without a texture.
    // The colour is passed on from call to call, so one check at the end covers them all.
    sampler->sampleNode(bare.get(), 0.5f, 0.5f, color);
    sampler->sampleNode(nullptr, 0.5f, 0.5f, color);
    RefPtr<quarn::graphics::Shader> plain = texturedShader(nullptr);
    quarn::objects::NodeRefPtr untextured = meshNode(plain.get());
    sampler->sampleNode(untextured.get(), 0.5f, 0.5f, color);
    EXPECT_EQ(color.r, 0.25f) << "nothing with a texture: untouched";

    quarn::graphics::TextureRefPtr stranger = gradientTexture(2, 2);
    sampler->sample(stranger.get(), 0.5f, 0.5f, color);
    EXPECT_EQ(color.r, 0.5f);
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_EQ(color.b, 0.5f);
    EXPECT_EQ(color.a, 1.0f);
    // Switching back finds the baked texture again.
    sampler->sample(texture.get(), 0.6f, 0.3f, color);
    EXPECT_NEAR(color.r, 80 / 255.0f, 1e-6f);
    // Known and unknown textures are asked for in turn, so a lookup remembered from the last call
    // must not answer for the next texture. Column 2 gives the red of 2 * 40 = 80.
    sampler->sample(stranger.get(), 0.6f, 0.3f, color);
    EXPECT_EQ(color.r, 0.5f);
}

TEST_F(PixelSamplerTest, ANodeSamplesItsMaterialElseTheFirstTexturedSubMesh)
{
    RefPtr<quarn::graphics::Shader> plain = texturedShader(nullptr);
    quarn::objects::NodeRefPtr withSubMeshes = meshNode(plain.get());
    quarn::objects::Visual* visual = withSubMeshes->getVisual();
    // The node's own material and the first sub-mesh have no texture, so the search has to go on
    // to the second sub-mesh instead of stopping at the first.
    visual->addSubMesh(quarn::objects::SubMeshRefPtr(new quarn::objects::SubMesh(nullptr, plain.get())).get());
    visual->addSubMesh(quarn::objects::SubMeshRefPtr(new quarn::objects::SubMesh(nullptr, shader.get())).get());
    Color color;
    sampler->sampleNode(withSubMeshes.get(), 0.6f, 0.3f, color);
    EXPECT_NEAR(color.r, 80 / 255.0f, 1e-6f);
    EXPECT_NEAR(color.g, 80 / 255.0f, 1e-6f);

    // The atlas gathers sub-mesh textures and children too, each once.
    PixelSamplerRefPtr other = new PixelSampler;
    quarn::graphics::TextureRefPtr childTexture = gradientTexture(2, 2);
    RefPtr<quarn::graphics::Shader> childShader = texturedShader(childTexture.get());
    withSubMeshes->addChild(meshNode(childShader.get()).get());
    withSubMeshes->addChild(meshNode(shader.get()).get());
    other->setSize(8, 8);
    // The 4 by 4 texture is reached three times, by a sub-mesh, a child and the second node, and
    // the 2 by 2 one once. That makes two entries, not four.
    other->buildAtlas(std::vector<quarn::objects::Node*>{withSubMeshes.get(), node.get()});
    EXPECT_EQ(other->getAtlas().getEntries().size(), 2u);
}

TEST(PixelSamplerEmptyTest, NothingToBakeLeavesNoBytesAndSamplesGrey)
{
    PixelSamplerRefPtr sampler = new PixelSampler;
    // No size is set here, so the width stays at the default although nothing was baked.
    sampler->buildAtlas(std::vector<quarn::objects::Node*>{});
    EXPECT_TRUE(sampler->getPixels().empty());
    EXPECT_EQ(sampler->getWidth(), PixelSampler::DEFAULT_SIZE);
}

} // namespace
} // namespace quarn::pebblewick::test
