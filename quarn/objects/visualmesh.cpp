// Mesh services of a visual: index validation, vertex normals and the
// shaders it draws with.
#include <cmath>
#include <string>
#include <vector>

#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/objects/visual.h"

namespace quarn::objects {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;

bool Visual::validateMesh(bool throwOnError)
{
    // Pending rebuilds must run first, since they can change the buffers and sub-meshes checked
    // below.
    updateMeshIfDirty();
    VertexBuffer* vertices = getVertexBuffer();
    // A visual without vertices fails quietly, even when throwOnError is set.
    if (!vertices)
        return false;
    std::string report;
    IndexBuffer::Verdict worst = IndexBuffer::VALID;
    for (const SubMeshRefPtr& subMesh : m_subMeshes) {
        IndexBuffer* indices = subMesh->getIndexBuffer();
        if (!indices)
            continue;
        std::string text;
        const IndexBuffer::Verdict verdict = indices->check(*vertices, text);
        report += text;
        // This relies on the verdicts being declared in rising severity: WARNINGS, ERRORS and
        // VALID from three sub-meshes give ERRORS, while the report keeps the text of all three.
        if (verdict > worst)
            worst = verdict;
    }
    switch (worst) {
    case IndexBuffer::WARNINGS:
        QUARN_LOG(LOG_WARNING) << report << std::endl;
        return true;
    case IndexBuffer::ERRORS:
        // The exception carries the report instead of logging it, and warnings never throw.
        if (throwOnError)
            QUARN_THROW(quarn::graphics::InvalidBufferContentsException, report);
        QUARN_LOG(LOG_ERROR) << report << std::endl;
        return false;
    default:
        return true;
    }
}

void Visual::calculateNormals()
{
    updateMeshIfDirty();
    VertexBuffer* vertices = getVertexBuffer();
    if (!vertices || !vertices->getFormat().hasFlag(VertexFormat::VF_POSITION))
        return;
    // The format must gain its normal before the stride and offset are read below, as both depend
    // on the layout.
    if (!vertices->getFormat().hasFlag(VertexFormat::VF_NORMAL))
        vertices->setFormat(vertices->getFormat().withNormal());
    std::vector<Triangle> list;
    buildTriangleList(list, false);
    const std::uint32_t count = vertices->getVertexCount();
    // Every face weighs the same, whatever its area.
    std::vector<double> sums(std::size_t(count) * 3, 0.0);
    for (const Triangle& triangle : list) {
        // Each corner owns three consecutive sums, so the y of vertex 5 is at 5 * 3 + 1 = 16.
        for (std::uint32_t corner : triangle.indices) {
            for (int axis = 0; axis < 3; ++axis)
                sums[std::size_t(corner) * 3 + axis] += triangle.normal[axis];
        }
    }
    const VertexFormat& format = vertices->getFormat();
    const std::uint32_t stride = format.getStride();
    const std::uint32_t offset = format.getOffset(VertexFormat::SLOT_NORMAL);
    // Only the normals are written, so the lock also reads, to keep the other attributes in the
    // same stride.
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ_WRITE);
    auto* data = lock.as<std::uint8_t>();
    for (std::uint32_t i = 0; i < count; ++i) {
        const double* sum = &sums[std::size_t(i) * 3];
        const double squared = sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2];
        // Faces with normals (1,0,0) and (0,1,0) sum to (1,1,0), squared 2, scale about 0.707. A
        // vertex in no triangle, or whose normals cancel out, gets a zero normal rather than a
        // division by zero.
        const double scale = squared > 0.0 ? 1.0 / std::sqrt(squared) : 0.0;
        auto* normal = reinterpret_cast<float*>(data + std::size_t(i) * stride + offset);
        for (int axis = 0; axis < 3; ++axis)
            normal[axis] = static_cast<float>(sum[axis] * scale);
    }
}

void Visual::collectShaders(std::vector<quarn::graphics::Shader*>& shaders)
{
    // A material that builds no shader is left alone. Any other that is not a Shader is
    // permanently replaced by its clone, so callers may alter the collected shaders without
    // touching the original material.
    if (shader())
        shaders.push_back(convertMaterialToShader());
    for (const SubMeshRefPtr& subMesh : m_subMeshes) {
        quarn::graphics::Material* material = subMesh->getMaterial();
        // Each sub-mesh converts its own reference, so two that share a material which is not a
        // Shader end up with separate clones.
        if (material && material->shader())
            shaders.push_back(subMesh->getOrCreateShader());
    }
}

} // namespace quarn::objects
