#include "quarn/visuals/text.h"

#include <algorithm>
#include <vector>

#include "tests/quarn/visuals/visualsglfixture.h"

namespace quarn::visuals::test {
namespace {

using TextGLTest = VisualsGLFixture;

// Where the red pixels of a frame lie, and how much of the blue background
// shows inside their box.
struct Coverage
{
    int lit = 0;
    int minX = VisualsGLFixture::SIZE, maxX = -1, minY = VisualsGLFixture::SIZE, maxY = -1;
    int backgroundInside = 0;
};

Coverage redCoverage()
{
    constexpr int SIZE = VisualsGLFixture::SIZE;
    std::vector<unsigned char> frame(std::size_t(SIZE) * SIZE * 4);
    glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    auto at = [&](int x, int y) { return &frame[(std::size_t(y) * SIZE + std::size_t(x)) * 4]; };
    Coverage c;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            if (at(x, y)[0] > 200 && at(x, y)[2] < 55) {
                ++c.lit;
                c.minX = std::min(c.minX, x);
                c.maxX = std::max(c.maxX, x);
                c.minY = std::min(c.minY, y);
                c.maxY = std::max(c.maxY, y);
            }
    for (int y = c.minY; y <= c.maxY; ++y)
        for (int x = c.minX; x <= c.maxX; ++x)
            if (at(x, y)[0] < 55 && at(x, y)[2] > 200)
                ++c.backgroundInside;
    return c;
}

// Red text in the built-in font at z = -24, where the view spans 48 units
// over 64 pixels (4/3 pixels a unit): a 12 by 22 cell is 16 by 29 pixels.
// The node sits in the middle of the view, so the alignment decides on
// which side of the centre the glyphs fall, and a second line goes below.
// Only the glyphs' strokes are drawn: the background shows between them.
TEST_F(TextGLTest, AlignedTextDrawsTheGlyphsOfTheFontOnItsSideOfTheNode)
{
    struct Case
    {
        const char16_t* text;
        Text::Alignment alignment;
        float nodeY;
        int minX, maxX;  // the pixel columns the cells cover
        int minY, maxY;  // and rows
    };
    const Case cases[] = {
        {u"H", Text::LEFT, 0, 32, 47, 17, 46},
        {u"H", Text::RIGHT, 0, 16, 31, 17, 46},
        {u"HH", Text::CENTER, 0, 16, 47, 17, 46},
        {u"H\nH", Text::LEFT, 11, 32, 47, 3, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << ", " << c.maxY - c.minY << " rows");
        TextRefPtr text = new Text;
        text->setText(c.text);
        text->setAlignment(c.alignment);
        text->setColor(quarn::graphics::Color(1, 0, 0, 1));
        quarn::objects::Node* node = add(text.get(), quarn::math::Vector(0, c.nodeY, -24, 1));
        draw(quarn::graphics::Color(0, 0, 1, 1));
        const Coverage coverage = redCoverage();
        EXPECT_GT(coverage.lit, 30);
        EXPECT_GE(coverage.minX, c.minX);
        EXPECT_LE(coverage.maxX, c.maxX);
        EXPECT_GE(coverage.minY, c.minY);
        EXPECT_LE(coverage.maxY, c.maxY);
        // Every glyph shows: the strokes reach near the ends of the cells.
        EXPECT_LE(coverage.minX, c.minX + 4);
        EXPECT_GE(coverage.maxX, c.maxX - 4);
        EXPECT_LE(coverage.minY, c.minY + 10);
        EXPECT_GE(coverage.maxY, c.maxY - 10);
        EXPECT_GT(coverage.backgroundInside, coverage.lit / 2) << "the cells are not filled";
        m_scene->removeChild(node);
    }
}

} // namespace
} // namespace quarn::visuals::test
