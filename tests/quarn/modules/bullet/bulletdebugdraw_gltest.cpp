/*
 * Draws the debug lines of a Bullet box through OpenGL into a small off-screen surface and reads
 * the pixels back. BulletDebugDraw collects the lines in a visual, the visual moves them into
 * device buffers made by BufferGLDisplay, and the test draws the range of the line batch itself.
 * With identity matrices world coordinates are also surface coordinates, so the position of each
 * edge in pixels can be worked out by hand.
 */
#include "quarn/modules/bullet/bulletdebugdraw.h"

#include <array>

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/opengl/openglindexbuffer.h"
#include "quarn/opengl/openglvertexbuffer.h"
#include "tests/quarn/opengl/gltestdisplay.h"

namespace quarn::bullet::test {
namespace {

using Pixel = std::array<unsigned char, 4>;
using quarn::core::RefPtr;
using quarn::math::Vector;

// The test display with device buffers, so the line visual reaches OpenGL.
class BufferGLDisplay : public quarn::opengl::test::GLTestDisplay
{
public:
    quarn::graphics::VertexBuffer* createVertexBuffer(Usage usage) override
    {
        return new quarn::opengl::OpenGLVertexBuffer(usage, this);
    }
    quarn::graphics::IndexBuffer* createIndexBuffer(Usage usage) override
    {
        return new quarn::opengl::OpenGLIndexBuffer(usage, this);
    }
};

// Draws into the 32 x 32 pbuffer with identity matrices: the surface spans
// (-1, -1) to (1, 1).
class BulletDebugLinesGLTest : public quarn::opengl::test::GLDisplayTest
{
protected:
    void SetUp() override
    {
        quarn::opengl::x11::SurfaceRequest request;
        request.width = SIZE;
        request.height = SIZE;
        m_surface = quarn::opengl::x11::GLXSurface::openPbuffer(request);
        m_display = new BufferGLDisplay();
        quarn::graphics::Display::setInstance(m_display);
        // The display has to be open before the GL calls below, which need a current context.
        openDisplay();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Without depth test and lighting a drawn pixel holds the plain vertex colour.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
    }

    static Pixel pixelAt(int x, int y)
    {
        Pixel pixel{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }
};

TEST_F(BulletDebugLinesGLTest, BoxOutlineIsDrawnInItsColour)
{
    RefPtr<BulletSpace> space = new BulletSpace;
    RefPtr<quarn::physics::Body> box = space->createBody();
    box->createBoxShape(Vector(0.5f, 0.5f, 0.5f, 0.0f));
    box->build();
    space->addBody(box.get());

    BulletDebugDraw drawer;
    drawer.setDebugMode(btIDebugDraw::DBG_DrawWireframe);
    drawer.drawWorld(*space);
    quarn::visuals::ImmediateModeVisual& lines = *drawer.lines();
    // This moves the committed lines into the vertex and index buffers, so it has to come before
    // the buffers are fetched.
    lines.updateMeshIfDirty();
    ASSERT_NE(lines.getVertexBuffer(), nullptr);
    ASSERT_GT(lines.getVertexBuffer()->getVertexCount(), 0u);
    quarn::graphics::IndexBuffer* range = lines.getLineBatch()->getSubMesh()->getIndexBuffer();

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    lines.getVertexBuffer()->bind(0);
    // The range limits drawing to the lines in use, as the vertex buffer may be larger than that.
    lines.getVertexBuffer()->draw(range, range->getStart(), range->getRangeCount());
    lines.getVertexBuffer()->unbind();
    glFinish();

    // The box's edges at x = ±0.5 (columns 8 and 24) are lit, its middle
    // and the corners of the surface are not.
    int lit = 0;
    // x = 0.5 lands at (0.5 + 1) / 2 × 32 = 24. Rasterising may pick the column on either side, so
    // both count. Rows 9 to 22 leave out the horizontal edges near 8 and 24, and more than 10 of
    // these 14 rows must be lit.
    for (int y = 9; y < 23; ++y)
        lit += pixelAt(24, y)[0] > 0 || pixelAt(23, y)[0] > 0 || pixelAt(8, y)[0] > 0 || pixelAt(7, y)[0] > 0;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(pixelAt(16, 16)[0], 0);
    EXPECT_EQ(pixelAt(1, 1)[0], 0);
    // The expected green comes from the batch, so the test does not depend on the colour Bullet
    // chooses for the box.
    const std::uint8_t expected = lines.getLineBatch()->getCommitted().front().rgba[1];
    Pixel edge{};
    for (int y = 9; y < 23 && !edge[0]; ++y)
        for (int x : {7, 8, 23, 24})
            if (pixelAt(x, y)[0])
                edge = pixelAt(x, y);
    // Red only served to find a lit pixel; the comparison is on green, with 2 steps of room for
    // rounding.
    EXPECT_NEAR(edge[1], expected, 2) << "the vertex colour reaches the pixels";
}

} // namespace
} // namespace quarn::bullet::test
