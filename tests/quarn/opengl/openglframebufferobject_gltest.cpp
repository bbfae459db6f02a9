/*
 * Checks rendering into textures in two ways: through frame-buffer objects, and by drawing in the
 * window and copying the result into the textures. Most tests attach textures, bind a target, draw
 * the shared scene, unbind, and compare the textures with known colours and depths. Each kind of
 * target keeps track of the one that is bound, and several tests compare that record with OpenGL's
 * own binding. Further tests cover failed attachment, closing and reopening the display, and
 * reading the window itself.
 */
#include "quarn/opengl/openglframebufferobject.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "quarn/graphics/depthtexture.h"
#include "quarn/graphics/dynamictexture.h"
#include "quarn/graphics/image.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/openglcopyteximagerendertarget.h"
#include "quarn/opengl/openglpixelbuffer.h"
#include "tests/quarn/opengl/windowdisplaytest.h"

namespace quarn::opengl {
namespace {

using quarn::graphics::Color;
using quarn::graphics::DepthTexture;
using quarn::graphics::DynamicTexture;
using quarn::graphics::PixelBuffer;
using quarn::graphics::PixelFormat;
using quarn::graphics::Texture;
using quarn::graphics::TextureRefPtr;
using quarn::graphics::TextureRenderTarget;
using quarn::graphics::TextureRenderTargetRefPtr;

// Half the window's 32 pixels, so a scene drawn in the window for the copy target fits inside it.
constexpr int TARGET = 16;

// Spans the full height, so callers choose just the columns and the depth.
void drawQuad(float x0, float x1, float z, float r, float g, float b)
{
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(x0, -1.0f, z);
    glVertex3f(x1, -1.0f, z);
    glVertex3f(x1, 1.0f, z);
    glVertex3f(x0, 1.0f, z);
    glEnd();
}

// Blue behind everything, red in front on the left, and a green quad on the
// left that the depth test must reject: left red at depth 0.25, right blue
// at depth 0.75.
void drawScene(quarn::graphics::RenderTarget& target)
{
    // The target must already be bound: this function sets the viewport and draws, but does not
    // bind anything.
    glViewport(0, 0, TARGET, TARGET);
    target.clear(quarn::graphics::Display::CLEAR_FRAME_BUFFER | quarn::graphics::Display::CLEAR_DEPTH_BUFFER,
                 Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    // With identity matrices and the default depth range, a vertex at z lands at depth (z + 1) /
    // 2.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The three quads land at depths 0.75, 0.25 and 0.95. Blue passes against the cleared 1.0, red
    // passes against 0.75, and green fails against 0.25. Without a working depth buffer the left
    // half would end up green.
    drawQuad(-1.0f, 1.0f, 0.5f, 0.0f, 0.0f, 1.0f);
    drawQuad(-1.0f, 0.0f, -0.5f, 1.0f, 0.0f, 0.0f);
    drawQuad(-1.0f, 0.0f, 0.9f, 0.0f, 1.0f, 0.0f);
    glFinish();
}

// R, G, B, A of the colour texture at (x, y) counted from the bottom row.
std::array<std::uint8_t, 4> texturePixel(Texture& texture, int x, int y)
{
    PixelBuffer& buffer = *texture.getPixelBuffer();
    // The lock has to live as long as the pointer taken from it, so it stays in scope until the
    // pixel is converted.
    const PixelBuffer::ReadLock lock(buffer);
    const std::uint8_t* pixel =
        lock.bytes() + y * buffer.getFormat().getRowBytes() + x * buffer.getFormat().getBytesPerPixel();
    // Alpha starts at 255, the value the callers expect for textures without an alpha channel.
    std::array<std::uint8_t, 4> rgba{0, 0, 0, 255};
    PixelFormat::convertToPixel(buffer.getFormat(), pixel, rgba.data());
    return rgba;
}

std::vector<float> depthValues(Texture& texture)
{
    // Casting to a reference throws std::bad_cast if the buffer is of another type, which ends the
    // test with a failure.
    auto& buffer = dynamic_cast<OpenGLPixelBuffer&>(*texture.getPixelBuffer());
    std::vector<float> depth(buffer.getWidth() * buffer.getHeight());
    glBindTexture(GL_TEXTURE_2D, buffer.getTexture());
    // Asks OpenGL directly for the texture's contents as floats, so the checks do not depend on
    // the stored depth format. Values arrive row by row from the bottom, and (x, y) is at y *
    // width + x.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return depth;
}

// Columns 2 and 13 lie well inside the left and right halves, which meet at column 8. Pass a null
// depth when the target has no depth texture; the colours are then the whole check.
void expectScene(Texture& color, Texture* depth)
{
    EXPECT_EQ(texturePixel(color, 2, 8), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(texturePixel(color, TARGET - 3, 8), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    if (!depth)
        return;
    const std::vector<float> values = depthValues(*depth);
    // The index is 8 * 16 + 2 = 130 here and 141 for the right half. The tolerance allows for
    // rounding in the depth format.
    EXPECT_NEAR(values[8 * TARGET + 2], 0.25f, 0.01f);
    EXPECT_NEAR(values[8 * TARGET + TARGET - 3], 0.75f, 0.01f);
}

TextureRefPtr makeTexture(const PixelFormat& format)
{
    TextureRefPtr texture(new DynamicTexture(format));
    // Gives the texture its size but keeps the format and the flags that its constructor chose.
    texture->create(TARGET, TARGET, format, texture->getPixelBuffer()->getFlags());
    return texture;
}

TextureRefPtr makeDepthTexture(std::uint32_t bits)
{
    TextureRefPtr texture(new DepthTexture(bits));
    // The pixel format is read back from the texture, since the constructor derives it from the
    // number of bits.
    texture->create(TARGET, TARGET, texture->getFormat().getPixelFormat(),
                    texture->getPixelBuffer()->getFlags());
    return texture;
}

class RenderTargetTest : public test::WindowDisplayTest
{
};

TEST_F(RenderTargetTest, AFrameBufferObjectRendersColourAndDepthIntoTextures)
{
    TextureRenderTargetRefPtr target(TextureRenderTarget::createColorAndDepthTextureRenderTarget(
        TARGET, TARGET, PixelFormat::RGBA8888, 24));
    ASSERT_TRUE(target);
    // The factory returns a general target, so the cast proves that the frame-buffer object path
    // was taken and not the copying one.
    ASSERT_NE(dynamic_cast<OpenGLFrameBufferObject*>(target.get()), nullptr);
    ASSERT_NE(target->getDepthTexture(), nullptr);
    target->bind();
    EXPECT_EQ(OpenGLFrameBufferObject::getBound(), target.get());
    drawScene(*target);
    target->unbind();
    EXPECT_EQ(OpenGLFrameBufferObject::getBound(), nullptr);
    expectScene(*target->getColorTexture(), target->getDepthTexture());

    // Its colour texture is what it reads back, in the destination's format.
    quarn::core::RefPtr<quarn::graphics::Image> image(new quarn::graphics::Image(1, 1, PixelFormat::RGB888));
    // The image starts at 1 by 1 pixel. Reading must enlarge it to the target's size and still
    // leave it in RGB888, although the texture is RGBA8888.
    target->readPixels(*image);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::RGB888);
    EXPECT_EQ(image->getWidth(), unsigned(TARGET));
    EXPECT_EQ(image->getPixel(2, 8), (PixelBuffer::Pixel{255, 0, 0, 255}));

    // The window's frame buffer was left alone.
    glViewport(0, 0, SIZE, SIZE);
    // Runs after unbind(), so the clear must reach the window. If the object were still bound, its
    // texture would turn green and the window pixel would not.
    m_display->getFrameBuffer()->clear(quarn::graphics::Display::CLEAR_FRAME_BUFFER, Color(0, 1, 0, 1), 1.0f);
    EXPECT_EQ(readPixel(1, 1), (std::array<unsigned char, 4>{0, 255, 0, 255}));
}

TEST_F(RenderTargetTest, ColourOnlyTargetsGetADepthRenderBufferUntilADepthTextureComes)
{
    OpenGLFrameBufferObject target;
    TextureRefPtr color = makeTexture(PixelFormat::RGB888);
    target.addTexture(color.get());
    target.bind();
    // No depth texture was added, so bind() has to create the render buffer itself. Its width is
    // checked below because it must fit the colour texture.
    ASSERT_NE(target.getDepthRenderbuffer(), 0u);
    GLint width = 0;
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, target.getDepthRenderbuffer());
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &width);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    EXPECT_EQ(width, TARGET);
    // Depth testing works against the render buffer too.
    drawScene(target);
    target.unbind();
    expectScene(*color, nullptr);

    TextureRefPtr depth = makeDepthTexture(24);
    target.addTexture(depth.get());
    // Adding a texture discards the framebuffer that was already built. The next bind() builds
    // another, this time with the depth texture in place of the render buffer.
    EXPECT_EQ(target.getFramebuffer(), 0u);
    target.bind();
    EXPECT_EQ(target.getDepthRenderbuffer(), 0u);
    EXPECT_EQ(dynamic_cast<OpenGLPixelBuffer&>(*depth->getPixelBuffer()).getAttachment(),
              unsigned(GL_DEPTH_ATTACHMENT_EXT));
    target.unbind();
    // The texture handles are declared after the target and so are destroyed before it. Emptying
    // the target first means it holds no texture when they go.
    target.removeAllTextures();
}

TEST_F(RenderTargetTest, AttachmentPointsAndDrawBuffersFollowTheTextures)
{
    OpenGLFrameBufferObject depthOnly;
    TextureRefPtr depth = makeDepthTexture(24);
    depthOnly.addTexture(depth.get());
    depthOnly.bind();
    EXPECT_EQ(OpenGLFrameBufferObject::getBound(), &depthOnly);
    GLint drawBuffer = -1;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    // With no colour attachment the draw buffer must be GL_NONE, or the extension treats the
    // framebuffer as incomplete.
    EXPECT_EQ(drawBuffer, GL_NONE);
    depthOnly.unbind();

    OpenGLFrameBufferObject two;
    TextureRefPtr first = makeTexture(PixelFormat::RGBA8888);
    TextureRefPtr second = makeTexture(PixelFormat::RGBA8888);
    two.addTexture(first.get());
    two.addTexture(second.get());
    ASSERT_TRUE(two.isSupported());
    two.bind();
    // Colour attachment points are given out in the order in which the textures were added, and
    // each buffer remembers its own.
    EXPECT_EQ(dynamic_cast<OpenGLPixelBuffer&>(*first->getPixelBuffer()).getAttachment(),
              unsigned(GL_COLOR_ATTACHMENT0_EXT));
    EXPECT_EQ(dynamic_cast<OpenGLPixelBuffer&>(*second->getPixelBuffer()).getAttachment(),
              unsigned(GL_COLOR_ATTACHMENT1_EXT));
    GLint buffers[2] = {0, 0};
    // Draw buffers are a separate setting from attachments: without the second entry, output for
    // the second texture would go nowhere.
    glGetIntegerv(GL_DRAW_BUFFER0_ARB, &buffers[0]);
    glGetIntegerv(GL_DRAW_BUFFER1_ARB, &buffers[1]);
    EXPECT_EQ(buffers[0], GL_COLOR_ATTACHMENT0_EXT);
    EXPECT_EQ(buffers[1], GL_COLOR_ATTACHMENT1_EXT);
    // Binding the bound target again changes nothing.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // The raw call above set OpenGL's binding to 0 behind the object's back. bind() still finds
    // itself recorded as bound and returns early, so the 0 remains.
    two.bind();
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0);
    two.unbind();

    // sRGB writing is on only while a target that asks for it is bound.
    if (caps().has(OpenGLDisplayCaps::OGL_EXT_FRAMEBUFFER_SRGB)) {
        // Set while the target is unbound; the OpenGL state changes at the next bind().
        two.setSRGB(true);
        two.bind();
        EXPECT_TRUE(glIsEnabled(GL_FRAMEBUFFER_SRGB_EXT));
        two.unbind();
        EXPECT_FALSE(glIsEnabled(GL_FRAMEBUFFER_SRGB_EXT));
    }
    depthOnly.removeAllTextures();
    two.removeAllTextures();
}

TEST_F(RenderTargetTest, MoreColourTexturesThanAttachmentPointsFailToAttach)
{
    OpenGLFrameBufferObject target;
    std::vector<TextureRefPtr> textures;
    // The extension defines 16 colour attachment names, so the seventeenth texture can never have
    // one. The vector keeps the textures alive, as addTexture() receives plain pointers.
    for (int i = 0; i < 17; ++i) {
        textures.push_back(makeTexture(PixelFormat::RGB888));
        target.addTexture(textures.back().get());
    }
    try {
        target.bind();
        FAIL() << "no exception";
    } catch (const FBOException& error) {
        EXPECT_NE(std::string(error.what()).find("FBO error while attaching buffer "), std::string::npos);
    }
    // A bind() that throws must leave nothing half done: no target recorded as bound, no
    // framebuffer kept, and OpenGL drawing to the window again.
    EXPECT_EQ(OpenGLFrameBufferObject::getBound(), nullptr);
    EXPECT_EQ(target.getFramebuffer(), 0u);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0);
    target.removeAllTextures();
}

TEST_F(RenderTargetTest, AnIncompleteAttachmentSetIsUnsupportedWithoutThrowing)
{
    OpenGLFrameBufferObject target;
    TextureRefPtr color = makeTexture(PixelFormat::RGBA8888);
    // Storage of no size behind the buffer's back: an incomplete attachment.
    glBindTexture(GL_TEXTURE_2D, dynamic_cast<OpenGLPixelBuffer&>(*color->getPixelBuffer()).getTexture());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    target.addTexture(color.get());
    // isSupported() reports the problem as false, whereas bind() on a target with the same texture
    // throws.
    EXPECT_FALSE(target.isSupported());
    OpenGLFrameBufferObject fresh;
    fresh.addTexture(color.get());
    EXPECT_THROW(fresh.bind(), FBOException);
    EXPECT_EQ(OpenGLFrameBufferObject::getBound(), nullptr);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0);
    fresh.removeAllTextures();
    // The failed attempts must not leave an OpenGL error pending, which later code would take for
    // its own.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    target.removeAllTextures();
}

// Asking another target leaves drawing where the bound target sends it: a
// later bind of that target is skipped as already done.
TEST_F(RenderTargetTest, AskingAnotherTargetKeepsTheBoundOneBound)
{
    OpenGLFrameBufferObject bound;
    TextureRefPtr first = makeTexture(PixelFormat::RGBA8888);
    bound.addTexture(first.get());
    bound.bind();
    OpenGLFrameBufferObject asked;
    TextureRefPtr second = makeTexture(PixelFormat::RGBA8888);
    asked.addTexture(second.get());
    // To answer, the object has to bind its own framebuffer for a moment, and must put the earlier
    // one back afterwards.
    EXPECT_TRUE(asked.isSupported());
    GLint binding = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
    // Compares OpenGL's own binding, not getBound(), since the record could be right while drawing
    // already goes elsewhere.
    EXPECT_EQ(static_cast<unsigned>(binding), bound.getFramebuffer());
    bound.unbind();
    asked.removeAllTextures();
    bound.removeAllTextures();
}

TEST_F(RenderTargetTest, ClosingTheDisplayDropsTheFrameBufferObjects)
{
    TextureRenderTargetRefPtr target(
        TextureRenderTarget::createColorAndAlphaTextureRenderTarget(TARGET, TARGET));
    auto& fbo = dynamic_cast<OpenGLFrameBufferObject&>(*target);
    fbo.bind();
    fbo.unbind();
    ASSERT_NE(fbo.getFramebuffer(), 0u);
    m_display->close();
    // Framebuffer names belong to the context that made them. The target therefore forgets its
    // name on closing, though it and its textures live on.
    EXPECT_EQ(fbo.getFramebuffer(), 0u);

    quarn::graphics::DisplayMode mode(SIZE, SIZE, PixelFormat::RGBA8888);
    mode.depthBits = 24;
    m_display->open(mode);
    // The first bind() in the new context builds the framebuffer again. The scene then shows that
    // the texture and the depth render buffer work there too.
    fbo.bind();
    EXPECT_NE(fbo.getFramebuffer(), 0u);
    drawScene(fbo);
    fbo.unbind();
    expectScene(*fbo.getColorTexture(), nullptr);
}

TEST_F(RenderTargetTest, TheCopyTargetCopiesColourAndDepthInTheTexturesOwnFormats)
{
    // Must come before the factory call, which chooses the kind of target from this record.
    caps().extensions[OpenGLDisplayCaps::OGL_EXT_FRAMEBUFFER_OBJECT] = false;
    TextureRenderTargetRefPtr target(TextureRenderTarget::createTextureRenderTarget());
    ASSERT_NE(dynamic_cast<OpenGLCopyTexImageRenderTarget*>(target.get()), nullptr);
    TextureRefPtr color = makeTexture(PixelFormat::RGBA8888);
    TextureRefPtr depth = makeDepthTexture(24);
    target->addTexture(color.get());
    target->addTexture(depth.get());
    // The scene is drawn in the window's own buffers. Its pixels reach the textures at unbind(),
    // so they are checked only after that.
    target->bind();
    drawScene(*target);
    target->unbind();
    EXPECT_EQ(OpenGLCopyTexImageRenderTarget::getBound(), nullptr);
    expectScene(*color, depth.get());
    // The alpha channel came along.
    EXPECT_EQ(texturePixel(*color, 2, 8)[3], 255);
    target->removeAllTextures();
}

TEST_F(RenderTargetTest, BindingACopyTargetCopiesTheOneBoundBefore)
{
    OpenGLCopyTexImageRenderTarget first;
    OpenGLCopyTexImageRenderTarget second;
    TextureRefPtr firstTexture = makeTexture(PixelFormat::RGB888);
    TextureRefPtr secondTexture = makeTexture(PixelFormat::RGB888);
    first.addTexture(firstTexture.get());
    second.addTexture(secondTexture.get());
    first.bind();
    drawScene(first);
    // The first target is never unbound explicitly. Binding the second has to copy the first one's
    // picture out of the window before anything new is drawn over it.
    second.bind();
    EXPECT_EQ(OpenGLCopyTexImageRenderTarget::getBound(), &second);
    expectScene(*firstTexture, nullptr);
    second.unbind();
    first.removeAllTextures();
    second.removeAllTextures();
}

TEST_F(RenderTargetTest, TheWindowFrameBufferDescribesAndReadsItself)
{
    quarn::graphics::RenderTarget& frame = *m_display->getFrameBuffer();
    std::ostringstream text;
    frame.print(text);
    // Only the beginning is compared, since what follows the size depends on the window's format.
    EXPECT_EQ(text.str().rfind("OpenGL frame buffer (32x32, ", 0), 0u) << text.str();

    frame.bind();
    drawScene(frame);
    // This image is given no format or size, so reading chooses both: RGB888, 32 by 32, with the
    // bottom row first.
    quarn::core::RefPtr<quarn::graphics::Image> image(new quarn::graphics::Image);
    frame.readPixels(*image);
    EXPECT_EQ(image->getWidth(), unsigned(SIZE));
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::RGB888);
    EXPECT_TRUE(image->getFormat().isFlipped());
    EXPECT_EQ(image->getPixel(2, 8), (PixelBuffer::Pixel{255, 0, 0, 255}));
    // The scene fills just the lower left 16 by 16 pixels of the window, so column 13 is its right
    // half. Row 8 counts from the bottom because the image is flipped.
    EXPECT_EQ(image->getPixel(TARGET - 3, 8), (PixelBuffer::Pixel{0, 0, 255, 255}));
}

} // namespace
} // namespace quarn::opengl
