#include "quarn/opengl/openglrenderstates.h"

#include <gtest/gtest.h>
#include <GL/gl.h>

#include "quarn/core/refptr.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

namespace quarn::opengl {
namespace {

using quarn::graphics::Display;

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

class OpenGLRenderStatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = x11::createX11OpenGLDisplay();
        m_display->open(quarn::graphics::DisplayMode(16, 16, quarn::graphics::PixelFormat::RGBA8888));
    }
    void TearDown() override { Display::setInstance(nullptr); }

    template <class State> quarn::core::RefPtr<State> make(State* state) { return quarn::core::RefPtr<State>(state); }

    OpenGLDisplay* m_display = nullptr;
};

TEST_F(OpenGLRenderStatesTest, DepthBufferStatesReachOpenGL)
{
    auto depth = make(m_display->createDepthBufferState());
    depth->apply();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(getInteger(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(getInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));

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
    const GLenum expected[] = {GL_ALWAYS, GL_LESS, GL_LEQUAL, GL_GREATER, GL_GEQUAL, GL_EQUAL, GL_NOTEQUAL, GL_NEVER};
    for (std::int32_t function = 0; function < 8; ++function)
        EXPECT_EQ(getGLCompareFunction(function), expected[function]) << function;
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
    glEnable(GL_CLIP_PLANE2);
    cull->setMode(quarn::graphics::CullState::CULL_CW);
    cull->apply();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(getInteger(GL_CULL_FACE_MODE), GL_FRONT);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE2));
    cull->setMode(quarn::graphics::CullState::CULL_NONE);
    cull->apply();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    auto shade = make(m_display->createShadeState());
    shade->setMode(quarn::graphics::ShadeState::SHADE_FLAT);
    shade->apply();
    EXPECT_EQ(getInteger(GL_SHADE_MODEL), GL_FLAT);
    shade->setMode(quarn::graphics::ShadeState::SHADE_PHONG);
    shade->apply();
    EXPECT_EQ(getInteger(GL_SHADE_MODEL), GL_SMOOTH);
}

} // namespace
} // namespace quarn::opengl
