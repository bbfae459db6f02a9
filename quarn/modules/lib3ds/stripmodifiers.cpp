/*
 * Turns triangle-list index buffers into strips in three ways, each modifier using a different
 * stripper and refusing different input. All three follow one path: readIndices copies the source
 * into 32-bit values, the stripper builds its output from them, and writeOutput fills a sub-mesh
 * obtained from addSubMesh. The source is only read, and its lock is gone before a target is
 * written. A result of false means that no sub-mesh was added.
 */
#include "quarn/modules/lib3ds/stripmodifiers.h"

#include <algorithm>
#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/modules/lib3ds/nvtristrip.h"
#include "quarn/modules/mesh/edgestriper.h"
#include "quarn/modules/mesh/trianglestripper.h"

namespace quarn::lib3ds {

using quarn::graphics::IndexBuffer;

namespace {

// An empty result stands both for an empty buffer and for a lock that gave no data, so callers
// cannot tell the two apart.
std::vector<std::uint32_t> readIndices(IndexBuffer& source)
{
    std::vector<std::uint32_t> values(source.getIndexCount());
    if (values.empty())
        return values;
    quarn::graphics::DisplayBufferLock lock(source, quarn::core::BufferBase::LOCK_READ);
    if (!lock.data())
        return {};
    for (std::uint32_t p = 0; p < values.size(); ++p)
        values[p] = IndexBuffer::readIndex(lock.data(), source.getElementSize(), p);
    return values;
}

// The target's own element size decides how wide each index is stored, so a caller that needs a
// certain width sets it first.
template <class T> void writeOutput(IndexBuffer& target, IndexBuffer::Type type, const T* values, std::size_t count)
{
    // Type and count come before the lock, so the loop writes into a buffer of its final size.
    // With a count of zero the target is left typed but empty and is never locked.
    target.setPrimitiveType(type);
    target.setCount(std::uint32_t(count));
    if (count == 0)
        return;
    quarn::graphics::DisplayBufferLock lock(target, quarn::core::BufferBase::LOCK_WRITE);
    if (!lock.data())
        return;
    for (std::size_t p = 0; p < count; ++p)
        IndexBuffer::writeIndex(lock.data(), target.getElementSize(), std::uint32_t(p), values[p]);
}

} // namespace

bool NvTriStripModifier::modifyIndexBuffer(IndexBuffer* indices)
{
    if (!indices || indices->getPrimitiveType() != IndexBuffer::TRIANGLE_LIST || indices->getElementSize() != 2)
        return false;
    const std::vector<std::uint32_t> values = readIndices(*indices);
    // Nothing is lost in the narrowing, because buffers whose elements are not 2 bytes wide were
    // turned away above.
    const std::vector<std::uint16_t> narrow(values.begin(), values.end());
    nvtristrip::setStitchStrips(true);
    nvtristrip::PrimitiveGroup* groups = nullptr;
    std::uint16_t count = 0;
    const bool done = nvtristrip::generateStrips(narrow.data(), std::uint32_t(narrow.size()), &groups, &count);
    if (done) {
        for (std::uint16_t g = 0; g < count; ++g) {
            IndexBuffer* target = addSubMesh();
            if (!target)
                continue;
            // A group that is neither strip nor fan is written as a plain list.
            const IndexBuffer::Type type = groups[g].type == nvtristrip::PT_STRIP ? IndexBuffer::TRIANGLE_STRIP
                                           : groups[g].type == nvtristrip::PT_FAN ? IndexBuffer::TRIANGLE_FAN
                                                                                  : IndexBuffer::TRIANGLE_LIST;
            writeOutput(*target, type, groups[g].indices, groups[g].numIndices);
        }
    }
    // The array is this function's to free. The pointer starts as null, so the delete does nothing
    // when no groups were produced.
    delete[] groups;
    return done;
}

bool StriperModifier::modifyIndexBuffer(IndexBuffer* indices)
{
    if (!indices || indices->getPrimitiveType() != IndexBuffer::TRIANGLE_LIST)
        return false;
    const std::vector<std::uint32_t> values = readIndices(*indices);
    // Tested before the narrowing below, which would wrap: 65536 would become 0 and name another
    // vertex. So 4-byte buffers are accepted here as long as their values fit.
    if (std::any_of(values.begin(), values.end(), [](std::uint32_t v) { return v > 0xffffu; }))
        return false;
    const std::vector<std::uint16_t> narrow(values.begin(), values.end());
    quarn::mesh::EdgeStriper::CreateInfo info;
    // Whole faces only: 8 indices give 2 faces, and the last two indices are not counted.
    info.faceCount = std::uint32_t(narrow.size() / 3);
    info.indices16 = narrow.data();
    info.askForWords = true;
    info.oneSided = true;
    info.sortedStarts = true;
    info.connectAllStrips = true;
    quarn::mesh::EdgeStriper striper;
    quarn::mesh::EdgeStriper::Result result;
    // The tests run left to right, so result is looked at only after compute has succeeded. More
    // than one strip is refused because only the first length is written out below.
    if (!striper.init(info) || !striper.compute(result) || result.stripCount != 1 || result.stripLengths[0] == 0)
        return false;
    IndexBuffer* target = addSubMesh();
    if (!target)
        return false;
    // Set before writeOutput, which stores indices at the target's width. The cast to 16-bit
    // values relies on askForWords above.
    target->setElementSize(2);
    writeOutput(*target, IndexBuffer::TRIANGLE_STRIP, static_cast<const std::uint16_t*>(result.stripIndices),
                result.stripLengths[0]);
    return true;
}

bool TriStripperModifier::modifyIndexBuffer(IndexBuffer* indices)
{
    if (!indices || indices->getPrimitiveType() != IndexBuffer::TRIANGLE_LIST)
        return false;
    std::vector<quarn::mesh::TriangleStripper::PrimitiveGroup> groups;
    quarn::mesh::TriangleStripper(readIndices(*indices)).strip(groups);
    for (const auto& group : groups) {
        IndexBuffer* target = addSubMesh();
        if (!target)
            continue;
        const IndexBuffer::Type type = group.type == quarn::mesh::TriangleStripper::GROUP_TRIANGLE_STRIP
                                           ? IndexBuffer::TRIANGLE_STRIP
                                           : IndexBuffer::TRIANGLE_LIST;
        writeOutput(*target, type, group.indices.data(), group.indices.size());
    }
    return true;
}

} // namespace quarn::lib3ds
