#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "quarn/graphics/image.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/terrainbasetexture.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/quaternion.h"
#include "quarn/scene/terrain/terrain.h"
#include "tests/quarn/visuals/visualsglfixture.h"

namespace quarn::objects::test {
namespace {

using quarn::core::RefPtr;
using quarn::math::Vector;

// A terrain of 64 x 64 world units in four patches, seen from straight
// above at a height of 32 through the quarter-turn view: one pixel a world
// unit, world x to the right and world z down the picture.
class TerrainGLTest : public quarn::visuals::test::VisualsGLFixture
{
protected:
    class EditableTerrain : public Terrain
    {
    public:
        using Terrain::heightsChanged;
    };

    void SetUp() override
    {
        VisualsGLFixture::SetUp();
        m_camera->setTranslation(Vector(0, 32, 0, 1));
        m_camera->setRotation(quarn::math::Quaternion(Vector(1, 0, 0, 0), 1.5707964f));
        m_terrain = new EditableTerrain;
        m_terrain->resize(64, 64, 65, 65);
        m_scene->addChild(m_terrain.get());
    }

    void TearDown() override
    {
        m_terrain = nullptr;
        VisualsGLFixture::TearDown();
    }

    // The pixel over the world point (x, z).
    static Pixel ground(float x, float z) { return pixelAt(int(x + 32), int(32 - z)); }

    static quarn::graphics::TextureRefPtr texture(const std::vector<std::uint8_t>& rgb, std::uint32_t width,
        std::uint32_t height)
    {
        quarn::core::RefPtr<quarn::graphics::Image> image(
            new quarn::graphics::Image(rgb.data(), width, height, quarn::graphics::PixelFormat::RGB888));
        quarn::graphics::TextureRefPtr made(new quarn::graphics::Texture);
        made->copyFrom(*image, 0);
        return made;
    }

    // Draws unlit, so that the texels show as they are.
    // Red, green, blue and yellow quarters, two texels a side each, so that
    // filtering inside a quarter mixes its own colour only.
    static quarn::graphics::TextureRefPtr quarters()
    {
        const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
        std::vector<std::uint8_t> rgb;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                rgb.insert(rgb.end(), colours[(row / 2) * 2 + column / 2], colours[(row / 2) * 2 + column / 2] + 3);
        return texture(rgb, 4, 4);
    }

    void draw()
    {
        for (const auto& patch : m_terrain->getPatches()) {
            patch->getOrCreateShader()->getOrCreateLightState()->setEnabled(false);
            for (TerrainSplat* splat : patch->splats())
                splat->shader->getOrCreateLightState()->setEnabled(false);
        }
        VisualsGLFixture::draw(quarn::graphics::Color(0, 0, 0, 1));
    }

    RefPtr<EditableTerrain> m_terrain;
};

TEST_F(TerrainGLTest, TheBaseTextureSpansTheWholeTerrain)
{
    // Like a height image, the picture's top row lies along the far edge
    // (z = 32) and its left column along x = -32.
    m_terrain->setBaseTexture(quarters().get());
    draw();
    const Vector direction = m_camera->direction();
    ASSERT_NEAR(direction.y, -1.0f, 1e-5f);
    expectNear(ground(-16, 16), {255, 0, 0});
    expectNear(ground(16, 16), {0, 255, 0});
    expectNear(ground(-16, -16), {0, 0, 255});
    expectNear(ground(16, -16), {255, 255, 0});
}

TEST_F(TerrainGLTest, AComposedBaseTextureLaysEachLayerOverItsOwnGround)
{
    // The far half (z > 0) stands 4 units high; red belongs to the low
    // ground, blue to the high.
    std::vector<float> heights(65 * 65, 0.0f);
    for (int row = 33; row < 65; ++row)
        std::fill_n(heights.begin() + row * 65, 65, 4.0f);
    m_terrain->setHeights(heights.data());
    auto layer = [](std::uint8_t r, std::uint8_t b, float height) {
        std::vector<std::uint8_t> rgb;
        for (int i = 0; i < 9; ++i)
            rgb.insert(rgb.end(), {r, 0, b});
        quarn::graphics::TerrainBaseTextureComponent component;
        component.image = new quarn::graphics::Image(rgb.data(), 3, 3, quarn::graphics::PixelFormat::RGB888);
        component.minHeight = height - 0.5f;
        component.maxHeight = height + 0.5f;
        component.heightFade = 0.5f;
        component.scale = 0.5f;
        return component;
    };
    quarn::graphics::TerrainBaseTextureRefPtr texture(new quarn::graphics::TerrainBaseTexture);
    texture->components() = {layer(255, 0, 0.0f), layer(0, 255, 4.0f)};
    texture->create(16, 16, quarn::graphics::PixelFormat::RGBA8888, 0);
    texture->compose(m_terrain.get());
    m_terrain->setBaseTexture(texture.get());
    draw();
    for (float x : {-16.0f, 0.0f, 16.0f}) {
        SCOPED_TRACE(x);
        expectNear(ground(x, 14), {0, 0, 255});
        expectNear(ground(x, -16), {255, 0, 0});
    }
}

TEST_F(TerrainGLTest, TheDetailTextureRepeatsAtItsScale)
{
    m_terrain->setBaseTexture(texture({255, 255, 255}, 1, 1).get());
    // Left half white, right half black; at scale 0.5 it repeats twice
    // across each patch of 32 units: every 16 units.
    std::vector<std::uint8_t> stripes;
    for (int i = 0; i < 8; ++i)
        stripes.insert(stripes.end(), 3, i < 4 ? 255 : 0);
    m_terrain->setDetailTexture(texture(stripes, 8, 1).get());
    m_terrain->setDetailTextureScale(0.5f);
    draw();
    for (float x = -32; x < 32; x += 16) {
        SCOPED_TRACE(x);
        expectNear(ground(x + 4, 5), {255, 255, 255});
        expectNear(ground(x + 12, 5), {0, 0, 0});
    }
}

TEST_F(TerrainGLTest, ABrushPaintsItsColourWhereItHasWeight)
{
    m_terrain->setBaseTexture(texture({255, 255, 255}, 1, 1).get());
    TerrainBrush brush;
    brush.color[1] = 0.0f;
    brush.color[2] = 0.0f;
    // Full weight on the cells of x -32..-16 and z -32..-16.
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            m_terrain->addInfluence(brush, column, row, 1.0f);
    draw();
    expectNear(ground(-24, -24), {255, 0, 0});
    expectNear(ground(-8, -24), {255, 255, 255});
    expectNear(ground(-24, -8), {255, 255, 255});
    expectNear(ground(16, 16), {255, 255, 255});
}

TEST_F(TerrainGLTest, AHeightChangeRepaintsOnlyThePatchesItTouches)
{
    m_terrain->setBaseTexture(quarters().get());
    draw();
    // Every height goes above the camera, but only the patch of x 0..32,
    // z 0..32 hears of it: it alone leaves the picture.
    float* heights = static_cast<float*>(m_terrain->HeightMap::lock(quarn::core::BufferBase::LOCK_WRITE, 0, m_terrain->getCount()));
    std::fill(heights, heights + 65 * 65, 40.0f);
    m_terrain->HeightMap::unlock();
    m_terrain->heightsChanged(40, 40, 50, 50);
    draw();
    expectNear(ground(-16, 16), {255, 0, 0});
    expectNear(ground(-16, -16), {0, 0, 255});
    expectNear(ground(16, -16), {255, 255, 0});
    expectNear(ground(16, 16), {0, 0, 0});
}

} // namespace
} // namespace quarn::objects::test
