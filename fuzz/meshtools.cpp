/*
 * Fuzz target that makes a mesh from the input in one of two ways and runs the same three
 * modifiers over it. An odd first byte feeds indexed polygons to the mesh builder; an even one
 * writes vertex and index buffers directly, which allows index data no builder has checked. One
 * cursor is passed by reference through all stages, so each byte a stage reads shifts what the
 * later ones see. Modifier steps are guarded one by one, so a refusal in one still lets the next
 * run on the mesh as it was left.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/defaultmaterial.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/fx/tangentspacemeshmodifier.h"
#include "quarn/objects/mesh.h"
#include "quarn/visuals/geometry/meshcleaner.h"
#include "quarn/visuals/meshbuilder.h"
#include "quarn/visuals/meshnormalizer.h"
#include "tests/support/bufferdisplay.h"

namespace {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;

// Broken data answers with exceptions by the thousand; a stack trace for
// each would only slow the search.
const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

// The display that draws nothing, with buffers in memory.
using BufferDisplay = quarn::test::BufferDisplay<>;

// Installed during static initialization, so that a display is in place before the entry point
// creates its first buffer.
const bool g_display = (quarn::graphics::Display::setInstance(new BufferDisplay), true);

// Reads the input front to back; past the end everything is 0.
class Input
{
public:
    // Keeps the pointer without copying, so the data must outlive this object.
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    std::uint16_t word() { return std::uint16_t(byte() | byte() << 8); }
    // Small integers mostly, so that shared vertices and planes are common.
    float value()
    {
        // Kinds below 240 give one of 16 values from -4 to 3.5: kind 37 leaves 5, less 8 is -3,
        // halved is -1.5. The other 16 kinds take four more bytes as raw float bits, which lets in
        // NaN, infinities and huge values.
        const std::uint8_t kind = byte();
        if (kind < 240)
            return float(int(kind % 16) - 8) * 0.5f;
        float f;
        const std::uint32_t bits = std::uint32_t(word()) << 16 | word();
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    bool done() const { return m_position >= m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// Swallows only standard exceptions; crashes and sanitizer reports still end the run. The caller
// isn't told of a failure, so one that must know sets a flag as the last statement of its step, as
// build() does.
template <class F> void guarded(F&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The other mesh tools on whatever the first made.
void modify(Input& input, quarn::objects::Visual& visual)
{
    guarded([&] {
        quarn::core::RefPtr<quarn::visuals::geometry::MeshCleaner> cleaner =
            new quarn::visuals::geometry::MeshCleaner(input.byte() / 64.0, input.byte() / 40.0);
        cleaner->apply(visual);
    });
    guarded([&] {
        quarn::core::RefPtr<quarn::visuals::MeshNormalizer> normalizer = new quarn::visuals::MeshNormalizer;
        normalizer->setNormalOperation(quarn::visuals::MeshNormalizer::NormalOperation(input.byte() % 5));
        normalizer->setValidate(input.byte() % 4 == 0);
        normalizer->apply(visual);
    });
    guarded([&] {
        quarn::core::RefPtr<quarn::fx::TangentSpaceMeshModifier> tangents = new quarn::fx::TangentSpaceMeshModifier;
        tangents->setTangentAttribute("tangent");
        if (input.byte() % 2)
            tangents->setBitangentAttribute("bitangent");
        tangents->apply(visual);
    });
}

// Polygons of value indices through the builder.
void build(Input& input)
{
    // 0 to 47 positions of 1 to 4 floats each, so the array can be empty.
    const std::uint32_t positionCount = input.byte() % 48;
    const std::uint32_t components = 1 + input.byte() % 4;
    const bool withUv = input.byte() % 2;
    std::vector<float> positions(positionCount * components);
    for (float& f : positions)
        f = input.value();
    std::vector<float> uv(withUv ? 16 : 0);
    for (float& f : uv)
        f = input.value();
    quarn::core::RefPtr<quarn::visuals::MeshBuilder> builder = new quarn::visuals::MeshBuilder;
    // The builder is given raw pointers, so positions and uv must be neither resized nor destroyed
    // while it may read them. The stride is in bytes, four per float.
    builder->addVertexAttribute(positions.data(), positionCount, VertexAttribute::POSITION.getIdentifier(), components,
                                components * 4);
    if (withUv)
        builder->addVertexAttribute(uv.data(), 8, VertexAttribute::TEXTURE_COORD0.getIdentifier(), 2, 8);
    // In a third of the cases normals are declared with no values at all, so no index into them
    // can be in range.
    if (input.byte() % 3 == 0)
        builder->addVertexAttribute(nullptr, 0, VertexAttribute::NORMAL.getIdentifier(), 3, 12);
    builder->setNormalGeneration(input.byte() % 4);
    builder->setMinimumFaceArea(input.byte() / 128.0);
    // Sub-mesh keys: none and two materials.
    static const quarn::graphics::MaterialRefPtr keys[3] = {
        nullptr, new quarn::graphics::DefaultMaterial, new quarn::graphics::DefaultMaterial};
    const std::uint32_t polygons = input.byte() % 16;
    // Stops when the input runs out; otherwise the remaining polygons would all be built from
    // zeros.
    for (std::uint32_t p = 0; p < polygons && !input.done(); ++p) {
        const std::uint32_t corners = 3 + input.byte() % 6;
        guarded([&] { builder->addPolygon(corners, keys[input.byte() % 3].get()); });
        // From none to one more than the polygon announced: with 3 corners, 0 to 4 vertices
        // follow. They are sent even if addPolygon threw.
        const std::uint32_t given = input.byte() % (corners + 2);
        for (std::uint32_t c = 0; c < given; ++c) {
            // Ranges overshoot on purpose of the arrays above: positions up to 55 where at most 47
            // exist, texture coordinates up to 9 where there are 8.
            const std::uint32_t indices[3] = {std::uint32_t(input.byte() % 56), std::uint32_t(input.byte() % 10),
                                              std::uint32_t(input.byte())};
            builder->addVertex(input.byte() % 2, indices, input.byte() % 4);
        }
    }
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    // Guarded apart from apply(), so a mesh that validation refuses is still built.
    guarded([&] { builder->validateMesh(); });
    bool built = false;
    guarded([&] {
        builder->apply(*mesh);
        // Reached only if apply() returned; a mesh left half filled by an exception is not passed
        // on to the modifiers.
        built = true;
    });
    if (built)
        modify(input, *mesh);
}

// Raw vertices and an index buffer of any type and index size.
void raw(Input& input)
{
    const std::uint32_t flags = input.byte() % 2 ? std::uint32_t(VertexFormat::VF_NORMAL) : 0u;
    const VertexFormat format(VertexFormat::VF_POSITION | flags | VertexFormat::textureCountFlags(input.byte() % 2));
    const std::uint32_t vertexCount = input.byte() % 40;
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    quarn::core::RefPtr<VertexBuffer> vertices = new VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    vertices->setFormat(format);
    vertices->setCount(vertexCount);
    // An empty buffer is neither locked nor written. The block also ends the lock before the
    // buffer is attached to the mesh.
    if (vertexCount > 0) {
        quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
        float* f = lock.as<float>();
        // Fills every attribute as plain floats: a stride of 24 bytes gives 6 per vertex.
        for (std::uint32_t i = 0; i < vertexCount * format.getStride() / 4; ++i)
            f[i] = input.value();
    }
    mesh->setVertexBuffer(vertices.get());
    // With 0, the modifiers meet vertices without any index buffer.
    const std::uint32_t subMeshes = input.byte() % 3;
    static const IndexBuffer::Type types[] = {IndexBuffer::TRIANGLE_LIST, IndexBuffer::TRIANGLE_STRIP,
                                              IndexBuffer::TRIANGLE_FAN, IndexBuffer::LINE_LIST};
    // Two-byte indices are listed twice, so they come up half the time.
    static const std::uint32_t sizes[] = {2, 4, 2, 1};
    for (std::uint32_t s = 0; s < subMeshes; ++s) {
        quarn::core::RefPtr<IndexBuffer> indices = new IndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
        indices->setPrimitiveType(types[input.byte() % 4]);
        const std::uint32_t size = sizes[input.byte() % 4];
        indices->setElementSize(size);
        // Chosen without regard to the primitive type, so a triangle list may end in an incomplete
        // triangle.
        const std::uint32_t count = input.byte() % 48;
        indices->setCount(count);
        if (count > 0) {
            quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
            // A quarter of the indices are full 16-bit words, the rest 0 to 41. With at most 39
            // vertices, both kinds can point past the vertex buffer.
            for (std::uint32_t i = 0; i < count; ++i)
                IndexBuffer::writeIndex(lock.data(), size, i, input.byte() % 4 == 0 ? input.word() : input.byte() % 42);
        }
        mesh->addSubMesh(new quarn::objects::SubMesh(indices.get(), nullptr));
    }
    modify(input, *mesh);
}

} // namespace

// Random value and index arrays through the mesh builder, the cleaner, the
// normalizer and the tangent-space modifier: whatever the data, they answer
// with an exception or a mesh, never a stray read or write.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A static initializer, so the verbosity is set once, on the first input, and not again for
    // each.
    static const int quiet = quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
    (void)quiet;
    Input input(data, size);
    if (input.byte() % 2)
        build(input);
    else
        raw(input);
    return 0;
}
