/*
 * Draws one visual at many placements, or bakes such placements into a single mesh of quads. For
 * drawing, a crowd holds one vertex per instance, and the render step reads the positions back and
 * queues the shared visual under a shifted matrix for each. For baking, collectInstances first
 * turns a seeder's placements into records, and bakeInstanceQuads then writes four vertices and
 * six indices per record into the target.
 */
#include "quarn/visuals/crowd.h"

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/grid.h"
#include "quarn/objects/submesh.h"
#include "quarn/render/renderpools.h"
#include "quarn/render/renderrequest.h"
#include "quarn/visuals/meshseeder.h"

namespace quarn::visuals {

using quarn::graphics::DisplayBufferLock;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Matrix;
using quarn::math::Vector;

// The copy shares the controller rather than duplicating it, so a controller held by two crowds
// runs once for the update of each.
Crowd::Crowd(const Crowd& other)
    : Visual(other), m_controller(other.m_controller), m_referenceMatrix(other.m_referenceMatrix)
{
}

void Crowd::setController(CrowdController* controller)
{
    if (controller != m_controller.get())
        m_controller = controller;
}

// The controller goes first so that updateCrowd sees the instances it has just written. The
// refresh also runs when there is no controller.
void Crowd::update(double time, double deltaTime)
{
    if (m_controller)
        m_controller->update(time, deltaTime);
    updateCrowd();
}

void Crowd::addToRenderQueue(quarn::render::RenderRequest& request)
{
    if (!request.pools || !request.viewMatrix || !request.projectionMatrix)
        return;
    auto& matrices = request.pools->matrices;
    // The request holds pointers, so the matrices are placed in the request's pools instead of in
    // locals that would end with this call. With an identity model matrix, model-view is simply
    // the view matrix.
    request.modelMatrix = matrices.take(Matrix::IDENTITY);
    request.modelViewMatrix = matrices.take(*request.viewMatrix);
    // The full product: the projection is not affine.
    request.modelViewProjectionMatrix = matrices.take(request.projectionMatrix->multiply(*request.viewMatrix));
}

void InstanceCrowd::setVisual(quarn::objects::Visual* visual)
{
    // A crowd drawing itself would recurse without end in addToRenderQueue.
    if (visual == this)
        return;
    m_visual = visual;
    raiseFlag(FLAG_MESH_DIRTY);
}

void InstanceCrowd::addToRenderQueue(quarn::render::RenderRequest& request)
{
    quarn::graphics::VertexBuffer* buffer = getVertexBuffer();
    if (!m_visual || !buffer || buffer->getVertexCount() == 0 || !request.pools || !request.modelViewMatrix)
        return;
    // Taken by value because the request's pointer is replaced in the loop. Every instance is
    // offset from this matrix, so offsets do not add up from one instance to the next.
    const Matrix entry = *request.modelViewMatrix;
    const VertexFormat& format = buffer->getFormat();
    DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ);
    const std::uint8_t* data = lock.as<std::uint8_t>();
    for (std::uint32_t i = 0; i < buffer->getVertexCount(); ++i) {
        const auto* p = reinterpret_cast<const float*>(data + i * format.getStride() + format.getOffset(VertexFormat::SLOT_POSITION));
        // Each instance gets its own block, which leaves the matrices of instances already queued
        // unchanged. Only the translation column is shifted, without rotating the position: an
        // entry translation of (0, 0, -10) and an instance at (1, 2, 0) give (1, 2, -10).
        Matrix* block = request.pools->matrices.take(entry);
        (*block)(0, 3) = entry(0, 3) + p[0];
        (*block)(1, 3) = entry(1, 3) + p[1];
        (*block)(2, 3) = entry(2, 3) + p[2];
        request.modelViewMatrix = block;
        m_visual->addToRenderQueue(request);
    }
}

// Appends to the records without clearing them. Each record holds a counted reference to the
// visual, while its sub-mesh, vertex buffer and grid are plain pointers that keep nothing alive.
void collectInstances(MeshSeeder& seeder, quarn::objects::Visual* visual, InstanceRecords& records)
{
    if (seeder.getCount() == 0 || !visual)
        return;
    unsigned counter = 0;
    while (counter < seeder.getCount()) {
        InstanceRecord record;
        // Nothing else in the loop changes the counter, so reaching the end depends on this call
        // moving it on.
        seeder.seed(counter, record.matrix);
        record.visual = visual;
        record.subMesh = visual->getSubMeshes().empty() ? nullptr : visual->getSubMeshes().front().get();
        record.vertices = visual->getVertexBuffer();
        record.grid = dynamic_cast<quarn::objects::Grid*>(visual);
        records.push_back(record);
    }
}

namespace {

// Half the quad's width and height: the grid's size, else the visual's extent.
void halfSize(const InstanceRecord& record, float& halfW, float& halfH)
{
    if (record.grid) {
        halfW = record.grid->getWidth() / 2;
        halfH = record.grid->getHeight() / 2;
        return;
    }
    halfW = halfH = 0.0f;
    if (!record.visual)
        return;
    // Only the size of the extent is used, not its centre: x from -1 to 3 gives a half width of 2,
    // and the quad is still centred on the record's translation. Depth is ignored.
    Vector lo, hi;
    record.visual->getExtent(lo, hi);
    halfW = (hi.x - lo.x) / 2;
    halfH = (hi.y - lo.y) / 2;
}

} // namespace

void bakeInstanceQuads(const InstanceRecords& records, quarn::objects::Visual& target, quarn::core::Identifier attribute)
{
    quarn::graphics::VertexBuffer* vertices =
        target.getOrCreateVertexBuffer(quarn::graphics::DisplayBufferUsageContainer::USAGE_STATIC_DRAW);
    // Emptied first, so that the format changes while the buffer holds no vertices.
    vertices->setCount(0);
    VertexFormat format(VertexFormat::VF_POSITION | VertexFormat::textureCountFlags(1));
    const bool extra = attribute != quarn::core::Identifier();
    if (extra)
        format.addAttribute(quarn::graphics::VertexAttribute(attribute, 1, quarn::graphics::VertexAttribute::TYPE_FLOAT));
    vertices->setFormat(format);
    const std::uint32_t n = std::uint32_t(records.size());
    vertices->setCount(4 * n);
    // Offsets and stride are taken from the format the buffer holds, not from the local one used
    // to set it.
    const VertexFormat& stored = vertices->getFormat();
    const std::uint32_t extraOffset = extra ? stored.getAttribute(attribute).getOffset() : 0;
    if (n > 0) {
        DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
        std::uint8_t* data = lock.as<std::uint8_t>();
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (std::uint32_t i = 0; i < n; ++i) {
            const Matrix& m = records[i].matrix;
            float halfW, halfH;
            halfSize(records[i], halfW, halfH);
            for (int k = 0; k < 4; ++k) {
                std::uint8_t* vertex = data + (4 * i + k) * stored.getStride();
                auto* p = reinterpret_cast<float*>(vertex + stored.getOffset(VertexFormat::SLOT_POSITION));
                // Centre plus or minus half the size along the matrix's first two columns, so the
                // quad turns and scales with its record. With no rotation, translation (10, 0, 0)
                // and half sizes 2 and 1, corner 0 lands at (8, -1, 0) and corner 2 at (12, 1, 0).
                for (int row = 0; row < 3; ++row)
                    p[row] = m(row, 3) + corners[k][0] * halfW * m(row, 0) + corners[k][1] * halfH * m(row, 1);
                auto* uv = reinterpret_cast<float*>(vertex + stored.getOffset(VertexFormat::SLOT_TEXTURE_COORD0));
                uv[0] = uvs[k][0];
                uv[1] = uvs[k][1];
                if (extra)
                    *reinterpret_cast<float*>(vertex + extraOffset) = float(i);
            }
        }
    }
    quarn::objects::SubMesh* subMesh = target.getOrCreateSubMesh();
    IndexBuffer* indices = subMesh->getOrCreateIndexBuffer();
    indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    // The argument is the highest index that will be written, 7 for two quads. The test for zero
    // keeps the unsigned subtraction from wrapping.
    indices->fitIndexSize(n > 0 ? 4 * n - 1 : 0);
    indices->setCount(6 * n);
    if (n > 0) {
        DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        std::uint8_t* data = lock.as<std::uint8_t>();
        // Two triangles sharing the diagonal from corner 0 to corner 2. The second quad's indices
        // become 4, 5, 6, 4, 6, 7.
        const std::uint32_t pattern[6] = {0, 1, 2, 0, 2, 3};
        for (std::uint32_t i = 0; i < n; ++i)
            for (int k = 0; k < 6; ++k)
                IndexBuffer::writeIndex(data, indices->getElementSize(), 6 * i + k, 4 * i + pattern[k]);
        // The target takes a single material, that of the first record; materials of later records
        // are not looked at.
        if (records.front().subMesh && records.front().subMesh->getMaterial())
            target.setMaterial(records.front().subMesh->getMaterial());
    }
}

} // namespace quarn::visuals
