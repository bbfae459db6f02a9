#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/graphics/heightmap.h"
#include "quarn/graphics/renderstate.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/terrainbasetexture.h"
#include "quarn/graphics/texturestate.h"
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
    try {
        bare->compose(nullptr);
        ADD_FAILURE() << "composed without storage";
    } catch (const quarn::core::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("created()"), std::string::npos) << e.what();
    }
}

// Every compose loads the storage anew: a fresh serial, the image's format,
// and the display forgets the textures it had bound.
TEST_F(TerrainBaseTextureTest, UploadRenewsTheSerialAndTheDisplaysBindings)
{
    m_texture->components() = {layer(255, 0, 0, 0, 10), layer(0, 0, 255, 10.5f, 20)};
    const HeightMap map = flat(5.0f);
    const std::int32_t serial = m_texture->getSerial();
    RenderStateCache& cache = Display::instance().renderStateCache();
    quarn::core::RefPtr<RenderState> units(Display::instance().createTextureState());
    cache.applyState(units.get(), RenderState::ID_TEXTURE);
    m_texture->compose(&map);
    EXPECT_GT(m_texture->getSerial(), serial);
    EXPECT_EQ(cache.getCurrentStates().getRenderState(RenderState::ID_TEXTURE), nullptr);
    EXPECT_EQ(m_texture->getFormat().toString(), m_texture->getImage()->getFormat().toString());
}

class TerrainLightingTest : public TerrainBaseTextureTest
{
protected:
    void SetUp() override
    {
        TerrainBaseTextureTest::SetUp();
        m_texture->create(8, 8, PixelFormat::RGBA8888, 0);
        // White wherever the ground is, sampled (scale 0.5), not copied.
        m_texture->components() = {layer(255, 255, 255, -10, 100), layer(255, 255, 255, -10, 100)};
    }

    // 9 x 9 heixels over 8 x 8 units, flat but for a ridge of height 50 at
    // column 6 (world x = 2), between the near-left texels and the light.
    static HeightMap ridge()
    {
        HeightMap map;
        map.create(9, 9, 8.0f, 8.0f);
        std::vector<float> heights(81, 0.0f);
        for (int row = 0; row < 9; ++row)
            heights[row * 9 + 6] = 50.0f;
        map.setHeights(heights.data());
        return map;
    }

    // The grey of flat ground at the world position lit from (100, 100, 100).
    static int directGrey(float wx, float wz)
    {
        const float dx = 100 - wx, dy = 100.0f, dz = 100 - wz;
        const float v = std::clamp(dy / std::sqrt(dx * dx + dy * dy + dz * dz) + 0.2f, 0.2f, 1.0f);
        return static_cast<int>(std::lround(v * 255));
    }

    int grey(int x, int y) const { return m_texture->getLightMap()->getPixel(x, y)[0]; }
};

TEST_F(TerrainLightingTest, LightMapsFollowTheLightingKind)
{
    const HeightMap map = ridge();
    // Texel (x, y) stands for world (x - 4, 3 - y): the top row lies along
    // the far edge, as the patches draw it.
    m_texture->setLighting(TerrainBaseTexture::LIGHT_DIRECT);
    m_texture->compose(&map);
    ASSERT_NE(m_texture->getLightMap(), nullptr);
    EXPECT_NEAR(grey(0, 7), directGrey(-4, -4), 1);
    EXPECT_NEAR(grey(7, 7), directGrey(3, -4), 1);
    EXPECT_NEAR(grey(0, 0), directGrey(-4, 3), 1);
    // The composed white is multiplied by the light.
    EXPECT_NEAR(texel(0, 7)[0], 255 * directGrey(-4, -4) / 256, 1);

    // Behind the ridge only the ambient light is left; beyond it the light
    // is direct.
    m_texture->setLighting(TerrainBaseTexture::LIGHT_SHADOW);
    m_texture->compose(&map);
    EXPECT_EQ(grey(0, 7), 51);
    EXPECT_NEAR(grey(7, 7), directGrey(3, -4), 1);

    // Slope light: flat ground is fully lit; ground rising towards the light
    // by a unit or more keeps the ambient light.
    m_texture->setLighting(TerrainBaseTexture::LIGHT_SLOPE);
    m_texture->compose(&map);
    EXPECT_EQ(grey(0, 7), 255);
    EXPECT_EQ(grey(5, 3), 51);

    // A global light map is applied as it stands, not recomputed.
    Image* kept = m_texture->getLightMap();
    {
        PixelBuffer::WriteLock lock(*kept, quarn::core::BufferBase::LOCK_WRITE);
        lock.bytes()[0] = lock.bytes()[1] = lock.bytes()[2] = 128;
    }
    m_texture->setLighting(TerrainBaseTexture::LIGHT_GLOBAL);
    m_texture->compose(&map);
    EXPECT_EQ(m_texture->getLightMap(), kept);
    EXPECT_EQ(grey(0, 0), 128);
    EXPECT_NEAR(texel(0, 0)[0], 127, 1);
}

TEST_F(TerrainLightingTest, GlobalLightingWithoutALightMapLeavesTheColours)
{
    const HeightMap map = ridge();
    m_texture->setLighting(TerrainBaseTexture::LIGHT_GLOBAL);
    m_texture->compose(&map);
    EXPECT_EQ(m_texture->getLightMap(), nullptr);
    EXPECT_EQ(texel(0, 0)[0], 255);
}

// Composing and lighting count one step per row of a common total; the
// listener sees every change and may stop the work, which keeps the rows
// written and drops an unfinished light map.
TEST_F(TerrainLightingTest, ProgressIsReportedPerRowAndCanStop)
{
    const HeightMap map = flat(0.0f);
    std::vector<float> seen;
    m_texture->setProgressListener([&](float fraction) {
        seen.push_back(fraction);
        return true;
    });
    m_texture->setLighting(TerrainBaseTexture::LIGHT_DIRECT);
    m_texture->compose(&map);
    EXPECT_EQ(m_texture->getProgressTotal(), 16u);
    EXPECT_EQ(m_texture->getProgressDone(), 16u);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0.5f), seen.end());

    // Stopped in the first light row: the colours stay unlit.
    m_texture->setProgressListener([](float fraction) { return fraction <= 0.5f; });
    m_texture->compose(&map);
    EXPECT_EQ(m_texture->getLightMap(), nullptr);
    EXPECT_EQ(texel(3, 7)[0], 255);

    // Stopped after two rows of colour: the rest stays empty.
    m_texture->setLighting(TerrainBaseTexture::LIGHT_NONE);
    m_texture->setProgressListener([](float fraction) { return fraction < 0.25f; });
    m_texture->compose(&map);
    EXPECT_EQ(m_texture->getProgressDone(), 2u);
    EXPECT_EQ(texel(3, 1), (PixelBuffer::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(texel(3, 2), (PixelBuffer::Pixel{0, 0, 0, 0}));
}

// Scripts add copies, walk the stored layers, remove one by naming it and
// clear the list.
TEST_F(TerrainBaseTextureTest, ScriptsEditTheLayerList)
{
    auto* type = quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::graphics::TerrainBaseTexture");
    ASSERT_NE(type, nullptr);
    const quarn::reflect::Value owner(m_texture.get());
    const quarn::reflect::Property* property = type->getProperty(owner, "components");
    ASSERT_NE(property, nullptr);
    const quarn::reflect::ContainerAnnotation* list = property->getContainerAnnotation();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->elementAdder(), nullptr);
    ASSERT_NE(list->elementRemover(), nullptr);
    for (float height : {1.0f, 2.0f, 3.0f})
        list->elementAdder()->add(owner, quarn::reflect::Value(layer(1, 2, 3, 0, height)));
    EXPECT_EQ(list->elementCounter()->count(owner), 3u);

    std::unique_ptr<quarn::reflect::ElementIterator> walk(list->elementIterator()->clone());
    std::vector<quarn::reflect::Value> stored;
    while (walk->hasNext(owner))
        stored.push_back(walk->next(owner));
    ASSERT_EQ(stored.size(), 3u);
    // The elements are the stored ones, not copies.
    stored[0].getReference<TerrainBaseTextureComponent>().filename = "first";
    EXPECT_EQ(m_texture->getComponents().front().filename, "first");

    list->elementRemover()->remove(owner, stored[1]);
    ASSERT_EQ(m_texture->getComponents().size(), 2u);
    EXPECT_FLOAT_EQ(m_texture->getComponents().back().maxHeight, 3.0f);
    // A copy is no stored element: nothing goes.
    list->elementRemover()->remove(owner, quarn::reflect::Value(layer(1, 2, 3, 0, 3.0f)));
    EXPECT_EQ(m_texture->getComponents().size(), 2u);
    list->elementRemover()->clear(owner);
    EXPECT_TRUE(m_texture->getComponents().empty());
}

} // namespace
} // namespace quarn::graphics::test
