/*
 * Checks that render states arrive in a real OpenGL context with the right values. A state object
 * comes from the display, its setters only take effect in OpenGL once apply runs, and the test
 * then asks OpenGL what it holds. Enumeration mappings are also tested directly through the getGL
 * functions, without a state object. The queries read whatever context is current, so the display
 * has to be open first, and values left by one apply stay until something changes them.
 */
#include "quarn/opengl/openglrenderstates.h"

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>

#include "quarn/core/refptr.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

namespace quarn::opengl {
namespace {

using quarn::graphics::Display;

// The zero is what comes back if OpenGL rejects the name, since a failed query leaves the variable
// alone. Use it only for names with a single value.
GLint getInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLfloat getFloat(GLenum name)
{
    GLfloat value = 0.0f;
    glGetFloatv(name, &value);
    return value;
}

// For names with at most four values: glGetFloatv writes as many as the name has, whatever the
// size of the array.
std::array<GLfloat, 4> getFloats(GLenum name)
{
    std::array<GLfloat, 4> values{};
    glGetFloatv(name, values.data());
    return values;
}

// Opens a small display for each test and clears the display instance afterwards. The state
// objects are locals of the test body, so they are released before TearDown runs, while the
// context is still there.
class OpenGLRenderStatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = x11::createX11OpenGLDisplay();
        m_display->open(quarn::graphics::DisplayMode(16, 16, quarn::graphics::PixelFormat::RGBA8888));
    }
    void TearDown() override { Display::setInstance(nullptr); }

    // Wraps the raw pointer from a create call so that the state is released when the test ends.
    template <class State> quarn::core::RefPtr<State> make(State* state) { return quarn::core::RefPtr<State>(state); }

    OpenGLDisplay* m_display = nullptr;
};

TEST_F(OpenGLRenderStatesTest, DepthBufferStatesReachOpenGL)
{
    auto depth = make(m_display->createDepthBufferState());
    // Applied before any setter is called, so these are the defaults: enabled, less-than, writable
    // and without offset.
    depth->apply();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(getInteger(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(getInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));

    // A nonzero offset also switches the fill offset on. The value 4 arrives as the units,
    // together with a factor of -1.
    depth->setPolygonOffset(4.0f);
    depth->setWritable(false);
    depth->setFunction(quarn::graphics::DepthBufferState::COMPARE_GREATER_EQUAL);
    depth->apply();
    EXPECT_EQ(getInteger(GL_DEPTH_FUNC), GL_GEQUAL);
    EXPECT_EQ(getInteger(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_EQ(getFloat(GL_POLYGON_OFFSET_FACTOR), -1.0f);
    EXPECT_EQ(getFloat(GL_POLYGON_OFFSET_UNITS), 4.0f);

    depth->setEnabled(false);
    depth->apply();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(OpenGLRenderStatesTest, CompareFunctionsMapToOpenGL)
{
    // Indexed by the number of the compare function, so the order here must follow the
    // enumeration: 0 is always and 7 is never.
    const GLenum expected[] = {GL_ALWAYS, GL_LESS, GL_LEQUAL, GL_GREATER, GL_GEQUAL, GL_EQUAL, GL_NOTEQUAL, GL_NEVER};
    for (std::int32_t function = 0; function < 8; ++function)
        EXPECT_EQ(getGLCompareFunction(function), expected[function]) << function;
    // A number outside the enumeration falls back to GL_ALWAYS, which lets everything pass.
    EXPECT_EQ(getGLCompareFunction(42), static_cast<unsigned>(GL_ALWAYS));

    auto alpha = make(m_display->createAlphaTestState());
    alpha->setEnabled(true);
    alpha->setFunction(quarn::graphics::AlphaTestState::COMPARE_NOT_EQUAL);
    alpha->apply();
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(getInteger(GL_ALPHA_TEST_FUNC), GL_NOTEQUAL);
    alpha->setEnabled(false);
    alpha->apply();
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

TEST_F(OpenGLRenderStatesTest, CullAndShadeStatesReachOpenGL)
{
    auto cull = make(m_display->createCullState());
    // Turned on beforehand so that the check after apply proves that the cull state switches this
    // clip plane off.
    glEnable(GL_CLIP_PLANE2);
    cull->setMode(quarn::graphics::CullState::CULL_CW);
    cull->apply();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    // Clockwise culling arrives as culling of front faces. Which winding counts as front is a
    // separate OpenGL setting that is not queried here.
    EXPECT_EQ(getInteger(GL_CULL_FACE_MODE), GL_FRONT);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE2));
    cull->setMode(quarn::graphics::CullState::CULL_NONE);
    cull->apply();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    auto shade = make(m_display->createShadeState());
    shade->setMode(quarn::graphics::ShadeState::SHADE_FLAT);
    shade->apply();
    EXPECT_EQ(getInteger(GL_SHADE_MODEL), GL_FLAT);
    // Fixed-function OpenGL has only flat and smooth shading, so Phong ends up as smooth.
    shade->setMode(quarn::graphics::ShadeState::SHADE_PHONG);
    shade->apply();
    EXPECT_EQ(getInteger(GL_SHADE_MODEL), GL_SMOOTH);
}

TEST_F(OpenGLRenderStatesTest, EnumerationsMapToOpenGL)
{
    // Fifteen factors in the order of their enumeration numbers, 0 to 14; a change in that order
    // breaks the mapping.
    const GLenum factors[] = {GL_ZERO,
                              GL_ONE,
                              GL_SRC_COLOR,
                              GL_ONE_MINUS_SRC_COLOR,
                              GL_SRC_ALPHA,
                              GL_ONE_MINUS_SRC_ALPHA,
                              GL_DST_COLOR,
                              GL_ONE_MINUS_DST_COLOR,
                              GL_DST_ALPHA,
                              GL_ONE_MINUS_DST_ALPHA,
                              GL_CONSTANT_COLOR,
                              GL_ONE_MINUS_CONSTANT_COLOR,
                              GL_CONSTANT_ALPHA,
                              GL_ONE_MINUS_CONSTANT_ALPHA,
                              GL_SRC_ALPHA_SATURATE};
    for (std::int32_t factor = 0; factor < 15; ++factor)
        EXPECT_EQ(getGLBlendFactor(factor), factors[factor]) << factor;
    // An unknown factor becomes GL_ONE, where an unknown compare function becomes GL_ALWAYS.
    EXPECT_EQ(getGLBlendFactor(99), unsigned(GL_ONE));
    // Five different equations, then index 5, which gives GL_FUNC_ADD just as index 0 does.
    const GLenum equations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX, GL_FUNC_ADD};
    for (std::int32_t operation = 0; operation < 6; ++operation)
        EXPECT_EQ(getGLBlendEquation(operation), equations[operation]) << operation;
    // The inverted operations negate the source, while OpenGL's similar GL_AND_REVERSE and
    // GL_OR_REVERSE negate the destination, so the two kinds are easy to mix up.
    EXPECT_EQ(getGLLogicOperation(quarn::graphics::LogicalBlendState::AND_INVERTED), unsigned(GL_AND_INVERTED));
    EXPECT_EQ(getGLLogicOperation(quarn::graphics::LogicalBlendState::OR_INVERTED), unsigned(GL_OR_INVERTED));
    EXPECT_EQ(getGLStencilOperation(quarn::graphics::StencilBufferState::STENCIL_INVERT), unsigned(GL_INVERT));
}

TEST_F(OpenGLRenderStatesTest, BlendingReachesOpenGL)
{
    auto blend = make(m_display->createAlphaBlendState());
    blend->setEnabled(true);
    blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
    // These fractions are exact in binary, so the colour can be compared for equality after its
    // way through the driver.
    blend->setBlendColor(quarn::graphics::Color(0.25f, 0.5f, 0.75f, 1.0f));
    blend->apply();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(getInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(getFloats(GL_BLEND_COLOR), (std::array<GLfloat, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    // No setter chose an equation, so this is the default.
    EXPECT_EQ(getInteger(GL_BLEND_EQUATION), GL_FUNC_ADD);
    blend->setEnabled(false);
    blend->apply();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    auto logical = make(m_display->createLogicalBlendState());
    logical->setEnabled(true);
    logical->setOperation(quarn::graphics::LogicalBlendState::XOR);
    logical->apply();
    EXPECT_TRUE(glIsEnabled(GL_COLOR_LOGIC_OP));
    EXPECT_EQ(getInteger(GL_LOGIC_OP_MODE), GL_XOR);
    logical->setEnabled(false);
    logical->apply();
    EXPECT_FALSE(glIsEnabled(GL_COLOR_LOGIC_OP));
}

TEST_F(OpenGLRenderStatesTest, FillStatesReachOpenGLWithinTheDeviceLimits)
{
    // The display hands its capabilities out as const. Lowering the limit to 64 makes the clamping
    // of the size 100 below independent of the real driver.
    const_cast<OpenGLDisplayCaps&>(m_display->getOpenGLCapabilities()).maxPointSize = 64.0f;
    auto fill = make(m_display->createFillState());
    fill->setMode(quarn::graphics::FillState::FILL_WIREFRAME);
    fill->setLineWidth(2.0f);
    fill->setLineSmooth(1);
    // Red is the highest byte and alpha the lowest: FF, 00, FF, FF turns only green off.
    fill->setColorMask(0xFF00FFFFu);
    fill->setPointSize(100.0f);
    fill->apply();
    // This name returns two values, for front and back faces, so getInteger with its single
    // variable will not do.
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_LINE);
    EXPECT_EQ(polygonMode[1], GL_LINE);
    EXPECT_EQ(getFloat(GL_LINE_WIDTH), 2.0f);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0], GL_TRUE);
    EXPECT_EQ(mask[1], GL_FALSE);
    EXPECT_EQ(mask[2], GL_TRUE);
    EXPECT_EQ(mask[3], GL_TRUE);
    EXPECT_EQ(getFloat(GL_POINT_SIZE), 64.0f);
    // The maximum point size can be queried only where the extension exists, and it must follow
    // the same lowered limit.
    if (m_display->getOpenGLCapabilities().has(OpenGLDisplayCaps::OGL_ARB_POINT_PARAMETERS)) {
        EXPECT_EQ(getFloat(GL_POINT_SIZE_MAX_ARB), 64.0f);
    }

    // A mode outside the enumeration sends nothing at all.
    fill->setMode(static_cast<quarn::graphics::FillState::FillMode>(7));
    // The new width must not arrive: the bad mode stops apply before anything is sent, and the 2
    // from before remains.
    fill->setLineWidth(3.0f);
    fill->apply();
    EXPECT_EQ(getFloat(GL_LINE_WIDTH), 2.0f);
    // Green is still masked off in the context, so all channels are opened again.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

TEST_F(OpenGLRenderStatesTest, FogLightMaterialAndStencilReachOpenGL)
{
    auto fog = make(m_display->createFogState());
    fog->setMode(quarn::graphics::FogState::FOG_LINEAR);
    fog->setColor(quarn::graphics::Color(0.5f, 0.25f, 0.0f, 1.0f));
    fog->setStart(2.0f);
    fog->setEnd(9.0f);
    fog->apply();
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_EQ(getInteger(GL_FOG_MODE), GL_LINEAR);
    EXPECT_EQ(getFloats(GL_FOG_COLOR), (std::array<GLfloat, 4>{0.5f, 0.25f, 0.0f, 1.0f}));
    EXPECT_EQ(getFloat(GL_FOG_START), 2.0f);
    EXPECT_EQ(getFloat(GL_FOG_END), 9.0f);
    // Fog is switched off through its mode here, without a call to setEnabled.
    fog->setMode(quarn::graphics::FogState::FOG_NONE);
    fog->apply();
    EXPECT_FALSE(glIsEnabled(GL_FOG));

    auto light = make(m_display->createLightState());
    light->apply();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    light->setEnabled(false);
    light->apply();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    auto material = make(m_display->createMaterialState());
    material->setDiffuse(quarn::graphics::Color(0.1f, 0.2f, 0.3f, 1.0f));
    material->setVertexColor(quarn::graphics::Color(1.0f, 0.5f, 0.25f, 1.0f));
    // OpenGL accepts a shininess from 0 to 128 only and keeps the old value on an error. The state
    // therefore clamps: 200 is sent as 128, -3 as 0, and 7 unchanged.
    for (const auto& [shininess, sent] : {std::pair{200.0f, 128.0f}, std::pair{-3.0f, 0.0f}, std::pair{7.0f, 7.0f}}) {
        material->setShininess(shininess);
        material->apply();
        GLfloat value = -1.0f;
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &value);
        EXPECT_EQ(value, sent) << shininess;
    }
    std::array<GLfloat, 4> diffuse{};
    // Shininess was read from the front face and diffuse is read from the back, so together they
    // show that the material is not sent to one side only.
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, diffuse.data());
    EXPECT_EQ(diffuse, (std::array<GLfloat, 4>{0.1f, 0.2f, 0.3f, 1.0f}));
    // The vertex colour is no material parameter in OpenGL; it arrives as the current colour.
    EXPECT_EQ(getFloats(GL_CURRENT_COLOR), (std::array<GLfloat, 4>{1.0f, 0.5f, 0.25f, 1.0f}));

    auto stencil = make(m_display->createStencilBufferState());
    stencil->setFunction(quarn::graphics::StencilBufferState::COMPARE_EQUAL);
    stencil->setReference(3);
    stencil->setMask(0x0F);
    // Three different operations, so that a swap among stencil failure, depth failure and depth
    // pass would show.
    stencil->setFailOperation(quarn::graphics::StencilBufferState::STENCIL_ZERO);
    stencil->setZFailOperation(quarn::graphics::StencilBufferState::STENCIL_INCR);
    stencil->setZPassOperation(quarn::graphics::StencilBufferState::STENCIL_REPLACE);
    stencil->apply();
    // Nothing enabled the stencil state explicitly, so a new one starts out enabled.
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(getInteger(GL_STENCIL_FUNC), GL_EQUAL);
    EXPECT_EQ(getInteger(GL_STENCIL_REF), 3);
    EXPECT_EQ(getInteger(GL_STENCIL_VALUE_MASK), 0x0F);
    EXPECT_EQ(getInteger(GL_STENCIL_FAIL), GL_ZERO);
    EXPECT_EQ(getInteger(GL_STENCIL_PASS_DEPTH_FAIL), GL_INCR);
    EXPECT_EQ(getInteger(GL_STENCIL_PASS_DEPTH_PASS), GL_REPLACE);
    stencil->setEnabled(0);
    stencil->apply();
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

} // namespace
} // namespace quarn::opengl
