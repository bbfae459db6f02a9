#include <gtest/gtest.h>

#include <vector>

#include "quarn/graphics/heightmap.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/terrainbasetexture.h"
#include "tests/quarn/graphics/displayfixture.h"

namespace quarn::graphics::test {
namespace {

// Textures whose storage is a plain image, readable after the upload.
class ImageDisplay : public RecordingDisplay
{
public:
    PixelBuffer* createPixelBuffer(Usage) override { return new Image; }
};

class TerrainBaseTextureTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        Display::setInstance(new ImageDisplay);
        m_texture = new TerrainBaseTexture;
        m_texture->create(4, 4, PixelFormat::RGBA8888, 0);
    }
    void TearDown() override
    {
        m_texture = nullptr;
        DisplayFixture::TearDown();
    }

    // A 3 x 3 image of one colour.
    static TerrainBaseTextureComponent layer(std::uint8_t r, std::uint8_t g, std::uint8_t b, float lo, float hi,
        float scale = 0.5f)
    {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 9; ++i)
            pixels.insert(pixels.end(), {r, g, b});
        TerrainBaseTextureComponent component;
        component.image = new Image(pixels.data(), 3, 3, PixelFormat::RGB888);
        component.minHeight = lo;
        component.maxHeight = hi;
        component.scale = scale;
        return component;
    }

    // A flat map of 5 x 5 heixels over 8 x 8 units at the given height.
    static HeightMap flat(float height)
    {
        HeightMap map;
        map.create(5, 5, 8.0f, 8.0f);
        const std::vector<float> heights(25, height);
        map.setHeights(heights.data());
        return map;
    }

    PixelBuffer::Pixel texel(int x, int y) const { return m_texture->getImage()->getPixel(x, y); }

    TerrainBaseTextureRefPtr m_texture;
};

// Band 0..10 with fade 1: full weight inside, half at 10.5, none at 11.5;
// two layers of equal weight average, and a texel no layer covers is zero.
TEST_F(TerrainBaseTextureTest, LayersBlendByTheirHeightWeights)
{
    struct Case
    {
        float height;
        PixelBuffer::Pixel expected;
    };
    // Red over 0..10, blue over 10.5..20 (fade 1 each).
    const Case cases[] = {
        {5.0f, {255, 0, 0, 255}},
        {10.5f, {85, 0, 170, 255}}, // red at weight 0.5, blue at 1
        {10.25f, {128, 0, 128, 255}}, // both at 0.75
        {30.0f, {0, 0, 0, 0}},
    };
    m_texture->components() = {layer(255, 0, 0, 0, 10), layer(0, 0, 255, 10.5f, 20)};
    for (const Case& c : cases) {
        const HeightMap map = flat(c.height);
        m_texture->compose(&map);
        const PixelBuffer::Pixel p = texel(1, 2);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(p[k], c.expected[k], 1) << "height " << c.height << ", channel " << k;
    }
}

TEST_F(TerrainBaseTextureTest, OneUnscaledLayerIsCopiedAndRescaled)
{
    m_texture->components() = {layer(10, 200, 30, 100, 200, 1.0f)};
    const HeightMap map = flat(0.0f);
    m_texture->compose(&map);
    EXPECT_EQ(m_texture->getImage()->getWidth(), 4u);
    const PixelBuffer::Pixel p = texel(3, 3);
    EXPECT_EQ(p[1], 200) << "out of its band, but copied whole";
}

TEST_F(TerrainBaseTextureTest, WithoutLayersTheDefaultFrameIsMade)
{
    m_texture->compose(nullptr);
    ASSERT_EQ(m_texture->getImage()->getWidth(), 16u);
    const int expected[][3] = {{0, 0, 183}, {2, 2, 11}, {8, 0, 138}, {8, 1, 47}, {8, 8, 0}, {15, 15, 183}, {13, 14, 59}};
    for (const auto& e : expected)
        EXPECT_EQ(texel(e[0], e[1])[1], e[2]) << e[0] << ", " << e[1];
}

// A layer with a one-pixel image or a scale of 0 would sample with NaN or
// outside its image: it is skipped with a warning, the others still count.
TEST_F(TerrainBaseTextureTest, UnusableLayersAreSkipped)
{
    TerrainBaseTextureComponent tiny = layer(0, 255, 0, 0, 10);
    const std::uint8_t one[3] = {0, 255, 0};
    tiny.image = new Image(one, 1, 1, PixelFormat::RGB888);
    TerrainBaseTextureComponent unscaled = layer(0, 255, 0, 0, 10, 0.0f);
    m_texture->components() = {tiny, unscaled, layer(255, 0, 0, 0, 10)};
    const HeightMap map = flat(5.0f);
    m_texture->compose(&map);
    EXPECT_EQ(texel(2, 2), (PixelBuffer::Pixel{255, 0, 0, 255}));
    EXPECT_NE(logText().find("Skipping terrain base texture component"), std::string::npos);
}

TEST_F(TerrainBaseTextureTest, ComposingBeforeStorageIsAnError)
{
    TerrainBaseTextureRefPtr bare(new TerrainBaseTexture);
    bare->compose(nullptr);
    EXPECT_NE(logText().find("created()"), std::string::npos);
}

} // namespace
} // namespace quarn::graphics::test
