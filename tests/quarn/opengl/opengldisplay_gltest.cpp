/*
 * Runs the operations of the X11 OpenGL display and compares them with what OpenGL itself reports
 * through its get calls and glReadPixels(). Each test works on a display newly opened by SetUp(),
 * 32 pixels square with a depth buffer. Several tests first change raw OpenGL state behind the
 * display and then check that the next display call overrides it, or leaves it alone. Others check
 * the render state cache, whose entries must be dropped once a clear has changed the state they
 * describe.
 */
#include "quarn/opengl/opengldisplay.h"

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>
#include <vector>

#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/graphicsexception.h"
#include "quarn/graphics/pixelformatexception.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/shader.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/light.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

namespace quarn::opengl {
namespace {

using quarn::graphics::Color;
using quarn::graphics::Display;
using quarn::graphics::DisplayMode;
using quarn::graphics::PixelFormat;
using quarn::math::Matrix;

// OpenGL counts y from the bottom row, so a position measured from the top has to be converted
// before it is passed in.
std::array<unsigned char, 4> readPixel(int x, int y)
{
    std::array<unsigned char, 4> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// Compares with a tolerance of a few float steps, since the matrices may come back from the
// driver. Naming the element helps to tell a transposed matrix from a wrong value.
void expectMatrix(const Matrix& actual, const Matrix& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(actual.elements[i], expected.elements[i]) << "element " << i;
}

// The display operations on the window display's context.
class OpenGLDisplayTest : public ::testing::Test
{
protected:
    static constexpr int SIZE = 32;

    void SetUp() override
    {
        m_display = x11::createX11OpenGLDisplay();
        DisplayMode mode(SIZE, SIZE, PixelFormat::RGBA8888);
        // Depth bits are requested explicitly because two of the tests read depth values back.
        mode.depthBits = 24;
        m_display->open(mode);
        ASSERT_TRUE(m_display->isOpen());
    }

    // Clearing the instance is the only clean-up; m_display is a plain pointer and must not be
    // used after it.
    void TearDown() override { Display::setInstance(nullptr); }

    OpenGLDisplay* m_display = nullptr;
};

TEST_F(OpenGLDisplayTest, MatrixStacksFollowTheKinds)
{
    const Matrix translation = Matrix::translationMatrix(1.0f, 2.0f, 3.0f);
    const Matrix scale = Matrix::scaleMatrix(2.0f, 2.0f, 2.0f);
    m_display->loadMatrix(Display::MATRIX_PROJECTION, scale);
    m_display->loadMatrix(Display::MATRIX_MODELVIEW, translation);
    m_display->pushMatrix(Display::MATRIX_MODELVIEW);
    m_display->multMatrix(Display::MATRIX_MODELVIEW, scale);
    // The elements run column by column. The new matrix is multiplied on the right, so points are
    // scaled first and then moved, and the translation stays 1, 2, 3. In the other order it would
    // be 2, 4, 6.
    const float scaledThenMoved[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    expectMatrix(m_display->getMatrix(Display::MATRIX_MODELVIEW), Matrix(scaledThenMoved));
    expectMatrix(m_display->getMatrix(Display::MATRIX_MODELVIEW_PROJECTION), scale * Matrix(scaledThenMoved));
    // The pop brings back the matrix saved before the multiplication, and only on the modelview
    // stack; the projection must still be the scale.
    m_display->popMatrix(Display::MATRIX_MODELVIEW);
    expectMatrix(m_display->getMatrix(Display::MATRIX_MODELVIEW), translation);
    expectMatrix(m_display->getMatrix(Display::MATRIX_PROJECTION), scale);
    // The view has no matrix of its own, and leaves the matrix mode alone.
    m_display->loadMatrix(Display::MATRIX_VIEW, translation);
    expectMatrix(m_display->getMatrix(Display::MATRIX_VIEW), Matrix::IDENTITY);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The pop above worked on the modelview stack, so this mode shows that loading the view
    // switched to no other one.
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(OpenGLDisplayTest, DepthOnlyClearKeepsColourAndReappliesDepthState)
{
    m_display->clear(Display::CLEAR_FRAME_BUFFER, Color(0.0f, 0.0f, 1.0f, 1.0f));
    quarn::graphics::Shader& current = m_display->renderStateCache().getCurrentStates();
    quarn::graphics::RenderStateRefPtr depth(m_display->createDepthBufferState());
    // Makes the depth state count as current, so that the clear has an entry to drop.
    current.setRenderStateByID(depth.get());
    // glClear() obeys the depth mask and uses the stored clear value. With the mask off and 0.25
    // stored, clear() has to open the mask and set 1.0 itself.
    glDepthMask(GL_FALSE);
    glClearDepth(0.25);
    // The red passed here must have no effect, because only the depth bit is set; the pixel stays
    // blue.
    m_display->clear(Display::CLEAR_DEPTH_BUFFER, Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(readPixel(4, 4), (std::array<unsigned char, 4>{0, 0, 255, 255}));
    GLfloat clearDepth = 0.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0f);
    GLfloat depthValue = 0.0f;
    glReadPixels(4, 4, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depthValue);
    EXPECT_EQ(depthValue, 1.0f);
    // The clear changed the depth mask, so the cached entry no longer describes OpenGL. With the
    // entry gone, the next depth state is sent again instead of being skipped as unchanged.
    EXPECT_EQ(current.getRenderState(quarn::graphics::RenderState::ID_DEPTH_BUFFER), nullptr);
}

// A window that is only there to be hit writes no colour; the frame after
// it still clears to the colour asked for, and the next shader without a
// fill state of its own sends the default back.
TEST_F(OpenGLDisplayTest, ColourClearWritesThroughAMaskedFillState)
{
    m_display->clear(Display::CLEAR_FRAME_BUFFER, Color(0.0f, 0.0f, 1.0f, 1.0f));
    quarn::graphics::RenderStateCache& cache = m_display->renderStateCache();
    quarn::graphics::RenderStateRefPtr fill(m_display->createFillState());
    // Mask 0 switches off all four channels. glClear() obeys this mask too, so without opening it
    // the red clear below would leave the pixel blue.
    static_cast<quarn::graphics::FillState&>(*fill).setColorMask(0);
    ASSERT_TRUE(cache.applyState(fill.get(), quarn::graphics::RenderState::ID_FILL));
    m_display->clear(Display::CLEAR_FRAME_BUFFER, Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(readPixel(4, 4), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    EXPECT_EQ(cache.getCurrentStates().getRenderState(quarn::graphics::RenderState::ID_FILL), nullptr);
    // Passing null asks for the default state, and true confirms that it was applied. The query
    // below then finds all four channels writable.
    EXPECT_TRUE(cache.applyState(nullptr, quarn::graphics::RenderState::ID_FILL));
    GLboolean writes[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, writes);
    EXPECT_TRUE(writes[0] && writes[1] && writes[2] && writes[3]);
}

TEST_F(OpenGLDisplayTest, FrameBufferClearsTheWindowInTheDisplayViewport)
{
    quarn::graphics::RenderTarget* frameBuffer = m_display->getFrameBuffer();
    ASSERT_NE(frameBuffer, nullptr);
    // Shrinks the viewport behind the display, so that bind() has to send the full size again.
    glViewport(0, 0, 4, 4);
    frameBuffer->bind();
    EXPECT_EQ(frameBuffer->getViewport(), quarn::graphics::Viewport(0, 0, SIZE, SIZE));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], SIZE);
    frameBuffer->clear(Display::CLEAR_FRAME_BUFFER | Display::CLEAR_DEPTH_BUFFER, Color(0.0f, 1.0f, 1.0f, 1.0f),
                       0.5f);
    // The far corner lies outside the 4 by 4 area set above, so its colour shows that the whole
    // window was cleared.
    EXPECT_EQ(readPixel(SIZE - 1, SIZE - 1), (std::array<unsigned char, 4>{0, 255, 255, 255}));
    GLfloat depthValue = 0.0f;
    glReadPixels(1, 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depthValue);
    // A 24-bit depth buffer stores steps of about 6e-8, so 0.5 comes back only nearly exact.
    EXPECT_NEAR(depthValue, 0.5f, 1e-6f);
    frameBuffer->unbind();
}

TEST_F(OpenGLDisplayTest, ViewportWithoutAreaIsOnlyStored)
{
    m_display->setViewport(quarn::graphics::Viewport(2, 3, 10, 12));
    // A width of 0 gives nothing to draw into. The display remembers this viewport, while OpenGL
    // keeps the one before, with x 2 and height 12.
    m_display->setViewport(quarn::graphics::Viewport(0, 0, 0, 20));
    EXPECT_EQ(m_display->getViewport(), quarn::graphics::Viewport(0, 0, 0, 20));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 2);
    EXPECT_EQ(viewport[3], 12);
}

TEST_F(OpenGLDisplayTest, DrawPixelsPlacesRowsFromTheTopLeft)
{
    m_display->clear(Display::CLEAR_ALL, Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Two rows of four pixels; glDrawPixels goes up from the raster position,
    // which the flipped projection puts at the top.
    std::vector<unsigned char> pixels(4 * 2 * 4, 255);
    // Byte 1 of each four-byte pixel is green; setting it to 0 turns white into magenta and marks
    // the first row.
    for (int i = 0; i < 4; ++i)
        pixels[static_cast<std::size_t>(i) * 4 + 1] = 0; // first row magenta
    // The pitch of 16 is four pixels of four bytes, so the rows follow each other without gaps.
    m_display->drawPixels(0, 10, pixels.data(), 4, 2, 16, PixelFormat::RGBA8888);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // y 10 from the top is row SIZE - 10 from the bottom, and the rows go up.
    EXPECT_EQ(readPixel(1, SIZE - 10), (std::array<unsigned char, 4>{255, 0, 255, 255}));
    // The second row lands one higher, at 23 when the first is at 22. Row 21 and column 6 lie just
    // outside the image and must stay black.
    EXPECT_EQ(readPixel(1, SIZE - 9), (std::array<unsigned char, 4>{255, 255, 255, 255}));
    EXPECT_EQ(readPixel(1, SIZE - 11), (std::array<unsigned char, 4>{0, 0, 0, 255}));
    EXPECT_EQ(readPixel(6, SIZE - 10), (std::array<unsigned char, 4>{0, 0, 0, 255}));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // drawPixels() leaves the projection stack selected and reset to identity, so a caller needing
    // its own projection has to load it again.
    EXPECT_EQ(mode, GL_PROJECTION);
    expectMatrix(m_display->getMatrix(Display::MATRIX_PROJECTION), Matrix::IDENTITY);

    // A pitch of 20 does not match the 16 bytes of a four-pixel row and is refused.
    EXPECT_THROW(m_display->drawPixels(0, 0, pixels.data(), 4, 2, 20, PixelFormat::RGBA8888),
                 quarn::graphics::GraphicsException);
    // Two 16-bit pixels fit the pitch of 4 exactly, so here it is the red-only format that is
    // refused.
    EXPECT_THROW(m_display->drawPixels(0, 0, pixels.data(), 2, 2, 4, PixelFormat(quarn::graphics::Channel(
                                                                         quarn::graphics::Channel::RED, 16, 1))),
                 quarn::graphics::UnsupportedPixelFormatException);
}

TEST_F(OpenGLDisplayTest, AmbientAndLightsReachOpenGL)
{
    m_display->setAmbient(Color(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(m_display->getAmbient(), Color(0.25f, 0.5f, 0.75f, 1.0f));
    // The light is enabled by hand first, so that a null light has something to switch off.
    glEnable(GL_LIGHT1);
    m_display->setLight(1, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    glEnable(GL_LIGHT0);
    // Index 1000 is far past the lights OpenGL offers. The call must do nothing, and above all not
    // touch light 0.
    m_display->setLight(1000, nullptr);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
}

TEST_F(OpenGLDisplayTest, LightsAreSentInTheCurrentModelView)
{
    using quarn::objects::Light;
    // OpenGL transforms a light position by the modelview matrix at the moment it is set, so the
    // matrix has to be loaded before setLight().
    m_display->loadMatrix(Display::MATRIX_MODELVIEW, Matrix::IDENTITY);
    quarn::objects::LightRefPtr spot = new Light;
    spot->setType(Light::SPOT);
    spot->setCutOff(0.5f);
    spot->setAttenuation(0.25f);
    spot->setDiffuseColor(Color(0.5f, 0.25f, 1.0f, 1.0f));
    m_display->setLight(2, spot.get());
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    GLfloat value[4] = {};
    glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, value);
    // The light holds its cut-off in radians and OpenGL wants degrees: 0.5 * 180 / pi is about
    // 28.65.
    EXPECT_NEAR(value[0], 28.65f, 0.01f);
    glGetLightfv(GL_LIGHT2, GL_LINEAR_ATTENUATION, value);
    EXPECT_FLOAT_EQ(value[0], 0.25f);
    glGetLightfv(GL_LIGHT2, GL_DIFFUSE, value);
    EXPECT_FLOAT_EQ(value[1], 0.25f);
    glGetLightfv(GL_LIGHT2, GL_POSITION, value);
    // A fourth component of 1 marks a light with a position, 0 one with only a direction.
    EXPECT_EQ(value[3], 1.0f);

    quarn::objects::LightRefPtr sun = new Light;
    sun->setType(Light::DIRECTIONAL);
    m_display->loadMatrix(Display::MATRIX_MODELVIEW, Matrix::translationMatrix(5.0f, 0.0f, 0.0f));
    m_display->setLight(3, sun.get());
    glGetLightfv(GL_LIGHT3, GL_POSITION, value);
    // A direction is not moved by the translation.
    EXPECT_EQ(value[0], 0.0f);
    EXPECT_EQ(value[2], 1.0f);
    EXPECT_EQ(value[3], 0.0f);
    glGetLightfv(GL_LIGHT3, GL_SPOT_CUTOFF, value);
    // 180 is OpenGL's special cut-off for a light without a cone.
    EXPECT_EQ(value[0], 180.0f);
}

TEST_F(OpenGLDisplayTest, OcclusionQueryCountsSamples)
{
    quarn::core::RefPtr<quarn::graphics::OcclusionQuery> query(m_display->createOcclusionQuery());
    // 77 is a marker: a query that has not run yet returns false and must leave the caller's
    // variable alone.
    std::uint32_t samples = 77;
    EXPECT_FALSE(query->getResult(samples));
    EXPECT_EQ(samples, 77u);
    // An end() without a begin() must not disturb the measurement that follows.
    query->end();
    query->begin();
    // With both matrices at identity the vertices are clip coordinates, so x from -1 to 0 covers
    // the left half of the window.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(0, -1);
    glVertex2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    query->end();
    glFinish();
    bool ready = false;
    // The result may arrive late, so it is polled, with a limit that keeps a lost query from
    // hanging the test.
    for (int i = 0; i < 1000 && !ready; ++i)
        ready = query->getResult(samples);
    ASSERT_TRUE(ready);
    // Half the window is 16 * 32 = 512 pixels, with one sample each.
    EXPECT_EQ(samples, static_cast<std::uint32_t>(SIZE * SIZE / 2));
}

TEST_F(OpenGLDisplayTest, SwitchesOverwriteTheDriverRules)
{
    m_display->setVertexBufferObjectsEnabled(false);
    EXPECT_TRUE(m_display->getOpenGLCapabilities().vertexBufferObjectsDisabled);
    m_display->setDriverSideMipmapsEnabled(false);
    EXPECT_TRUE(m_display->getOpenGLCapabilities().driverSideMipmapsDisabled);
    // Switching off driver mipmaps sets two flags, so code that asks for either one sees the
    // change.
    EXPECT_TRUE(m_display->getOpenGLCapabilities().mipmapGenerationUnreliable);
    m_display->setVertexBufferObjectsEnabled(true);
    EXPECT_FALSE(m_display->getOpenGLCapabilities().vertexBufferObjectsDisabled);
}

} // namespace
} // namespace quarn::opengl
