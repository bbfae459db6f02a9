/*
 * Applies texture states on a real display, then reads OpenGL's own state back, and in one test
 * the drawn pixels, to see what reached the driver. The tests build a 2 x 2 texture, put it on
 * unit 0 of a new state, adjust that unit's settings and call apply. Since apply leaves the last
 * unit it handled active, a query about unit 0 needs glActiveTextureARB first. Some tests edit the
 * display's capabilities record before applying, to imitate a device with fewer units or
 * extensions.
 */
#include "quarn/opengl/opengltexturestate.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "quarn/graphics/image.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/matrix.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/openglpixelbuffer.h"
#include "tests/quarn/opengl/windowdisplaytest.h"

namespace quarn::opengl {
namespace {

using quarn::graphics::PixelBuffer;
using quarn::graphics::PixelFormat;
using quarn::graphics::Texture;
using quarn::graphics::TextureRefPtr;
using quarn::graphics::TextureState;
using quarn::graphics::TextureUnit;

// The query answers for the texture bound to GL_TEXTURE_2D on the active unit, not for a
// particular Texture object. Select the unit first, or the value describes another texture.
GLint textureParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

class OpenGLTextureStateTest : public test::WindowDisplayTest
{
protected:
    // A 2 x 2 texture: blue, white in the top row, red, green below.
    TextureRefPtr makeTexture(PixelBuffer::Usage usage, std::uint32_t flags)
    {
        const std::uint8_t pixels[] = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};
        quarn::core::RefPtr<quarn::graphics::Image> image(
            new quarn::graphics::Image(pixels, 2, 2, PixelFormat::RGB888));
        TextureRefPtr texture(new Texture(new OpenGLPixelBuffer(usage, m_display)));
        texture->copyFrom(*image, flags);
        return texture;
    }

    // Sets a texture on unit 0 alone. Further units stay without one, which the tests use to check
    // that apply turns texturing off there.
    quarn::core::RefPtr<TextureState> makeState(const TextureRefPtr& texture)
    {
        quarn::core::RefPtr<TextureState> state(m_display->createTextureState());
        state->setTexture(0, texture);
        return state;
    }
};

TEST_F(OpenGLTextureStateTest, UnitsBindTheirTexturesWithTheirSettings)
{
    TextureRefPtr texture = makeTexture(PixelBuffer::USAGE_STATIC, 0);
    auto state = makeState(texture);
    state->setWrap(0, TextureUnit::WRAP_CLAMP_TO_EDGE);
    state->setMode(0, TextureUnit::MODE_REPLACE);
    state->setFilter(0, TextureUnit::FILTER_NEAREST);
    // An offset of 0.5 and 0.25 differs in x and y, so a swapped or transposed matrix would show
    // in the checks further down.
    state->setMatrix(0, quarn::math::Matrix::translationMatrix(0.5f, 0.25f, 0.0f));
    state->apply();
    // The last unit handled stays active; the settings are unit 0's.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE0_ARB + state->activeTextureUnits() - 1);
    // Enable flags, 2D bindings, the texture environment and the texture matrix are all kept per
    // unit, so the queries that follow depend on this selection.
    glActiveTextureARB(GL_TEXTURE0_ARB);

    // A cast to a reference throws std::bad_cast if the texture holds another kind of pixel
    // buffer, so the test fails here instead of comparing a wrong texture name.
    const auto& buffer = dynamic_cast<const OpenGLPixelBuffer&>(*texture->getPixelBuffer());
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), buffer.getTexture());
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    // Mip-mapped filters stay linear within a level.
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_REPLACE);
    // apply leaves the matrix mode on GL_TEXTURE. Code that loads a projection or model-view
    // matrix afterwards has to select its own mode, as the drawing part of this test does.
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_TEXTURE);
    GLfloat matrix[16] = {};
    glGetFloatv(GL_TEXTURE_MATRIX, matrix);
    // OpenGL returns matrices column by column, so the translation is in elements 12 (x) and 13
    // (y).
    EXPECT_EQ(matrix[12], 0.5f);
    EXPECT_EQ(matrix[13], 0.25f);

    // Drawn: the top right texel on the quad's top right.
    glMatrixMode(GL_TEXTURE);
    // The translation has to go before drawing. With it, the lower left pixel would sample near
    // (0.55, 0.30), the green texel, where the check expects red from near (0.05, 0.05).
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, SIZE, SIZE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    // Pixel (1, 1) has its centre at 1.5 / 32, about 0.05 in both texture directions, which falls
    // in the lower left texel, red. Pixel (30, 30) is at about 0.95 and falls in the upper right
    // one, white. The replace mode keeps the current colour out of the result, and nearest
    // filtering keeps the neighbouring texels out.
    EXPECT_EQ(readPixel(1, 1), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(SIZE - 2, SIZE - 2), (std::array<unsigned char, 4>{255, 255, 255, 255}));
}

// OpenGL refuses anisotropy below 1 with an error that a later call would
// report as its own; 0, a setting nobody wrote, filters without anisotropy.
TEST_F(OpenGLTextureStateTest, AnisotropyBelowOneIsSentAsOne)
{
    if (!caps().has(OpenGLDisplayCaps::OGL_EXT_TEXTURE_FILTER_ANISOTROPIC))
        GTEST_SKIP() << "no anisotropic filtering";
    auto state = makeState(makeTexture(PixelBuffer::USAGE_STATIC, 0));
    state->setAnisotropy(0, 0.0f);
    // glGetError hands out one recorded error per call, so it is called until none is left. An
    // error from the set-up would otherwise be blamed on apply.
    while (glGetError() != GL_NO_ERROR) {
    }
    state->apply();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLfloat anisotropy = 0.0f;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_EQ(anisotropy, 1.0f);
}

TEST_F(OpenGLTextureStateTest, TexturesThatCannotMipmapUseTheMagnificationFilter)
{
    // A texture with dynamic usage gets no mip-mapped minification filter: GL_LINEAR is expected
    // here, where the static texture further down gets GL_LINEAR_MIPMAP_LINEAR.
    TextureRefPtr dynamic = makeTexture(PixelBuffer::USAGE_DYNAMIC, 0);
    auto state = makeState(dynamic);
    state->apply();
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);

    TextureRefPtr normal = makeTexture(PixelBuffer::USAGE_STATIC, 0);
    auto second = makeState(normal);
    // The call is static and names no state, so its effect reaches a state created before it, at
    // that state's next apply.
    TextureState::disableMipmapping();
    second->apply();
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    // After this second call the mip-mapped filter is expected again, so the setting shared by the
    // texture states ends as it was before the test.
    TextureState::disableMipmapping();
    second->apply();
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
}

TEST_F(OpenGLTextureStateTest, OnlyTheDevicesUnitsAreTouched)
{
    if (!glActiveTextureARB || caps().textureUnits < 4)
        GTEST_SKIP() << "needs four texture units";
    // Texturing on unit 3 serves as a marker. It lies beyond the two units the device will claim,
    // so it must still be on after apply.
    glActiveTextureARB(GL_TEXTURE3_ARB);
    glEnable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    // A device of two units.
    caps().textureUnits = 2;
    auto state = makeState(makeTexture(PixelBuffer::USAGE_STATIC, 0));
    state->apply();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    // With two units, the last one handled is unit 1. It has no texture in this state, so
    // texturing is expected to be off there.
    EXPECT_EQ(active, GL_TEXTURE1_ARB);
    glActiveTextureARB(GL_TEXTURE3_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(OpenGLTextureStateTest, ReflectionMapsNeedCubeMaps)
{
    caps().extensions[OpenGLDisplayCaps::OGL_ARB_TEXTURE_CUBE_MAP] = false;
    // Q generation is switched on by hand as a marker. While cube maps are reported missing, the
    // reflection request must leave it on and must not switch R on. Once the extension is
    // reported, the sphere map, which needs just S and T, must switch it off.
    glEnable(GL_TEXTURE_GEN_Q);
    auto state = makeState(makeTexture(PixelBuffer::USAGE_STATIC, 0));
    state->setTexGen(0, TextureUnit::TEXGEN_REFLECTION_MAP);
    state->apply();
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_Q));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_R));

    caps().extensions[OpenGLDisplayCaps::OGL_ARB_TEXTURE_CUBE_MAP] = true;
    auto sphere = makeState(makeTexture(PixelBuffer::USAGE_STATIC, 0));
    sphere->setTexGen(0, TextureUnit::TEXGEN_SPHERE_MAP);
    sphere->apply();
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_Q));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
}

TEST_F(OpenGLTextureStateTest, AStateWithoutATextureUnbindsThePreviousOne)
{
    auto& cache = m_display->renderStateCache();
    TextureRefPtr texture = makeTexture(PixelBuffer::USAGE_STATIC, 0);
    auto first = makeState(texture);
    // Both states go through the cache so that the empty one replaces the first as the state in
    // effect.
    cache.applyState(first.get(), quarn::graphics::RenderState::ID_TEXTURE);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Applying the state in effect again keeps its texture on.
    first->apply();
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    quarn::core::RefPtr<TextureState> empty(m_display->createTextureState());
    cache.applyState(empty.get(), quarn::graphics::RenderState::ID_TEXTURE);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Starting from -1 tells a binding of 0 apart from a query that wrote nothing.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

} // namespace
} // namespace quarn::opengl
