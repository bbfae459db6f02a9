/*
 * Checks where a BoxSizer puts a window's children and which sizes it gives them. layOut() builds
 * a new window and sizer, adds children and runs one layout; the short accessors then read
 * positions and sizes back by child index. The expected numbers follow from a gap of 2 before,
 * between and after the children. Vertical positions run downwards as negative numbers, so a
 * column's extent is negative and a row's is positive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "quarn/modules/gui/view/boxsizer.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using test::GuiTest;
using test::makeWindow;

class BoxSizerTest : public GuiTest
{
protected:
    // A window of the size with window children of the sizes, laid out.
    void layOut(BoxSizer::LayoutType type, float width, float height, const std::vector<float>& sizes,
                const std::vector<std::uint32_t>& proportions, int plainNodes = 0)
    {
        window = makeWindow("w", width, height);
        for (float size : sizes) {
            // Children are appended while window and sizer are replaced, so a test that calls this
            // twice must empty the vector in between, or index 0 still means a child of the
            // earlier window.
            children.push_back(makeWindow("c", size, size));
            window->addChild(children.back().get());
        }
        for (int i = 0; i < plainNodes; ++i)
            window->addChild(new quarn::objects::Node);
        sizer = new BoxSizer(type);
        for (std::uint32_t p : proportions)
            sizer->addProportion(p);
        window->setSizer(sizer.get());
        sizer->layout();
    }
    float y(std::size_t i) const { return children[i]->getTranslation().y; }
    float x(std::size_t i) const { return children[i]->getTranslation().x; }
    float height(std::size_t i) const { return children[i]->getWindowModel()->getHeight(); }
    float width(std::size_t i) const { return children[i]->getWindowModel()->getWidth(); }

    quarn::core::RefPtr<Window> window;
    std::vector<quarn::core::RefPtr<Window>> children;
    BoxSizerRefPtr sizer;
};

TEST_F(BoxSizerTest, AColumnSharesTheRoomLeftByFixedChildren)
{
    layOut(BoxSizer::VERTICAL, 100, 100, {20, 10, 10}, {0, 1, 3});
    // Four gaps of 2 and the fixed 20 leave 72, split 1 : 3 into 18 and 54. The second child
    // starts at -2 - 20 - 2 = -24, the third at -24 - 18 - 2 = -44.
    const float ys[] = {-2, -24, -44}, heights[] = {20, 18, 54};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(y(i), ys[i]) << i;
        EXPECT_EQ(height(i), heights[i]) << i;
        EXPECT_EQ(x(i), 2.0f) << i;
        EXPECT_EQ(width(i), 96.0f) << i;
    }
    EXPECT_EQ(sizer->getExtent(), -100.0f);
    EXPECT_EQ(window->getWindowModel()->getHeight(), 100.0f);
}

TEST_F(BoxSizerTest, ARowSharesTheWidth)
{
    layOut(BoxSizer::HORIZONTAL, 100, 40, {20, 10}, {0, 1});
    EXPECT_EQ(x(0), 2.0f);
    EXPECT_EQ(x(1), 24.0f);
    // 100 less the fixed 20 and three gaps of 2.
    EXPECT_EQ(width(1), 74.0f);
    EXPECT_EQ(height(0), 36.0f);
    EXPECT_EQ(y(1), -2.0f);
    EXPECT_EQ(sizer->getExtent(), 100.0f);
}

TEST_F(BoxSizerTest, EdgeCases)
{
    // No children: the column's height becomes the spacing.
    layOut(BoxSizer::VERTICAL, 100, 100, {}, {});
    EXPECT_EQ(sizer->getExtent(), -2.0f);
    EXPECT_EQ(window->getWindowModel()->getHeight(), 2.0f);
    children.clear();

    // Plain nodes widen the gaps but are neither placed nor counted.
    layOut(BoxSizer::VERTICAL, 100, 100, {20, 10}, {0, 1}, 2);
    // Two windows and two plain nodes make five gaps.
    EXPECT_EQ(height(1), 100.0f - 20.0f - 2.0f * 5.0f);
    children.clear();

    // All proportions 0: everyone keeps their size.
    layOut(BoxSizer::VERTICAL, 100, 100, {20, 30}, {});
    EXPECT_EQ(height(0), 20.0f);
    EXPECT_EQ(height(1), 30.0f);
    EXPECT_EQ(y(1), -24.0f);
    EXPECT_EQ(window->getWindowModel()->getHeight(), 56.0f);
    children.clear();

    // Extra entries count in the weights.
    layOut(BoxSizer::VERTICAL, 100, 100, {10}, {1, 3});
    // The weights add up to 4 although one child exists, so it gets 96 / 4 = 24 and not the whole
    // 96.
    EXPECT_EQ(height(0), (100.0f - 4.0f) / 4.0f);
    children.clear();
}

TEST_F(BoxSizerTest, AChildKeepingItsHeightStillAdvancesByItsShare)
{
    window = makeWindow("w", 100, 100);
    for (int i = 0; i < 2; ++i) {
        children.push_back(makeWindow("c", 10, 10));
        window->addChild(children.back().get());
    }
    children[0]->getWindowModel()->setMaxSize(50, 30);
    sizer = new BoxSizer;
    sizer->addProportion(1);
    sizer->addProportion(1);
    window->setSizer(sizer.get());
    sizer->layout();
    // The share is (100 - 3 * 2) / 2 = 47, above the maximum height of 30. The child is not cut to
    // 30 but keeps its 10, and the next one is placed as if it had taken the 47.
    EXPECT_EQ(height(0), 10.0f);
    EXPECT_EQ(y(1), -2.0f - 47.0f - 2.0f);
}

TEST_F(BoxSizerTest, TheOffsetMovesAColumnButNotItsHeight)
{
    layOut(BoxSizer::VERTICAL, 100, 100, {20}, {});
    sizer->setOffset(10);
    sizer->layout();
    EXPECT_EQ(y(0), -12.0f);
    // Extent and height are 2 + 20 + 2 and leave out the 10, though the child has moved by it.
    EXPECT_EQ(sizer->getExtent(), -24.0f);
    EXPECT_EQ(window->getWindowModel()->getHeight(), 24.0f);
}

TEST_F(BoxSizerTest, ANestedTreeIsLaidOutInOnePass)
{
    layOut(BoxSizer::VERTICAL, 100, 100, {20}, {1});
    auto grandChild = makeWindow("g", 5, 5);
    children[0]->addChild(grandChild.get());
    BoxSizerRefPtr inner = new BoxSizer(BoxSizer::HORIZONTAL);
    inner->addProportion(1);
    children[0]->setSizer(inner.get());
    // No layout() call follows, so setSize() alone has to reach both sizers: 60 - 4 = 56 for the
    // child, then 56 - 4 = 52 for the grandchild.
    window->setSize(60, 100);
    EXPECT_EQ(width(0), 56.0f);
    EXPECT_EQ(grandChild->getWindowModel()->getWidth(), 52.0f);
}

} // namespace
} // namespace quarn::gui
