/*
 * Draws a term as coloured quads and rebuilds the whole mesh each time updateMesh runs. update and
 * setTerm raise the dirty flag; updateMesh copies the term's points, sets the render states, sizes
 * both buffers, locks them and lets a QuadWriter fill them. The panel goes in first, then one band
 * per segment, then the divider. The buffer sizes and the number of quads written must agree,
 * since the writer checks no bounds.
 */
#include "quarn/ai/fuzzy/fuzzychart.h"

#include <cstring>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/colorcomponenttobyte.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/readymadestates.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/objects/submesh.h"

namespace quarn::ai::fuzzy {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;

namespace {

// Position and colour.
constexpr std::uint32_t FORMAT_FLAGS =
    VertexFormat::VF_POSITION | VertexFormat::VF_COLOR | VertexFormat::VF_COLOR_ALPHA;

struct Rgba
{
    float r, g, b, a;
};

constexpr Rgba BACKGROUND{0.8f, 0.8f, 0.8f, 1.0f};
constexpr Rgba BAND{1.0f, 0.0f, 0.1f, 0.2f};
constexpr Rgba DIVIDER{0.0f, 0.0f, 1.0f, 1.0f};

// Appends vertices and indices through raw pointers into the locked buffers, so it must not be
// used after the locks or the format it refers to are gone.
class QuadWriter
{
public:
    QuadWriter(std::uint8_t* vertices, const VertexFormat& format, std::uint8_t* indices,
               std::uint32_t indexSize)
        : m_vertices(vertices), m_format(format), m_indices(indices), m_indexSize(indexSize)
    {
    }

    // Four corners: (x0, 0), (x0, y0), (x1, 0), (x1, y1), at depth z.
    void quad(double x0, double y0, double x1, double y1, double z, const Rgba& color)
    {
        // The two triangles share the diagonal from b + 1 to b + 2 and turn the same way. The
        // second quad has b = 4 and gets the indices 4, 5, 6, 5, 7, 6.
        const std::uint32_t b = m_vertex;
        vertex(x0, 0.0, z, color);
        vertex(x0, y0, z, color);
        vertex(x1, 0.0, z, color);
        vertex(x1, y1, z, color);
        for (std::uint32_t index : {b, b + 1, b + 2, b + 1, b + 3, b + 2})
            IndexBuffer::writeIndex(m_indices, m_indexSize, m_index++, index);
    }

private:
    void vertex(double x, double y, double z, const Rgba& color)
    {
        std::uint8_t* base = m_vertices + std::size_t(m_vertex) * m_format.getStride();
        const float position[3] = {float(x), float(y), float(z)};
        std::memcpy(base + m_format.getOffset(VertexFormat::SLOT_POSITION), position, sizeof position);
        const std::uint8_t rgba[4] = {
            quarn::graphics::colorComponentToByte(color.r), quarn::graphics::colorComponentToByte(color.g),
            quarn::graphics::colorComponentToByte(color.b), quarn::graphics::colorComponentToByte(color.a)};
        std::memcpy(base + m_format.getOffset(VertexFormat::SLOT_COLOR), rgba, sizeof rgba);
        ++m_vertex;
    }

    std::uint8_t* m_vertices;
    const VertexFormat& m_format;
    std::uint8_t* m_indices;
    std::uint32_t m_indexSize;
    std::uint32_t m_vertex = 0;
    std::uint32_t m_index = 0;
};

} // namespace

FuzzyChart::FuzzyChart(Term* term) : m_term(term) {}

void FuzzyChart::update(double, double)
{
    // Neither setDivider nor a change to the term's points marks the chart, so such edits show up
    // after the next update.
    raiseFlag(FLAG_VERTICES_DIRTY);
}

void FuzzyChart::setTerm(Term* term)
{
    m_term = term;
    raiseFlag(FLAG_VERTICES_DIRTY);
}

void FuzzyChart::setRenderStates()
{
    quarn::graphics::Shader* shader = this->shader();
    if (!shader)
        shader = getOrCreateShader();
    if (!shader)
        return;
    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    quarn::core::RefPtr<quarn::graphics::CullState> cull = display.createCullState();
    cull->setMode(quarn::graphics::CullState::CULL_NONE);
    shader->setCullState(cull.get());
    quarn::core::RefPtr<quarn::graphics::LightState> light = display.createLightState();
    light->setEnabled(false);
    shader->setLightState(light.get());
    // Additive: the translucent bands brighten what lies behind them.
    quarn::core::RefPtr<quarn::graphics::AlphaBlendState> blend(quarn::graphics::createAdditiveBlendState());
    shader->setAlphaBlendState(blend.get());
    quarn::core::RefPtr<quarn::graphics::MaterialState> material = display.createMaterialState();
    material->setDiffuse(quarn::graphics::Color::WHITE);
    shader->setMaterialState(material.get());
}

void FuzzyChart::updateMesh()
{
    // The chart makes its own buffers when whoever created it gave none.
    VertexBuffer* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_DYNAMIC_DRAW);
    IndexBuffer* indices = getOrCreateIndexBuffer(DisplayBuffer::USAGE_DYNAMIC_DRAW);
    if (!vertices || !indices)
        return;
    const Term::PointList points = m_term ? m_term->points() : Term::PointList();
    const std::uint32_t n = std::uint32_t(points.size());
    // A segment needs two points. Zero counts keep an earlier chart from staying in the buffers.
    if (n < 2) {
        indices->setCount(0);
        vertices->setCount(0);
        return;
    }
    setRenderStates();

    // n points make n - 1 bands; with the panel and the divider that is n + 1 quads of 4 vertices
    // and 6 indices. Three points give 16 vertices, 24 indices and a largest index of 15.
    const std::uint32_t vertexCount = 4 * n + 4;
    const std::uint32_t indexCount = 6 * n + 6;
    indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    indices->fitIndexSize(vertexCount - 1);
    indices->setCount(indexCount);
    vertices->setFormatFlags(FORMAT_FLAGS);
    vertices->setCount(vertexCount);

    // Locked only after counts and format are set, because the pointers, stride and offsets handed
    // to the writer belong to that layout.
    quarn::graphics::DisplayBufferLock indexLock(*indices, quarn::core::BufferBase::LOCK_WRITE);
    quarn::graphics::DisplayBufferLock vertexLock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
    QuadWriter writer(vertexLock.data(), vertices->getFormat(), indexLock.data(), indices->getElementSize());

    const double xf = points.front().x;
    const double xl = points.back().x;
    writer.quad(xf, 1.0, xl, 1.0, 0.0, BACKGROUND);
    // x moves on by each segment's width: points at 2, 5 and 9 give bands from 2 to 5 and from 5
    // to 9. Their z of 0.01 keeps them out of the planes of the panel and the divider.
    double x = xf;
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const double next = x + (points[i + 1].x - points[i].x);
        writer.quad(x, points[i].y, next, points[i + 1].y, 0.01, BAND);
        x = next;
    }
    // The bar is 0.02 wide, centred on the divider, and is not limited to the term's range.
    writer.quad(m_divider - 0.01, 1.0, m_divider + 0.01, 1.0, 0.02, DIVIDER);
}

} // namespace quarn::ai::fuzzy
