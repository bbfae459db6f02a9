/*
 * Drives a RecordingDisplay, directly and through a shader, then reads back what it kept: matrix
 * stacks, clears, lights and a log of event strings. The fixture installs a new display as the
 * global instance for each test, because calls such as a shader's apply name no display. Event
 * logs are compared whole, so an extra, missing or reordered entry fails the test.
 */
#include <gtest/gtest.h>

#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "tests/support/recordingdisplay.h"

namespace {

using quarn::graphics::Color;
using quarn::graphics::Display;
using quarn::math::Matrix;
using quarn::test::MemoryRenderTarget;
using quarn::test::RecordingDisplay;

class TestDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Display::destroyDisplay();
        m_display = new RecordingDisplay;
        // m_display is a borrowed pointer: nothing here deletes it, and TearDown ends the display
        // through destroyDisplay.
        Display::setInstance(m_display);
    }
    void TearDown() override { Display::destroyDisplay(); }

    RecordingDisplay& display() { return *m_display; }

private:
    RecordingDisplay* m_display = nullptr;
};

TEST_F(TestDisplayTest, MatrixStacksPushMultiplyAndPop)
{
    display().loadMatrix(Display::MATRIX_MODELVIEW, Matrix::translationMatrix(1, 0, 0));
    display().pushMatrix(Display::MATRIX_MODELVIEW);
    display().multMatrix(Display::MATRIX_MODELVIEW, Matrix::translationMatrix(0, 2, 0));
    // The push copies the top, so the product still holds the x shift of 1 beside the new y shift
    // of 2; the pop then brings y back to 0.
    EXPECT_EQ(display().getMatrix(Display::MATRIX_MODELVIEW)(0, 3), 1.0f);
    EXPECT_EQ(display().getMatrix(Display::MATRIX_MODELVIEW)(1, 3), 2.0f);
    // The base matrix counts towards the depth, so one push gives 2. After the pop the base is
    // left, and popping that throws.
    EXPECT_EQ(display().stackDepth(Display::MATRIX_MODELVIEW), 2u);
    display().popMatrix(Display::MATRIX_MODELVIEW);
    EXPECT_EQ(display().getMatrix(Display::MATRIX_MODELVIEW)(1, 3), 0.0f);
    EXPECT_EQ(display().getMatrix(Display::MATRIX_PROJECTION)(0, 3), 0.0f) << "each kind has its own stack";
    EXPECT_THROW(display().popMatrix(Display::MATRIX_MODELVIEW), quarn::core::Exception);
}

TEST_F(TestDisplayTest, ClearsLightsDrawsAndStatesAreRecordedInOrder)
{
    display().clear(Display::CLEAR_ALL, Color::BLUE);
    display().setLight(1, nullptr);
    quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader);
    shader->getOrCreateLightState()->setEnabled(false);
    shader->apply(0, nullptr);
    // This empties the event log only; the clear and the light recorded above stay in lists of
    // their own and are checked below.
    display().events.clear();
    shader->getLightState()->setEnabled(true);
    shader->apply(0, nullptr);
    display().recordDraw("triangles", 12);
    EXPECT_EQ(display().events, (std::vector<std::string>{"apply LightState", "draw triangles 12"}));
    ASSERT_EQ(display().clears.size(), 1u);
    EXPECT_EQ(display().clears[0].color, Color::BLUE);
    ASSERT_EQ(display().lights.size(), 1u);
    EXPECT_EQ(display().lights[0].index, 1u);
}

TEST_F(TestDisplayTest, RenderTargetsKeepWhatTheyWereClearedTo)
{
    quarn::graphics::RenderTargetRefPtr target(display().createRenderTarget());
    // The cast is to a reference, so a target of another type throws here and fails the test
    // before memory is used.
    auto& memory = dynamic_cast<MemoryRenderTarget&>(*target);
    memory.setSize(4, 2);
    target->bind();
    target->clear(Display::CLEAR_FRAME_BUFFER | Display::CLEAR_DEPTH_BUFFER, Color::RED, 0.5f);
    target->unbind();
    // Pixel (3, 1) is the last of the 4 by 2 target, so a clear that stopped short would show.
    EXPECT_EQ(memory.pixel(3, 1), Color::RED);
    EXPECT_EQ(memory.depth(0, 0), 0.5f);
    EXPECT_EQ(memory.getViewport().width, 4);
    EXPECT_EQ(display().events,
              (std::vector<std::string>{"bind target1", "clear target1 3", "unbind target1"}));
}

} // namespace
