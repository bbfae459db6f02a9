/*
 * Checks how text is measured, turned into glyph quads, clipped, aligned and mapped between
 * character indices and positions. Setters change the text's state, and updateMeshIfDirty must run
 * before the glyph count or vertices are read, because it brings the mesh up to date. Expected
 * values follow from the fixture font, whose lines are 10 high, plus the half pixel by which built
 * vertices are moved. Clipping shows up twice: in which glyphs are built at all, and in the clip
 * planes of the material's cull state.
 */
#include <gtest/gtest.h>

#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/gui/view/guitext.h"
#include "tests/quarn/modules/gui/guifixture.h"
#include "tests/support/logcapture.h"

namespace quarn::gui {
namespace {

using test::GuiTest;

class GuiTextTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        text = new GuiText;
        text->setFont(font.get());
    }
    // x and y of vertex i of the built mesh.
    std::pair<float, float> vertex(std::uint32_t i)
    {
        // A vertex takes five floats, of which x and y come first. A glyph has four vertices, so
        // glyph n starts at vertex 4 * n.
        auto* buffer = text->getVertexBuffer();
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ);
        const float* v = lock.as<float>() + 5 * i;
        return {v[0], v[1]};
    }
    const quarn::graphics::CullState* cull() const { return text->getMaterial()->shader()->getCullState(); }

    quarn::graphics::FontRefPtr font = test::fixtureFont();
    GuiTextRefPtr text;
};

TEST_F(GuiTextTest, MeasuresWidthsAndHeights)
{
    struct Case
    {
        const char16_t* text;
        float spacing;
        std::int32_t width;
    };
    // The widths fit an 'a' of 7, the spacing, and the last glyph's box of 8 in place of its
    // advance of 6, cut to a whole number: 7 + 0.9 + 8 = 15.9 gives 15. Of several lines the
    // widest counts: 7 + 6 + 8 = 21.
    const Case cases[] = {{u"ab", 0.9f, 15}, {u"ab", 1.5f, 16}, {u"ab\nabc", 0.0f, 21}, {u"", 1.0f, 0},
                          {u"a\u0001", 0.0f, 12}};
    for (const Case& c : cases) {
        text->setSpacing(c.spacing);
        EXPECT_EQ(text->textWidth(c.text), c.width) << c.spacing;
    }
    EXPECT_EQ(text->textHeight(u""), 10.0f);
    EXPECT_EQ(text->textHeight(u"a\nb\nc"), 30.0f);
    // Line spacing goes between lines and not after the last: 3 * 10 + 2 * 2 = 34. An empty text
    // still has the height of one line.
    text->setLineSpacing(2);
    EXPECT_EQ(text->textHeight(u"a\nb\nc"), 34.0f);
}

TEST_F(GuiTextTest, ClippingPositionsAreWholeAndNotNegative)
{
    struct Case
    {
        float given, stored;
    };
    // Halves round up, and negative positions become 0.
    for (const Case& c : {Case{-3.7f, 0}, Case{2.5f, 3}, Case{2.4f, 2}}) {
        text->setClippingPositionX(c.given);
        text->setClippingPositionY(c.given);
        EXPECT_EQ(text->getClippingPositionX(), c.stored) << c.given;
        EXPECT_EQ(text->getClippingPositionY(), c.stored) << c.given;
    }
    // The loop leaves position 2 stored; glyphs are kept from 10 units left of it.
    EXPECT_EQ(text->glyphWindowLeft(), 2.0f - 10.0f);
}

TEST_F(GuiTextTest, OnlyGlyphsNearTheClippingRectangleAreBuilt)
{
    text->setSpacing(0);
    text->setText(std::u16string(30, u'x'));
    text->setClippingWidth(100);
    text->updateMeshIfDirty();
    // Cells of 6 from x = 0: those ending by 110 are kept.
    EXPECT_EQ(text->builtGlyphCount(), 18u);
    EXPECT_EQ(text->getVertexBuffer()->getVertexCount(), 72u);
    EXPECT_EQ(text->indexBuffer()->getIndexCount(), 108u);
    // Bits 0 to 2: a clipping width switches on plane 2, whose distance is the width less 2. A
    // clipping height uses plane 3 in the same way, as the next test shows with mask 0xB.
    EXPECT_EQ(cull()->getClipPlaneMask(), 0x7u);
    EXPECT_EQ(cull()->getClipPlane(2).distance, 98.0f);
    EXPECT_EQ(cull()->getClipPlane(0).distance, -1.0f);

    // The kept range is now 30 - 10 = 20 to 30 + 100 + 10 = 140. Cell 3 starts at 18 and is
    // dropped, cell 4 starts at 24, and cell 22 ends at 138, which leaves 19 cells.
    text->setClippingPositionX(30);
    text->updateMeshIfDirty();
    EXPECT_EQ(text->builtGlyphCount(), 19u);
    // The first kept cell starts at x = 24, drawn 30 to the left.
    EXPECT_EQ(vertex(0).first, 24.0f - 30.0f + 0.5f);
}

TEST_F(GuiTextTest, LinesOutsideTheClippingHeightAreSkipped)
{
    std::u16string lines;
    for (int i = 0; i < 50; ++i)
        lines += u"ab\n";
    text->setText(lines);
    text->setClippingHeight(20);
    text->setClippingPositionY(30);
    text->updateMeshIfDirty();
    // Four lines of two glyphs. Just two lines of 10 fit into the height of 20, so some beyond the
    // rectangle are built as well.
    EXPECT_EQ(text->builtGlyphCount(), 8u);
    EXPECT_EQ(cull()->getClipPlaneMask(), 0xBu);
    EXPECT_EQ(cull()->getClipPlane(3).distance, 18.0f);
}

TEST_F(GuiTextTest, GlyphsHangFromTheReferenceCharacter)
{
    text->setSpacing(0);
    text->setText(u"ab\na");
    text->updateMeshIfDirty();
    ASSERT_EQ(text->builtGlyphCount(), 3u);
    // Reference 9 − 2; glyphs 8 high with no top offset; moved by half a pixel.
    EXPECT_EQ(vertex(0), std::make_pair(0.5f, 7.5f));
    // Vertices run from top left to bottom left to bottom right. Vertex 8 begins the second line's
    // 'a', one line height lower: 7.5 - 10 = -2.5.
    EXPECT_EQ(vertex(1), std::make_pair(0.5f, -0.5f));
    EXPECT_EQ(vertex(2), std::make_pair(7.5f, -0.5f));
    EXPECT_EQ(vertex(4).first, 7.5f);
    EXPECT_EQ(vertex(8), std::make_pair(0.5f, -2.5f));
    text->align(0);
    EXPECT_EQ(vertex(0).first, 0.5f - 8.0f);
    EXPECT_EQ(vertex(6).first, 15.5f - 8.0f);
    // The right edge as near x = 0 as a shift by whole pixels takes it.
    text->align(2);
    EXPECT_EQ(vertex(6).first, -0.5f);
}

TEST_F(GuiTextTest, CaretsAndHitTests)
{
    text->setSpacing(0);
    text->setText(u"ab\ncd");
    // The line break takes an index of its own, so 4 is the place between 'c' and 'd': 1 for the
    // line's start plus 6 for 'c'.
    const quarn::math::Vector caret = text->cursorPosition(4);
    EXPECT_EQ(caret.x, 7.0f);
    EXPECT_EQ(caret.y, -20.0f);
    EXPECT_EQ(text->cursorPosition(0).x, 1.0f);
    struct Case
    {
        float x, y;
        std::int32_t index;
    };
    // A point right of a line gives that line's end, which for the first line is 2, before the
    // break. A point below the last line gives the end of the text, 5.
    for (const Case& c : {Case{100, -5, 2}, Case{3, -5, 0}, Case{8, -15, 4}, Case{3, -15, 3}, Case{100, -15, 5},
                          Case{3, -45, 5}})
        EXPECT_EQ(text->hitTest(c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST_F(GuiTextTest, AFontWithoutNameWarnsAndAnEmptyTextBuildsNothing)
{
    text->setText(u"");
    text->updateMeshIfDirty();
    EXPECT_EQ(text->getSubMeshes().size(), 0u);
    // The capture must exist before the mesh is built, since the warning is looked for after that
    // update.
    quarn::test::LogCapture log;
    quarn::graphics::FontRefPtr unnamed = test::fixtureFont();
    unnamed->setName("");
    text->setFont(unnamed.get());
    text->setText(u"a");
    text->updateMeshIfDirty();
    EXPECT_NE(log.text().find("Font has no name"), std::string::npos);
    text->clearStateFlags();
    EXPECT_EQ(cull()->getClipPlaneMask(), 0u);
}

} // namespace
} // namespace quarn::gui
