/*
 * Turns a buffer with one record per sprite into a second mesh with four vertices and six indices
 * per sprite. updateMesh sets up the formats and a new quad mesh, then calls updateCrowd, which
 * takes the number of live instances, expands them, recomputes the bounds and sets the index range
 * to draw. The quad buffers grow but are not shrunk for a smaller count, so that range decides how
 * much is drawn. The bounds and render methods first bring a dirty mesh up to date.
 */
#include "quarn/visuals/quadspritecrowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/primitivetypecontainer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/visuals/quadspritematerial.h"

namespace quarn::visuals {

using quarn::core::BufferBase;
using quarn::graphics::Display;
using quarn::graphics::DisplayBufferLock;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Vector;

namespace {

// writeCorner fills position, colour and two texture-coordinate sets without asking the format, so
// these flags have to provide them all.
constexpr std::uint32_t QUAD_FLAGS = 0xD | VertexFormat::textureCountFlags(2);
// Corner (u, v) of the four vertices of a quad; flipped for Direct3D.
constexpr float CORNERS[2][4][2] = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}};
// Two triangles share the diagonal from 0 to 2. Quad 3 starts at vertex 12 and gets 12, 13, 14,
// 12, 14, 15.
constexpr std::uint32_t QUAD_PATTERN[6] = {0, 1, 2, 0, 2, 3};

// What one instance carries, read through whatever format its buffer has.
struct Instance
{
    float position[3] = {0, 0, 0};
    std::uint8_t color[4] = {255, 255, 255, 255};
    float sizeAndRotation[2] = {1, 0};
};

Instance readInstance(const std::uint8_t* record, const VertexFormat& format)
{
    // A field the format lacks keeps its default: white, size 1, rotation 0. The position is read
    // without a check, so the format must have one.
    Instance instance;
    std::memcpy(instance.position, record + format.getOffset(VertexFormat::SLOT_POSITION), sizeof instance.position);
    if (format.hasFlag(VertexFormat::VF_COLOR))
        std::memcpy(instance.color, record + format.getOffset(VertexFormat::SLOT_COLOR), sizeof instance.color);
    if (format.getTextureCoordinateCount() > 0)
        std::memcpy(instance.sizeAndRotation, record + format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0),
            sizeof instance.sizeAndRotation);
    return instance;
}

void writeCorner(std::uint8_t* vertex, const VertexFormat& format, const Instance& instance, const float* corner)
{
    // All four vertices of a quad carry the same instance position, colour, size and rotation;
    // only the corner in the second set tells them apart.
    std::memcpy(vertex + format.getOffset(VertexFormat::SLOT_POSITION), instance.position, sizeof instance.position);
    std::memcpy(vertex + format.getOffset(VertexFormat::SLOT_COLOR), instance.color, sizeof instance.color);
    std::memcpy(vertex + format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0), instance.sizeAndRotation,
        sizeof instance.sizeAndRotation);
    std::memcpy(vertex + format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0 + 1), corner, 2 * sizeof(float));
}

} // namespace

QuadSpriteCrowd::QuadSpriteCrowd()
{
    // The material is needed only to get at its shader; the crowd keeps a clone of that shader as
    // its own material.
    quarn::core::RefPtr<QuadSpriteMaterial> material(new QuadSpriteMaterial);
    setMaterial(material->shader()->clone());
}

QuadSpriteCrowd::QuadSpriteCrowd(const QuadSpriteCrowd& other)
    : Crowd(other), m_instanceFormat(other.m_instanceFormat), m_quadFormat(other.m_quadFormat),
      m_quadMesh(other.m_quadMesh), m_quadSubMesh(other.m_quadSubMesh), m_minimum(other.m_minimum),
      m_center(other.m_center), m_maximum(other.m_maximum), m_margin(other.m_margin), m_flipped(other.m_flipped)
{
}

void QuadSpriteCrowd::updateMesh()
{
    if (!m_instanceFormat.isValid())
        m_instanceFormat = VertexFormat(INSTANCE_FLAGS);
    if (!m_quadFormat.isValid()) {
        m_flipped = (Display::instance().getApi() & Display::API_DIRECT3D) != 0;
        m_quadFormat = VertexFormat(QUAD_FLAGS);
    }
    VertexBuffer* instances = getOrCreateVertexBuffer(VertexBuffer::USAGE_DYNAMIC_DRAW);
    if (!(instances->getFormat() == m_instanceFormat))
        instances->setFormat(m_instanceFormat);

    // Each run makes a new quad mesh, so updateCrowd has to follow to fill its buffers.
    m_quadMesh = new quarn::objects::Mesh;
    m_quadSubMesh = new quarn::objects::SubMesh(
        Display::instance().createIndexBuffer(VertexBuffer::USAGE_STATIC_DRAW), getMaterial());
    m_quadMesh->addSubMesh(m_quadSubMesh.get());
    m_quadMesh->getOrCreateVertexBuffer(VertexBuffer::USAGE_DYNAMIC_DRAW)->setFormat(m_quadFormat);
    updateCrowd();
}

// The crowd's own index buffer serves here only for its range count, the number of instances to
// draw. With 20 instances held, a count of 50 gives 20, a count of 5 gives 5 and a negative count
// gives all 20.
std::uint32_t QuadSpriteCrowd::liveCount()
{
    IndexBuffer* indices = getOrCreateIndexBuffer(IndexBuffer::USAGE_STATIC_DRAW);
    VertexBuffer* instances = getVertexBuffer();
    const std::uint32_t held = instances ? instances->getVertexCount() : 0;
    const std::int32_t drawn = indices->getRangeCount();
    // A draw count beyond the buffer would read past its end.
    return drawn < 0 ? held : std::min(static_cast<std::uint32_t>(drawn), held);
}

void QuadSpriteCrowd::updateCrowd()
{
    updateMeshIfDirty();
    if (!m_quadMesh)
        return;
    const std::uint32_t count = liveCount();
    // With no instances the box stays a single point at zero.
    m_minimum = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    m_maximum = m_minimum;
    if (count > 0)
        expand(count);
    writeIndices(count);
    m_quadSubMesh->setBoundsDirty(true);
}

void QuadSpriteCrowd::expand(std::uint32_t count)
{
    VertexBuffer* instances = getVertexBuffer();
    VertexBuffer* quads = m_quadMesh->getVertexBuffer();
    // Only grown: after a larger crowd the vertices past 4 * count keep old data, which the index
    // range leaves out.
    if (quads->getVertexCount() < 4 * count)
        quads->setCount(4 * count);
    const VertexFormat& source = instances->getFormat();
    const VertexFormat& target = quads->getFormat();
    const float(*corners)[2] = CORNERS[m_flipped ? 1 : 0];

    DisplayBufferLock in(*instances, BufferBase::LOCK_READ);
    DisplayBufferLock out(*quads, BufferBase::LOCK_WRITE);
    const std::uint8_t* record = in.as<std::uint8_t>();
    std::uint8_t* vertex = out.as<std::uint8_t>();
    for (std::uint32_t i = 0; i < count; ++i, record += source.getStride()) {
        const Instance instance = readInstance(record, source);
        const Vector position(instance.position[0], instance.position[1], instance.position[2], 1.0f);
        // The box starts at the first instance; otherwise the zero point set by updateCrowd would
        // always lie inside it.
        if (i == 0) {
            m_minimum = position;
            m_maximum = position;
        }
        m_minimum = Vector(std::min(m_minimum.x, position.x), std::min(m_minimum.y, position.y),
            std::min(m_minimum.z, position.z), 1.0f);
        m_maximum = Vector(std::max(m_maximum.x, position.x), std::max(m_maximum.y, position.y),
            std::max(m_maximum.z, position.z), 1.0f);
        for (int corner = 0; corner < 4; ++corner, vertex += target.getStride())
            writeCorner(vertex, target, instance, corners[corner]);
    }
    // The loop gathers the box in the instances' own coordinates; here the reference matrix's
    // translation is taken off, and no rotation is applied. For x from 2 to 6 and a reference x of
    // 1, the centre is 3 and the box runs from 1 to 5. The centre comes first because the next two
    // lines overwrite the limits it is made from.
    const quarn::math::Matrix& reference = getReferenceMatrix();
    const auto relative = [&reference](float x, float y, float z) {
        return Vector(x - reference(0, 3), y - reference(1, 3), z - reference(2, 3), 1.0f);
    };
    m_center = relative((m_minimum.x + m_maximum.x) / 2, (m_minimum.y + m_maximum.y) / 2,
        (m_minimum.z + m_maximum.z) / 2);
    m_minimum = relative(m_minimum.x, m_minimum.y, m_minimum.z);
    m_maximum = relative(m_maximum.x, m_maximum.y, m_maximum.z);
}

void QuadSpriteCrowd::writeIndices(std::uint32_t count)
{
    IndexBuffer* indices = m_quadSubMesh->getIndexBuffer();
    // The pattern depends only on the quad number, so indices written for 100 quads also serve 40,
    // drawn as the first 240 of 600. A count of 0 never enters, which keeps 4 * count - 1, the
    // highest index, from wrapping.
    if (indices->getIndexCount() < 6 * count) {
        // Emptied before the index size may change, and filled again from the first quad.
        indices->setCount(0);
        indices->fitIndexSize(4 * count - 1);
        indices->setPrimitiveType(quarn::graphics::PrimitiveTypeContainer::TRIANGLE_LIST);
        indices->setCount(6 * count);
        DisplayBufferLock lock(*indices, BufferBase::LOCK_WRITE);
        std::uint8_t* data = lock.as<std::uint8_t>();
        for (std::uint32_t quad = 0; quad < count; ++quad)
            for (std::uint32_t k = 0; k < 6; ++k)
                IndexBuffer::writeIndex(data, indices->getElementSize(), 6 * quad + k, 4 * quad + QUAD_PATTERN[k]);
    }
    const std::int32_t drawn = static_cast<std::int32_t>(6 * count);
    if (indices->getStart() != 0 || indices->getRangeCount() != drawn)
        indices->setRange(0, drawn);
}

void QuadSpriteCrowd::addToRenderQueue(quarn::render::RenderRequest& request)
{
    updateMeshIfDirty();
    if (!m_quadMesh)
        return;
    Crowd::addToRenderQueue(request);
    m_quadMesh->addToRenderQueue(request);
}

const quarn::scene::IntersectionList& QuadSpriteCrowd::intersect(const quarn::math::Ray&, quarn::objects::Node*)
{
    // The ray is not tested; the list is returned as it stands.
    return m_intersections;
}

float QuadSpriteCrowd::boundingSphereRadius()
{
    updateMeshIfDirty();
    const Vector span = m_maximum - m_minimum;
    // Half the box diagonal plus the margin: a span of (3, 4, 0) gives 2.5 + m_margin. The box
    // holds instance positions only, so the margin alone leaves room for the size of the sprites.
    return std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z) / 2 + m_margin;
}

Vector QuadSpriteCrowd::boundingSphereCenter()
{
    updateMeshIfDirty();
    return m_center;
}

void QuadSpriteCrowd::getExtent(Vector& minimum, Vector& maximum)
{
    updateMeshIfDirty();
    // The margin is added on each side here and not stored in the box, so repeated calls do not
    // widen it.
    minimum = Vector(m_minimum.x - m_margin, m_minimum.y - m_margin, m_minimum.z - m_margin, 1.0f);
    maximum = Vector(m_maximum.x + m_margin, m_maximum.y + m_margin, m_maximum.z + m_margin, 1.0f);
}

} // namespace quarn::visuals
