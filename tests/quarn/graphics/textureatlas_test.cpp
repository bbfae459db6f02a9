/*
 * Packs small textures into an atlas and checks where each one lands, which pixels come out and
 * how texture coordinates follow. A test adds textures, bakes at a given size, then looks at the
 * entries' placements, at the image bake can fill, or at remapped coordinates. Placements exist
 * only after a bake, so the order of those calls matters. Textures too big for the atlas are
 * halved until they fit or can shrink no further.
 */
#include "quarn/graphics/textureatlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/graphicsexception.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "tests/quarn/graphics/serializertestdisplay.h"
#include "tests/support/logcapture.h"

namespace quarn::graphics {
namespace {

class TextureAtlasTest : public ::testing::Test
{
protected:
    // The display must be in place before a test asks Display::instance() for a vertex buffer.
    void SetUp() override { Display::setInstance(new test::BufferDisplay()); }
    void TearDown() override { Display::setInstance(nullptr); }

    // A texture of one colour, named for the packing order.
    static TextureRefPtr texture(std::uint32_t width, std::uint32_t height, std::uint8_t red)
    {
        ImageRefPtr image(new Image(width, height, PixelFormat::RGBA8888));
        {
            // The inner scope releases the write lock before the texture is built from the image.
            // Pixels are written as one run of 4 bytes each, which relies on rows without padding.
            PixelBuffer::WriteLock lock(*image, quarn::core::BufferBase::LOCK_WRITE);
            for (std::uint32_t i = 0; i < width * height; ++i) {
                const std::uint8_t pixel[4] = {red, 0, 0, 255};
                std::memcpy(lock.bytes() + 4 * i, pixel, 4);
            }
        }
        return TextureRefPtr(new Texture(image.get()));
    }

    // Gives x, y, width and height for each entry, in entry order. It follows the placement
    // pointers unchecked, so call it only after a successful bake.
    static std::vector<std::array<std::int32_t, 4>> placements(const TextureAtlas& atlas)
    {
        std::vector<std::array<std::int32_t, 4>> result;
        for (const auto& entry : atlas.getEntries())
            result.push_back({entry->placement->x0, entry->placement->y0, entry->placement->width(),
                              entry->placement->height()});
        return result;
    }
};

TEST_F(TextureAtlasTest, AnEmptyAtlasBakesNothing)
{
    // The capture has to exist before the bake to see its message; an empty atlas yields a null
    // texture and a log line, not an exception.
    quarn::test::LogCapture log;
    TextureAtlas atlas;
    EXPECT_FALSE(atlas.bake(64, 64, PixelFormat::RGBA8888));
    EXPECT_TRUE(log.contains("No textures to bake!"));
}

TEST_F(TextureAtlasTest, FourTexturesFillTheAtlasAndKeepTheirPixels)
{
    TextureAtlas atlas;
    std::vector<TextureRefPtr> textures;
    for (std::uint8_t red : {10, 20, 30, 40}) {
        textures.push_back(texture(64, 64, red));
        atlas.addTexture(*textures.back());
    }
    atlas.addTexture(*textures.front());
    ASSERT_EQ(atlas.getEntries().size(), 4u) << "a texture added twice is one entry";

    // An image that was never created is enough: bake gives it its size and format as well as its
    // pixels.
    ImageRefPtr pixels(new Image());
    TextureRefPtr baked = atlas.bake(128, 128, PixelFormat::RGBA8888, pixels.get());
    ASSERT_TRUE(baked);
    EXPECT_EQ(atlas.getWidth(), 128u);
    EXPECT_EQ(placements(atlas), (std::vector<std::array<std::int32_t, 4>>{
                                     {0, 0, 64, 64}, {64, 0, 64, 64}, {0, 64, 64, 64}, {64, 64, 64, 64}}));
    // One probe per quarter: x of 64 and above is the right half, y of 64 and above the second
    // row, and (127, 127) is the very last pixel.
    EXPECT_EQ(pixels->getPixel(10, 10)[0], 10);
    EXPECT_EQ(pixels->getPixel(100, 10)[0], 20);
    EXPECT_EQ(pixels->getPixel(10, 100)[0], 30);
    EXPECT_EQ(pixels->getPixel(127, 127)[0], 40);
    EXPECT_EQ(baked->getPixel(100, 100)[0], 40);
}

TEST_F(TextureAtlasTest, TheRoomNoTextureTakesIsTransparentBlack)
{
    TextureAtlas atlas;
    TextureRefPtr small = texture(16, 16, 90);
    atlas.addTexture(*small);
    ImageRefPtr pixels(new Image());
    ASSERT_TRUE(atlas.bake(64, 64, PixelFormat::RGBA8888, pixels.get()));
    const PixelBuffer::ReadLock lock(*pixels);
    std::size_t marked = 0;
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            // Rows are found through getRowBytes, so padding at the end of a row would not disturb
            // the walk.
            const std::uint8_t* pixel = lock.bytes() + pixels->getFormat().getRowBytes() * y + 4 * x;
            const bool texel = x < 16 && y < 16;
            // Outside the 16 by 16 texture the four bytes are joined with OR, which gives 0 only
            // if each of them is 0. Counting mismatches reports one failure instead of thousands.
            if (texel ? pixel[0] != 90 : (pixel[0] | pixel[1] | pixel[2] | pixel[3]) != 0)
                ++marked;
        }
    EXPECT_EQ(marked, 0u);
}

// Texture coordinates count rows from the bottom, as textures keep them; a
// picture lands in the atlas the same way up whichever way its texture
// stores its rows, and the atlas says it is kept bottom-up.
TEST_F(TextureAtlasTest, APictureKeepsItsWayUpWhicheverWayItsRowsAreStored)
{
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "rows bottom-up" : "rows top-down");
        // 8 x 8, its top row 200 and the rest 100.
        ImageRefPtr image(new Image());
        image->create(PixelBufferFormat(8, 8, PixelFormat::RGBA8888, 0, 0, bottomUp), 0);
        {
            PixelBuffer::WriteLock lock(*image, quarn::core::BufferBase::LOCK_WRITE);
            for (std::uint32_t row = 0; row < 8; ++row) {
                // The picture's top row is stored last when rows run bottom-up and first
                // otherwise, so both passes describe the same picture.
                const bool top = row == (bottomUp ? 7u : 0u);
                for (std::uint32_t x = 0; x < 8; ++x) {
                    const std::uint8_t pixel[4] = {std::uint8_t(top ? 200 : 100), 0, 0, 255};
                    // A row of 8 pixels takes 8 * 4 = 32 bytes.
                    std::memcpy(lock.bytes() + 32 * row + 4 * x, pixel, 4);
                }
            }
        }
        TextureRefPtr picture(new Texture(image.get()));
        ASSERT_EQ(picture->getPixelBuffer()->getFormat().isFlipped(), bottomUp);
        TextureAtlas atlas;
        atlas.addTexture(*picture);
        ImageRefPtr pixels(new Image());
        ASSERT_TRUE(atlas.bake(16, 16, PixelFormat::RGBA8888, pixels.get()));
        EXPECT_TRUE(pixels->getFormat().isFlipped());
        // Stored rows 0 to 7 hold the picture from its bottom row up.
        EXPECT_EQ(pixels->getPixel(3, 0)[0], 100);
        EXPECT_EQ(pixels->getPixel(3, 6)[0], 100);
        // The bright top row ends up in stored row 7 in both passes, although the top-down source
        // had it in row 0.
        EXPECT_EQ(pixels->getPixel(3, 7)[0], 200);
    }
}

TEST_F(TextureAtlasTest, TexturesThatDoNotFitAreHalvedLargestFirst)
{
    TextureAtlas atlas;
    std::vector<TextureRefPtr> textures;
    for (std::uint8_t red : {1, 2, 3, 4, 5}) {
        textures.push_back(texture(64, 64, red));
        atlas.addTexture(*textures.back());
    }
    // Five textures need 5 * 4096 = 20480 pixels and the atlas has 16384. With one halved it is
    // still 17408; with two it is 14336, which fits.
    ASSERT_TRUE(atlas.bake(128, 128, PixelFormat::RGBA8888));
    const auto& entries = atlas.getEntries();
    EXPECT_EQ(entries[0]->resizeCount, 1);
    // After the first halving the others are larger than entry 0, so the next halving falls on
    // entry 1 and not on entry 0 again.
    EXPECT_EQ(entries[1]->resizeCount, 1);
    EXPECT_EQ(entries[2]->resizeCount, 0);
    // The other three keep their size; the halved two share the last
    // quarter, nameless entries in the order of the previous sort.
    EXPECT_EQ(placements(atlas)[2], (std::array<std::int32_t, 4>{0, 0, 64, 64}));
    EXPECT_EQ(placements(atlas)[1], (std::array<std::int32_t, 4>{64, 64, 32, 32}));
    EXPECT_EQ(placements(atlas)[0], (std::array<std::int32_t, 4>{96, 64, 32, 32}));
}

TEST_F(TextureAtlasTest, HalvingStopsAtOnePixel)
{
    TextureAtlas atlas;
    std::vector<TextureRefPtr> textures;
    for (std::uint8_t red : {1, 2, 3}) {
        textures.push_back(texture(4, 4, red));
        atlas.addTexture(*textures.back());
    }
    // Halving takes 4 by 4 down to 1 by 1, but three such pixels still exceed the two of a 1 by 2
    // atlas. The bake must then throw rather than go on trying.
    EXPECT_THROW(atlas.bake(1, 2, PixelFormat::RGBA8888), GraphicsException);
}

TEST_F(TextureAtlasTest, CoordinateSetsOtherThanTwoFloatsAreLeftAlone)
{
    TextureAtlas atlas;
    TextureRefPtr big = texture(64, 64, 1);
    atlas.addTexture(*big);
    ASSERT_TRUE(atlas.bake(128, 64, PixelFormat::RGBA8888));
    // The set ends each vertex, so a pair read there would reach past it.
    for (const char* text : {"position(3f) texcoord0(1f)", "position(3f) texcoord0(2us)"}) {
        quarn::core::RefPtr<VertexBuffer> vertices(Display::instance().createVertexBuffer(Display::Usage(5)));
        vertices->setFormat(VertexFormat::fromString(text));
        vertices->setCount(2);
        std::vector<std::uint8_t> before(vertices->getSizeInBytes());
        {
            DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
            // Each byte goes to the buffer and to the copy. The pattern repeats every 5 bytes, so
            // data moved by a whole 4 byte float would not match.
            for (std::size_t i = 0; i < before.size(); ++i)
                before[i] = lock.data()[i] = static_cast<std::uint8_t>(0x3f + i % 5);
        }
        // The texture is in the atlas and covers half its width, so unchanged bytes mean the
        // format was refused, not that the texture was unknown.
        atlas.remapTextureCoordinates(*vertices, *big);
        DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
        EXPECT_EQ(std::memcmp(lock.data(), before.data(), before.size()), 0) << text;
    }
}

TEST_F(TextureAtlasTest, CoordinatesMoveIntoThePlacement)
{
    TextureAtlas atlas;
    TextureRefPtr big = texture(64, 64, 1);
    TextureRefPtr small = texture(32, 32, 2);
    TextureRefPtr absent = texture(8, 8, 3);
    atlas.addTexture(*big);
    atlas.addTexture(*small);
    float u = 0.5f, v = 0.5f;
    atlas.remapTextureCoordinate(u, v, *small);
    EXPECT_EQ(u, 0.5f) << "nothing is packed before a bake";
    ASSERT_TRUE(atlas.bake(128, 64, PixelFormat::RGBA8888));

    struct Case
    {
        float u, v, expectedU, expectedV;
    };
    // The small texture sits at (64, 0), 32 by 32, in the 128 by 64 atlas.
    for (const Case& c : {Case{0.0f, 0.0f, 0.5f, 0.0f}, Case{1.0f, 1.0f, 0.75f, 0.5f},
                          Case{1.5f, 0.25f, 0.625f, 0.125f}}) {
        float mu = c.u, mv = c.v;
        // For u the result is (64 + u * 32) / 128, so 1 gives 0.75. A u of 1.5 counts as its
        // fraction, 0.5, and gives 0.625, while exactly 1 is kept as the far edge and does not
        // wrap to 0.
        atlas.remapTextureCoordinate(mu, mv, *small);
        EXPECT_NEAR(mu, c.expectedU, 1e-4f) << c.u;
        EXPECT_NEAR(mv, c.expectedV, 1e-4f) << c.v;
    }

    quarn::core::RefPtr<VertexBuffer> vertices(Display::instance().createVertexBuffer(Display::Usage(5)));
    vertices->setFormat(VertexFormat::fromString("position(3f) texcoord0(2f)"));
    // Two vertices of five floats, position first, so the coordinates are at indices 3, 4 and 8,
    // 9.
    const float data[] = {0, 0, 0, 0.5f, 0.5f, 1, 1, 1, 1.0f, 0.0f};
    vertices->setSizeInBytes(sizeof data);
    {
        DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
        std::memcpy(lock.data(), data, sizeof data);
    }
    // This texture was never added, so the call must leave the buffer alone; any change would
    // spoil the values expected after the next call.
    atlas.remapTextureCoordinates(*vertices, *absent);
    atlas.remapTextureCoordinates(*vertices, *big);
    DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
    const float* out = lock.as<float>();
    // The big texture sits at (0, 0) and takes half the atlas width and its full height: u goes
    // from 0.5 to 0.25 and from 1 to 0.5, and v stays the same.
    EXPECT_NEAR(out[3], 0.25f, 1e-4f);
    EXPECT_NEAR(out[4], 0.5f, 1e-4f);
    EXPECT_NEAR(out[8], 0.5f, 1e-4f);
    EXPECT_EQ(out[0], 0.0f) << "positions stay";
}

} // namespace
} // namespace quarn::graphics
