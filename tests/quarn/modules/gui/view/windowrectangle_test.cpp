/*
 * Checks the mesh and the shaders behind a window: how size and style turn into vertices and
 * sub-meshes, and which render states the fill and the border start with. The rectangle's origin
 * is its top-left corner and Y points up, so its body lies at negative Y. Geometry is read back
 * from the vertex buffer through vertexAt, which sees a changed size after updateMeshIfDirty has
 * rewritten the buffer. Defaults such as the fill colour and the child offset are global in
 * GuiManager, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/modules/gui/view/windowrectangle.h"
#include "tests/quarn/modules/gui/guifixture.h"
#include "tests/support/stubdeviceobjects.h"

namespace quarn::gui {
namespace {

using quarn::graphics::Shader;
using quarn::math::Vector;
using test::GuiTest;

// Position, normal and texture coordinate of vertex i.
struct Vertex
{
    Vector position;
    Vector normal;
    float s, t;
};

// Reads one vertex back from the buffer. Offsets and stride are taken from the buffer's format, so
// the helper does not depend on how the attributes are laid out. The values are copied into the
// result before the lock ends, after which the pointers must not be used.
Vertex vertexAt(WindowRectangle& rectangle, std::uint32_t i)
{
    quarn::graphics::VertexBuffer* buffer = rectangle.getVertexBuffer();
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ);
    const quarn::graphics::VertexFormat& format = buffer->getFormat();
    // Stride and offsets count bytes, hence the byte pointer; at() turns it into a float pointer
    // at the attribute.
    const std::uint8_t* v = lock.as<std::uint8_t>() + i * format.getStride();
    auto at = [&](int slot) { return reinterpret_cast<const float*>(v + format.getOffset(slot)); };
    const float* p = at(quarn::graphics::VertexFormat::SLOT_POSITION);
    const float* n = at(quarn::graphics::VertexFormat::SLOT_NORMAL);
    const float* t = at(quarn::graphics::VertexFormat::SLOT_TEXTURE_COORD0);
    return {Vector(p[0], p[1], p[2]), Vector(n[0], n[1], n[2]), t[0], t[1]};
}

using WindowRectangleTest = GuiTest;

TEST_F(WindowRectangleTest, StyleDecidesVerticesAndSubMeshes)
{
    struct Case
    {
        WindowRectangle::Style style;
        std::uint32_t vertices;
        std::size_t subMeshes;
    };
    // The border brings four vertices of its own, 4 + 4 = 8, and a second sub-mesh. Without it the
    // fill's quad is all there is.
    for (const Case& c : {Case{WindowRectangle::NORMAL_BORDER, 8, 2}, Case{WindowRectangle::NO_BORDER, 4, 1}}) {
        WindowRectangleRefPtr rectangle = new WindowRectangle(30, 20, c.style);
        ASSERT_NE(rectangle->getVertexBuffer(), nullptr);
        EXPECT_EQ(rectangle->getVertexBuffer()->getVertexCount(), c.vertices) << c.style;
        ASSERT_EQ(rectangle->getSubMeshes().size(), c.subMeshes) << c.style;
        const auto* quad = rectangle->getSubMeshes()[0]->getIndexBuffer();
        EXPECT_EQ(quad->getPrimitiveType(), quarn::graphics::IndexBuffer::TRIANGLE_STRIP);
        EXPECT_EQ(quad->getIndexCount(), 4u);
        // The fill shader serves as material of the whole rectangle, whereas the outline's
        // sub-mesh carries the border shader itself.
        EXPECT_EQ(rectangle->getMaterial(), rectangle->getFillShader());
        if (c.subMeshes == 2) {
            const auto& outline = rectangle->getSubMeshes()[1];
            EXPECT_EQ(outline->getIndexBuffer()->getPrimitiveType(), quarn::graphics::IndexBuffer::LINE_STRIP);
            // Four corners need a fifth index in a line strip, to draw the last edge back to the
            // start.
            EXPECT_EQ(outline->getIndexBuffer()->getIndexCount(), 5u);
            EXPECT_EQ(outline->getMaterial(), rectangle->getBorderShader());
        }
    }
}

TEST_F(WindowRectangleTest, CornersRunRightAndDownWithTheOutlineInFront)
{
    // The offset is global and is needed just while the rectangle is built. It is reset before the
    // vertices are read, so finding 1.5 below shows that it was taken at construction.
    GuiManager::setChildZOffset(1.5f);
    WindowRectangleRefPtr rectangle = new WindowRectangle(30, 20);
    GuiManager::setChildZOffset(1.0f);
    // Bottom left, bottom right, top left, top right: the zigzag order a triangle strip needs to
    // fill the quad. The texture's V is 0 at the bottom and 1 at the top.
    const Vector corners[4] = {Vector(0, -20, 0), Vector(30, -20, 0), Vector(0, 0, 0), Vector(30, 0, 0)};
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (std::uint32_t i = 0; i < 8; ++i) {
        const Vertex v = vertexAt(*rectangle, i);
        // Vertices 4 to 7 repeat the corners 0 to 3 for the outline and differ in Z alone.
        const Vector& c = corners[i % 4];
        EXPECT_EQ(v.position.x, c.x) << i;
        EXPECT_EQ(v.position.y, c.y) << i;
        EXPECT_EQ(v.position.z, i < 4 ? 0.0f : 1.5f) << i;
        EXPECT_EQ(v.normal.z, 1.0f) << i;
        EXPECT_EQ(v.s, uv[i % 4][0]) << i;
        EXPECT_EQ(v.t, uv[i % 4][1]) << i;
    }
}

TEST_F(WindowRectangleTest, ADegenerateRectangleFacesTheViewer)
{
    // With no width the quad has no area, and its edges give no direction for a normal. The normal
    // must still be (0, 0, 1) in Z and not NaN or zero.
    WindowRectangleRefPtr rectangle = new WindowRectangle(0, 20);
    EXPECT_EQ(vertexAt(*rectangle, 0).normal.z, 1.0f);
    rectangle->setWidth(10);
    rectangle->setHeight(0);
    // The setters merely mark the vertices as outdated. The buffer gets the new width with the
    // next call, so reading it before that would show the old corners.
    EXPECT_TRUE(rectangle->flag(quarn::objects::Visual::FLAG_VERTICES_DIRTY));
    rectangle->updateMeshIfDirty();
    EXPECT_EQ(vertexAt(*rectangle, 1).position.x, 10.0f);
    EXPECT_EQ(vertexAt(*rectangle, 0).normal.z, 1.0f);
}

TEST_F(WindowRectangleTest, ShadersStartWithTheGuiDefaults)
{
    WindowRectangleRefPtr rectangle = new WindowRectangle;
    auto* fill = rectangle->getFillShader();
    auto* border = rectangle->getBorderShader();
    EXPECT_EQ(fill->getMaterialState()->getDiffuse(), GuiManager::defaultFillColor());
    EXPECT_FALSE(fill->getAlphaBlendState()->isEnabled());
    EXPECT_FALSE(fill->getDepthBufferState()->isWritable());
    EXPECT_FALSE(fill->getLightState()->isEnabled());
    EXPECT_EQ(border->getMaterialState()->getAmbient(), GuiManager::defaultBorderColor());
    EXPECT_TRUE(border->getAlphaBlendState()->isEnabled());
    EXPECT_EQ(border->getDepthBufferState()->getPolygonOffsetUnits(), 100.0f);
    // The fields record only what the setters stored.
    EXPECT_EQ(rectangle->getFillColor(), quarn::graphics::Color(0, 0, 0, 1));

    rectangle->setBorderWidth(3.0f);
    EXPECT_EQ(border->getFillState()->getLineWidth(), 3.0f);
    EXPECT_TRUE(border->getFillState()->getLineSmooth());
}

TEST_F(WindowRectangleTest, NewRectanglesTakeTheDefaultFillColorOfTheirTime)
{
    const quarn::graphics::Color old = GuiManager::defaultFillColor();
    WindowRectangleRefPtr before = new WindowRectangle;
    GuiManager::setDefaultFillColor(quarn::graphics::Color(0.1f, 0.2f, 0.3f));
    WindowRectangleRefPtr after = new WindowRectangle;
    // Restored before the checks, so a failure cannot leak the colour into later tests. It also
    // shows that both shaders hold their own colour and do not look up the default.
    GuiManager::setDefaultFillColor(old);
    EXPECT_EQ(before->getFillShader()->getMaterialState()->getDiffuse(), old);
    EXPECT_EQ(after->getFillShader()->getMaterialState()->getDiffuse(), quarn::graphics::Color(0.1f, 0.2f, 0.3f));
}

TEST_F(WindowRectangleTest, TextureGoesOnUnitZeroClampedToTheEdge)
{
    WindowRectangleRefPtr rectangle = new WindowRectangle;
    EXPECT_EQ(rectangle->getTexture(), nullptr);
    auto texture = quarn::test::stubTexture();
    rectangle->setTexture(texture.get());
    EXPECT_EQ(rectangle->getTexture(), texture.get());
    // Clamping keeps the texture's opposite edge from bleeding in at the border of the quad.
    EXPECT_EQ(rectangle->getFillShader()->getTextureState()->textureUnit(0).getWrap(),
              quarn::graphics::TextureUnit::WRAP_CLAMP_TO_EDGE);
}

TEST_F(WindowRectangleTest, ClipPlanesKeepTheRectangleAndUnclipSwitchesThemOff)
{
    WindowRectangleRefPtr rectangle = new WindowRectangle;
    Shader& shader = *rectangle->getFillShader();
    WindowRectangle::clipShader(shader, {5, 6, 50, 60});
    const auto* cull = shader.getCullState();
    EXPECT_EQ(cull->getClipPlaneMask(), 0xFu);
    // A point is visible if it lies on the inner side of all four planes. A distance of exactly 0
    // counts as inside, so the corners of the clip rectangle belong to it.
    auto visible = [&](float x, float y) {
        for (std::uint32_t i = 0; i < 4; ++i) {
            const auto& p = cull->getClipPlane(i);
            if (p.x * x + p.y * y + p.distance < 0.0f)
                return false;
        }
        return true;
    };
    // The clip rectangle measures downwards and the planes work with Y up, so its top 6 is y = -6
    // and its bottom 60 is y = -60. Each refused point below breaks one side: x = 4 the left, y =
    // -5 the top, x = 51 the right, y = -61 the bottom.
    EXPECT_TRUE(visible(5, -6));
    EXPECT_TRUE(visible(50, -60));
    EXPECT_FALSE(visible(4, -10));
    EXPECT_FALSE(visible(10, -5));
    EXPECT_FALSE(visible(51, -10));
    EXPECT_FALSE(visible(10, -61));
    // The border is clipped as well, because unclip has to switch off the planes of both shaders.
    WindowRectangle::clipShader(*rectangle->getBorderShader(), {5, 6, 50, 60});
    rectangle->unclip();
    EXPECT_EQ(cull->getClipPlaneMask(), 0u);
    EXPECT_EQ(rectangle->getBorderShader()->getCullState()->getClipPlaneMask(), 0u);
}

TEST_F(WindowRectangleTest, ClonesShareTheShaders)
{
    WindowRectangleRefPtr rectangle = new WindowRectangle(40, 10, WindowRectangle::NO_BORDER);
    rectangle->setFillColor(quarn::graphics::Color(1, 0, 0));
    quarn::core::RefPtr<quarn::objects::Visual> copy = rectangle->clone();
    auto* clone = dynamic_cast<WindowRectangle*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getWidth(), 40.0f);
    EXPECT_EQ(clone->getStyle(), WindowRectangle::NO_BORDER);
    EXPECT_EQ(clone->getFillColor(), quarn::graphics::Color(1, 0, 0));
    // The same objects, not equal copies: changing a shader through the clone changes the
    // original's look too.
    EXPECT_EQ(clone->getFillShader(), rectangle->getFillShader());
    EXPECT_EQ(clone->getBorderShader(), rectangle->getBorderShader());
}

} // namespace
} // namespace quarn::gui
