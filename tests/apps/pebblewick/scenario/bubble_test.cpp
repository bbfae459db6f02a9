#include "apps/pebblewick/scenario/bubble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "apps/pebblewick/scenario/bubblecontroller.h"
#include "apps/pebblewick/scenario/weenie.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/grid.h"
#include "tests/apps/pebblewick/scenario/speechtestsupport.h"

namespace bubble_test {
namespace {

using quarn::core::RefPtr;
using quarn::math::Vector;
using quarn::pebblewick::Bubble;
using quarn::pebblewick::BubbleRefPtr;
using quarn::pebblewick::Weenie;

class BubbleTest : public ::testing::Test, public quarn::pebblewick::test::SpeechFixture
{
protected:
    BubbleRefPtr bubble(const std::wstring& text, bool status = false, int location = Bubble::TOP)
    {
        return BubbleRefPtr(new Bubble(director().getActor("pellix"), text, location, 0.0f, status, 1.0));
    }
    // The speaker's node somewhere the stage camera (at the origin, looking
    // down -z) sees it.
    void speakerAt(float x, float y, float z)
    {
        level.camera->setFov(90.0f);
        level.camera->setWidth(WIDTH);
        level.camera->setHeight(HEIGHT);
        world.nodes["pellix"]->setTranslationXYZ(x, y, z);
    }
};

TEST_F(BubbleTest, TheSizeClassIsTheNearestFitAndTheEarlierRowOnATie)
{
    const struct
    {
        float width;
        float height;
        int row;
    } cases[] = {
        {380.0f, 120.0f, 1}, // 7 + 11 against 7 + 267 for row 0
        {0.0f, 5.0f, 8},     // an empty text: one row's gap
        {387.0f, 387.0f, 0}, {131.0f, 131.0f, 4}, {3.0f, 3.0f, 8}, {1000.0f, 1000.0f, 0},
        {259.0f, 3.0f, 2},   // halfway between rows 2 and 5
        {131.0f, 259.0f, 3}, // halfway between rows 3 and 4
        {67.0f, 67.0f, 4},   // halfway between rows 4 and 8
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bubble::sizeClass(c.width, c.height), c.row) << c.width << " x " << c.height;
    EXPECT_EQ(Bubble::textureKey(1), "textures.bubbles.bubble_512x256");
    EXPECT_EQ(Bubble::textureKey(8), "textures.bubbles.bubble_128x128");
}

// An empty text at scale 0.75: the margin alone (93.75), the text's corner
// inside it, the banner overhanging the left and top edges, ">" hidden.
TEST_F(BubbleTest, ABubbleIsItsTextPlusTheMarginWithBannerAndHiddenPrompt)
{
    quarn::graphics::Texture* background = picture("textures.bubbles.bubble_128x128", 128, 128);
    const BubbleRefPtr empty = bubble(L"");
    const float margin = 125.0f * SCALE;
    const float spacing = 3.75f;
    EXPECT_EQ(empty->getSizeClass(), 8);
    EXPECT_FLOAT_EQ(empty->getWidth(), margin);
    EXPECT_FLOAT_EQ(empty->getHeight(), spacing + margin);
    const Vector textAt = empty->getText()->getTranslation();
    EXPECT_FLOAT_EQ(textAt.x, margin / 2 - empty->getWidth() / 2);
    EXPECT_FLOAT_EQ(textAt.y, empty->getHeight() / 2 - margin / 2);
    auto* grid = dynamic_cast<quarn::objects::Grid*>(empty->getVisual());
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid->getWidth(), empty->getWidth());
    auto* shader = dynamic_cast<quarn::graphics::Shader*>(grid->getMaterial());
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(shader->getTextureState(), nullptr);
    EXPECT_EQ(shader->getTextureState()->textureUnit(0).getTexture().get(), background);

    const float bw = 326.4f * SCALE;
    const float bh = 81.6f * SCALE;
    EXPECT_NEAR(empty->getBannerOffsetX(), 0.1f * bw, 1e-3f);
    EXPECT_NEAR(empty->getBannerOffsetY(), 0.2142857f * bh, 1e-3f);
    const Vector bannerAt = empty->getBanner()->getTranslation();
    EXPECT_NEAR(bannerAt.x - bw / 2, -empty->getWidth() / 2 - 0.1f * bw, 1e-3f) << "left edge beyond the bubble's";
    EXPECT_TRUE(empty->getPrompt()->isHidden());

    EXPECT_EQ(empty->getTailNode(), nullptr);
    empty->showTail();
    quarn::objects::Node* tail = empty->getTailNode();
    ASSERT_NE(tail, nullptr);
    tail->hide(true, true);
    empty->showTail();
    EXPECT_EQ(empty->getTailNode(), tail) << "one tail only";
    EXPECT_FALSE(tail->isHidden());
    EXPECT_EQ(tail->getTranslation().z, -10.0f) << "behind the background";
    EXPECT_NE(dynamic_cast<Weenie*>(tail->getVisual()), nullptr);
}

// A target 160 to the right of the bubble's centre: ten points 10 apart,
// the last at 90; a strip of 54 vertices, half width 15 at 1024 lines,
// the same along the whole tail.
TEST_F(BubbleTest, TheTailRunsNineSixteenthsTowardsItsTargetAtAnEvenWidth)
{
    quarn::graphics::Display::instance().resize(1024, 1024);
    const BubbleRefPtr owner = bubble(L"");
    owner->setTranslationXYZ(40.0f, 20.0f, 0.0f);
    RefPtr<Weenie> tail(new Weenie(Vector(200.0f, 20.0f, 0.0f, 1.0f), owner.get()));
    const auto& points = tail->getPath().getControlPoints();
    ASSERT_EQ(points.size(), 10u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].values[0], 10.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(points[i].values[1], 0.0f);
    }
    EXPECT_FLOAT_EQ(tail->halfWidth(), 15.0f);

    tail->updateMeshIfDirty();
    quarn::graphics::VertexBuffer* vertices = tail->getVertexBuffer();
    ASSERT_NE(vertices, nullptr);
    ASSERT_EQ(vertices->getCount(), 54u);
    const quarn::graphics::VertexFormat format = vertices->getFormat();
    EXPECT_EQ(format.getFlags(), 259u);
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
    const std::uint8_t* data = lock.as<std::uint8_t>();
    auto at = [&](int vertex, int slot) {
        return reinterpret_cast<const float*>(data + vertex * format.getStride() + format.getOffset(slot));
    };
    for (int segment = 0; segment < 9; ++segment) {
        const int first = segment * 6;
        // p + a and p - a: across the tail, 2 half widths apart.
        const float* left = at(first, quarn::graphics::VertexFormat::SLOT_POSITION);
        const float* right = at(first + 1, quarn::graphics::VertexFormat::SLOT_POSITION);
        EXPECT_NEAR(left[1] - right[1], 30.0f, 1e-3f) << segment;
        EXPECT_NEAR(left[0], 10.0f * static_cast<float>(segment), 1e-3f);
        EXPECT_FLOAT_EQ(at(first, quarn::graphics::VertexFormat::SLOT_TEXTURE_COORD0)[1], segment / 9.0f);
        EXPECT_FLOAT_EQ(at(first + 2, quarn::graphics::VertexFormat::SLOT_TEXTURE_COORD0)[1], (segment + 1) / 9.0f);
    }
}

// Aimed at its own bubble's centre, the tail has no direction; it lies
// flat rather than being built of undefined numbers.
TEST_F(BubbleTest, ATailAimedAtItsOwnBubblesCentreStaysFinite)
{
    const BubbleRefPtr owner = bubble(L"");
    RefPtr<Weenie> tail(new Weenie(Vector(0.0f, 0.0f, 0.0f, 1.0f), owner.get()));
    tail->updateMeshIfDirty();
    quarn::graphics::VertexBuffer* vertices = tail->getVertexBuffer();
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
    const auto* data = lock.as<std::uint8_t>();
    for (std::uint32_t vertex = 0; vertex < vertices->getCount(); ++vertex) {
        const auto* position = reinterpret_cast<const float*>(data + vertex * vertices->getFormat().getStride());
        EXPECT_TRUE(std::isfinite(position[0]) && std::isfinite(position[1])) << vertex;
    }
}

// Anchors far off the screen are clamped: inside the display, with room
// for the banner to the left and above, below the bars in a cutscene and
// inside the frame of retro levels.
TEST_F(BubbleTest, TheControllerKeepsTheBubbleOnTheScreenWithItsBanner)
{
    const BubbleRefPtr shown = bubble(L"");
    const float w = shown->getWidth() / 2;
    const float h = shown->getHeight() / 2;
    const float a = shown->getBannerOffsetX();
    const float b = shown->getBannerOffsetY();
    const float W = WIDTH / 2;
    const struct
    {
        const char* where;
        Vector node;
        bool cutscene;
        bool retro;
        float x;
        float y;
    } cases[] = {
        {"left below", Vector(-1000.0f, -1000.0f, -10.0f), false, false, a - W + w, -HEIGHT / 2 + h},
        {"right above", Vector(1000.0f, 1000.0f, -10.0f), false, false, W - w, HEIGHT / 2 - h - b},
        {"above in a cutscene", Vector(1000.0f, 1000.0f, -10.0f), true, false, W - w, 0.4f * HEIGHT - 0.8f * h - b},
        {"below in a cutscene", Vector(-1000.0f, -1000.0f, -10.0f), true, false, a - W + w, -0.4f * HEIGHT + h},
        {"left in a retro level", Vector(-1000.0f, 0.0f, -10.0f), false, true, a - W + 50.0f + w, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        speakerAt(c.node.x, c.node.y, c.node.z);
        director().setFrozen(c.cutscene);
        level.retro = c.retro;
        shown->update(0.0, 0.1);
        EXPECT_NEAR(shown->getTranslation().x, c.x, 1e-2f);
        if (c.y != 0.0f) {
            EXPECT_NEAR(shown->getTranslation().y, c.y, 1e-2f);
        }
    }
}

// A dialogue bubble overlapping the status bubble goes above it; the status
// bubble itself is never pushed.
TEST_F(BubbleTest, ADialogueBubbleMovesAboveTheStatusBubble)
{
    speakerAt(-1000.0f, -1000.0f, -10.0f);
    director().showBubbleText("pellix", L"", 1.0f);
    Bubble* status = director().getStatusBubble();
    ASSERT_NE(status, nullptr);
    const BubbleRefPtr line = bubble(L"", false, Bubble::BOTTOM_LEFT);
    director().getBarController()->getRoot()->addChild(line.get());
    status->update(0.0, 0.1);
    line->update(0.0, 0.1);
    const float h = line->getHeight() / 2;
    const float bottom = -HEIGHT / 2 + h;
    EXPECT_NEAR(status->getTranslation().y, bottom, 1e-2f);
    // Both clamped to the same corner: the overlap is one whole height.
    EXPECT_NEAR(line->getTranslation().y, bottom + 2 * h + line->getBannerOffsetY(), 1e-2f);

    speakerAt(1000.0f, -1000.0f, -10.0f);
    line->update(0.0, 0.1);
    EXPECT_NEAR(line->getTranslation().y, bottom, 1e-2f) << "side by side, no overlap";
}

TEST_F(BubbleTest, TheTailAimsAtTheSpeakerClampedToTheScreen)
{
    // The player's anchor sits 0.25 above the node.
    speakerAt(-1000.0f, -0.25f, -10.0f);
    const BubbleRefPtr shown = bubble(L"");
    shown->showTail();
    shown->update(0.0, 0.1);
    auto* tail = dynamic_cast<Weenie*>(shown->getTailNode()->getVisual());
    ASSERT_NE(tail, nullptr);
    EXPECT_FLOAT_EQ(tail->getTarget().x, -WIDTH / 2);
    EXPECT_NEAR(tail->getTarget().y, 0.0f, 1e-3f);
    const float last = tail->getPath().getControlPoints().back().values[0];
    EXPECT_NEAR(last, (-WIDTH / 2 - shown->getTranslation().x) * 0.5625f, 1e-2f);
}

} // namespace
} // namespace bubble_test
