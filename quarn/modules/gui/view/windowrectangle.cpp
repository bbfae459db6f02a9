/*
 * Builds the quad and the optional outline a GUI window is drawn with, and keeps their colours,
 * texture and clip planes in two shaders. Setters for size, corners and texture coordinates store
 * the values, mark the vertices dirty and notify, leaving the buffers to updateVertices or
 * updateMesh. Setters for colour, line width, texture and clipping write into the shader states
 * and touch no geometry. Both update methods and both index lists depend on one corner order:
 * bottom left, bottom right, top left, top right.
 */
#include "quarn/modules/gui/view/windowrectangle.h"

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/plane.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/objects/primitivegeometry.h"

namespace quarn::gui {

using quarn::graphics::AlphaBlendState;
using quarn::graphics::Shader;
using quarn::math::Vector;

namespace {

// One plane for each side of the clip rectangle. Clipping and unclipping loop over the same count,
// so whatever clipShader switches on, unclipShader switches off.
constexpr std::uint32_t CLIP_PLANES = 4;

} // namespace

WindowRectangle::WindowRectangle() : WindowRectangle(1.0f, 1.0f, NORMAL_BORDER) {}

WindowRectangle::WindowRectangle(Style style) : WindowRectangle(1.0f, 1.0f, style) {}

// The default texture coordinates carry U in y and V in z, in corner order: bottom left is (0, 0)
// and top right is (1, 1).
WindowRectangle::WindowRectangle(float width, float height, Style style)
    : m_width(width), m_height(height),
      m_textureCoordinates{Vector(0, 0, 0, 1), Vector(0, 1, 0, 1), Vector(0, 0, 1, 1), Vector(0, 1, 1, 1)},
      m_style(style)
{
    // The order matters: a mesh build reads the shaders as materials and the corners through at(),
    // which throws on an empty list.
    setUpShaders();
    computeCorners();
    updateMeshIfDirty();
}

// Since the shaders are shared, recolouring, texturing or clipping one rectangle shows on the
// other too, while the stored colour members stay separate.
WindowRectangle::WindowRectangle(const WindowRectangle& other)
    : Visual(other), m_width(other.m_width), m_height(other.m_height), m_borderWidth(other.m_borderWidth),
      m_vertices(other.m_vertices), m_textureCoordinates(other.m_textureCoordinates),
      m_borderColor(other.m_borderColor), m_borderShader(other.m_borderShader), m_fillColor(other.m_fillColor),
      m_fillShader(other.m_fillShader), m_style(other.m_style)
{
    // Marks the copy's mesh as out of date, so that it gets built from the copied corners and
    // style.
    raiseFlag(FLAG_MESH_DIRTY);
}

void WindowRectangle::setUpShaders()
{
    m_borderShader = new Shader;
    auto* borderMaterial = m_borderShader->getOrCreateMaterialState();
    borderMaterial->setAmbient(GuiManager::defaultBorderColor());
    borderMaterial->setDiffuse(GuiManager::defaultBorderColor());
    auto* fill = m_borderShader->getOrCreateFillState();
    fill->setLineWidth(1.0f);
    fill->setLineSmooth(0);
    // The outline is tested against the depth buffer but leaves no depth of its own.
    auto* depth = m_borderShader->getOrCreateDepthBufferState();
    depth->setEnabled(true);
    depth->setWritable(false);
    depth->setPolygonOffset(100.0f);
    auto* blend = m_borderShader->getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    blend->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(AlphaBlendState::BLEND_INV_SRC_ALPHA);

    m_fillShader = new Shader;
    auto* fillMaterial = m_fillShader->getOrCreateMaterialState();
    fillMaterial->setAmbient(GuiManager::defaultFillColor());
    fillMaterial->setDiffuse(GuiManager::defaultFillColor());
    auto* fillBlend = m_fillShader->getOrCreateAlphaBlendState();
    // The blend factors are prepared while blending stays off, so a translucent fill only needs
    // the state enabled.
    fillBlend->setEnabled(false);
    fillBlend->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
    fillBlend->setDestinationFactor(AlphaBlendState::BLEND_INV_SRC_ALPHA);
    m_fillShader->getOrCreateDepthBufferState()->setWritable(false);
    m_fillShader->getOrCreateLightState()->setEnabled(false);
    setMaterial(m_fillShader.get());
}

void WindowRectangle::computeCorners()
{
    // A window of 100 by 20 gets (0, -20), (100, -20), (0, 0) and (100, 0): the origin is the
    // top-left corner and y is negative inside.
    m_vertices = {Vector(0.0f, -m_height, 0.0f, 1.0f), Vector(m_width, -m_height, 0.0f, 1.0f),
                  Vector(0.0f, 0.0f, 0.0f, 1.0f), Vector(m_width, 0.0f, 0.0f, 1.0f)};
}

void WindowRectangle::verticesChanged()
{
    raiseFlag(FLAG_VERTICES_DIRTY);
    notifyChange();
}

// Recomputes all four corners, so corners given through setVertices are lost; setHeight does the
// same.
void WindowRectangle::setWidth(float width)
{
    m_width = width;
    computeCorners();
    verticesChanged();
}

void WindowRectangle::setHeight(float height)
{
    m_height = height;
    computeCorners();
    verticesChanged();
}

// Width and height keep their old values here. The list needs at least four entries in corner
// order, because updateVertices reads 0 to 3 with at().
void WindowRectangle::setVertices(const VectorList& vertices)
{
    m_vertices = vertices;
    verticesChanged();
}

void WindowRectangle::setTextureCoordinates(const VectorList& coordinates)
{
    m_textureCoordinates = coordinates;
    verticesChanged();
}

// Also turns line smoothing on, which setUpShaders leaves off, whatever width is given.
void WindowRectangle::setBorderWidth(float width)
{
    m_borderWidth = width;
    auto* fill = m_borderShader->getOrCreateFillState();
    fill->setLineWidth(width);
    fill->setLineSmooth(1);
}

void WindowRectangle::setBorderColor(const quarn::graphics::Color& color)
{
    m_borderColor = color;
    auto* state = m_borderShader->getOrCreateMaterialState();
    state->setAmbient(color);
    state->setDiffuse(color);
}

void WindowRectangle::setFillColor(const quarn::graphics::Color& color)
{
    m_fillColor = color;
    auto* state = m_fillShader->getOrCreateMaterialState();
    state->setAmbient(color);
    state->setDiffuse(color);
}

void WindowRectangle::setTexture(quarn::graphics::Texture* texture)
{
    auto* state = m_fillShader->getOrCreateTextureState();
    state->setTexture(0, texture);
    state->setWrap(0, quarn::graphics::TextureUnit::WRAP_CLAMP_TO_EDGE);
}

quarn::graphics::Texture* WindowRectangle::getTexture()
{
    return m_fillShader->getOrCreateTextureState()->textureUnit(0).getTexture().get();
}

namespace {

// The triangle list is rebuilt at once; the octree is left to the first ray
// that asks for it: windows are rebuilt far more often than they are picked,
// and a ray always finds the mesh up to date before it reads the tree.
void refreshTriangles(quarn::objects::Visual& visual)
{
    visual.dropGeometryCaches();
    visual.rebuildTriangleList(false);
}

} // namespace

void WindowRectangle::updateMesh()
{
    using quarn::graphics::PrimitiveTypeContainer;
    // Clearing first also makes updateVertices see no sub-meshes and skip its own refresh; the
    // triangles are refreshed at the end, once the indices exist.
    clearSubMeshes();
    updateVertices();
    const std::uint32_t vertexCount = m_style == NO_BORDER ? 4 : 8;
    quarn::objects::primitive::fillIndices(getOrCreateIndexBuffer(USAGE), {0, 1, 2, 3}, vertexCount,
                                           PrimitiveTypeContainer::TRIANGLE_STRIP);
    setMaterial(m_fillShader.get());
    if (m_style != NO_BORDER) {
        quarn::objects::SubMesh* outline = createSubMesh(m_borderShader.get(), USAGE);
        // Walks bottom left, bottom right, top right, top left and back to the start. Corner 7
        // comes before 6 because the vertices are in strip order; 4, 5, 6, 7 would draw diagonals.
        quarn::objects::primitive::fillIndices(outline->getIndexBuffer(), {4, 5, 7, 6, 4}, vertexCount,
                                               PrimitiveTypeContainer::LINE_STRIP);
    }
    if (getVertexBuffer())
        refreshTriangles(*this);
}

void WindowRectangle::updateVertices()
{
    const Vector& c0 = m_vertices.at(0);
    // The cross product of the bottom and left edges: 100 by 20 gives (0, 0, 2000), normalised to
    // (0, 0, 1). A quad without area has no such direction and takes the fixed normal instead of
    // dividing by zero.
    Vector normal = (m_vertices.at(1) - c0).cross(m_vertices.at(2) - c0);
    const bool fallback = normal.length() < 0.00001f;
    if (fallback)
        normal = Vector(0.0f, 0.0f, 1.0f);
    else
        normal.normalize();

    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(USAGE);
    // A display without buffers (the null display) leaves the visual empty.
    if (!buffer)
        return;
    buffer->setFormatFlags(quarn::objects::primitive::FORMAT_FLAGS);
    buffer->setCount(m_style == NO_BORDER ? 4 : 8);
    {
        // The inner block ends the writer's life before the triangles are refreshed from the
        // buffer.
        quarn::objects::primitive::VertexWriter writer(*buffer);
        const float lift = GuiManager::childZOffset();
        const int passes = m_style == NO_BORDER ? 1 : 2;
        for (int pass = 0; pass < passes; ++pass) {
            for (int i = 0; i < 4; ++i) {
                const Vector& p = m_vertices.at(i);
                const Vector& t = m_textureCoordinates.at(i);
                // The first pass writes the quad as vertices 0 to 3, the second the same corners
                // as 4 to 7, raised by the child offset for the outline.
                writer.write(p.x, p.y, p.z + (pass ? lift : 0.0f), normal.x, normal.y, normal.z, t.y, t.z);
            }
        }
    }
    // Serves vertex-only updates, where the index lists are still in place. A quad without area is
    // left out.
    if (!getSubMeshes().empty() && !fallback)
        refreshTriangles(*this);
}

void WindowRectangle::unclip()
{
    unclipShader(*m_fillShader);
    unclipShader(*m_borderShader);
}

void WindowRectangle::clipShader(Shader& shader, const ClipRectangle& r)
{
    using quarn::math::Plane;
    quarn::graphics::CullState* cull = shader.getOrCreateCullState();
    // With left 10, top 5, right 60 and bottom 25, x from 10 to 60 and y from -25 to -5 remain.
    // The y planes have their signs turned because top and bottom are counted downward.
    const Plane planes[CLIP_PLANES] = {Plane(Vector(1.0f, 0.0f, 0.0f), -r.left), Plane(Vector(0.0f, -1.0f, 0.0f), -r.top),
                                       Plane(Vector(-1.0f, 0.0f, 0.0f), r.right),
                                       Plane(Vector(0.0f, 1.0f, 0.0f), r.bottom)};
    for (std::uint32_t i = 0; i < CLIP_PLANES; ++i) {
        cull->setClipPlane(i, planes[i]);
        cull->enableClipPlane(i, true);
    }
}

// The planes keep their last values and are only disabled; clipShader sets them anew before
// enabling them.
void WindowRectangle::unclipShader(Shader& shader)
{
    quarn::graphics::CullState* cull = shader.getOrCreateCullState();
    for (std::uint32_t i = 0; i < CLIP_PLANES; ++i)
        cull->enableClipPlane(i, false);
}

} // namespace quarn::gui
