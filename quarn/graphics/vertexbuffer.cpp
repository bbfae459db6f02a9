/*
 * Keeps interleaved vertices as raw bytes whose layout a VertexFormat describes, and converts them
 * when the format changes. A bounding box and a bounding sphere are cached beside the bytes, each
 * with its own stale flag. Resizing or releasing a writing lock sets both flags, and the update
 * methods recompute only what is stale, so they have to run before the bounds are read. The sphere
 * is built around the centre of the box and therefore refreshes the box first. Methods that walk
 * the whole buffer take a scoped lock and do not nest one inside another.
 */
#include "quarn/graphics/vertexbuffer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexiterator.h"

namespace quarn::graphics {

using quarn::core::BufferBase;
using quarn::math::Vector;

namespace {

// Whether the positions can be read as three floats at slot 0.
bool hasReadablePosition(const VertexFormat& format)
{
    const VertexAttribute* position = format.findAttribute(VertexAttribute::POSITION.getIdentifier());
    return position && position->getType() == VertexAttribute::TYPE_FLOAT && position->getSize() >= 3;
}

// Copies one attribute of every vertex between two layouts; the common
// sizes get a copy of fixed length, which the compiler turns into moves.
template <std::uint32_t Bytes>
void copyColumn(std::uint8_t* out, const std::uint8_t* in, std::uint32_t count, std::uint32_t outStride,
                std::uint32_t inStride)
{
    for (std::uint32_t i = 0; i < count; ++i, in += inStride, out += outStride)
        std::memcpy(out, in, Bytes);
}

void copyColumn(std::uint8_t* out, const std::uint8_t* in, std::uint32_t bytes, std::uint32_t count,
                std::uint32_t outStride, std::uint32_t inStride)
{
    // Twelve bytes, for instance, are three floats and take a fixed-length path; three doubles, 24
    // bytes, go through the loop in the default case.
    switch (bytes) {
    case 4:
        return copyColumn<4>(out, in, count, outStride, inStride);
    case 8:
        return copyColumn<8>(out, in, count, outStride, inStride);
    case 12:
        return copyColumn<12>(out, in, count, outStride, inStride);
    case 16:
        return copyColumn<16>(out, in, count, outStride, inStride);
    default:
        for (std::uint32_t i = 0; i < count; ++i, in += inStride, out += outStride)
            std::memcpy(out, in, bytes);
    }
}

Vector readPosition(const std::uint8_t* vertex)
{
    // Copying the bytes out avoids a float access at an address that may not be aligned for one.
    float p[3];
    std::memcpy(p, vertex, sizeof p);
    return Vector(p[0], p[1], p[2]);
}

} // namespace

VertexBuffer::VertexBuffer(Usage usage) : DisplayBuffer(usage, 1) {}

VertexBuffer::VertexBuffer(const VertexBuffer& other)
    : quarn::core::RefCounted(other), DisplayBuffer(other), PrimitiveTypeContainer(other),
      m_primitiveType(other.m_primitiveType)
{
    copy(other);
}

VertexBuffer::~VertexBuffer() = default;

void VertexBuffer::draw(IndexBuffer*, std::uint32_t, std::int32_t) {}

VertexBuffer* VertexBuffer::clone() const { return new VertexBuffer(*this); }

void VertexBuffer::setFormat(const VertexFormat& format)
{
    const std::uint32_t stride = format.getStride();
    if (stride == m_format.getStride() && format == m_format)
        return;
    if (stride % 4 != 0)
        QUARN_LOG(LOG_WARNING) << "Vertex size " << stride << " is not a multiple of 4!" << std::endl;
    if (getSizeInBytes() == 0) {
        m_format = format;
        setElementSize(stride);
        return;
    }

    const std::uint32_t count = getVertexCount();
    QUARN_LOG(LOG_DEBUG) << "Converting " << count << " vertices to new vertex format" << std::endl;
    // The old layout and bytes are saved before m_format and the element size are overwritten; the
    // conversion below needs both layouts at once.
    const VertexFormat oldFormat = m_format;
    const std::uint32_t oldStride = getElementSize();
    std::vector<std::uint8_t> old(std::size_t(count) * oldStride);
    {
        // The inner scope releases the read lock before the buffer is resized and locked again for
        // writing.
        DisplayBufferLock source(*this, BufferBase::LOCK_READ);
        std::memcpy(old.data(), source.data(), old.size());
    }
    m_format = format;
    setElementSize(stride);
    // A format with the same stride keeps the bytes: size them anyway so the
    // vertex count stays what it was.
    if (getVertexCount() != count)
        setCount(count);

    DisplayBufferLock target(*this, BufferBase::LOCK_WRITE);
    // Clearing first gives zero to attributes the old format lacks and to components it had fewer
    // of.
    std::memset(target.data(), 0, std::size_t(count) * stride);
    for (const VertexAttribute& from : oldFormat.getAttributes()) {
        const VertexAttribute* to = format.findAttribute(from.getIdentifier());
        if (!to)
            continue;
        // The shorter size wins: three floats moved into four copy 12 bytes and leave the fourth
        // component zero, and four into three drop the last. Bytes move unchanged, without
        // conversion between component types.
        copyColumn(target.data() + to->getOffset(), old.data() + from.getOffset(),
                   std::min(from.byteSize(), to->byteSize()), count, stride, oldStride);
    }
}

void VertexBuffer::setFormatFlags(std::uint32_t flags) { setFormat(VertexFormat(flags)); }

void VertexBuffer::copy(const VertexBuffer& other)
{
    // Copying onto itself would empty the buffer in the next step and lose the vertices.
    if (&other == this)
        return;
    // Emptying first makes setFormat take its short path instead of converting vertices that are
    // about to be replaced.
    setSizeInBytes(0);
    setFormat(other.m_format);
    quarn::core::Buffer::copy(other);
    // Taken over last, since the resize above marks the bounds stale; with the source's flags,
    // bounds it had already computed need no second pass.
    m_radius = other.m_radius;
    m_center = other.m_center;
    m_boxMin = other.m_boxMin;
    m_boxMax = other.m_boxMax;
    m_sphereStale = other.m_sphereStale;
    m_boxStale = other.m_boxStale;
}

void VertexBuffer::updateBoundingBox()
{
    if (!m_boxStale)
        return;
    const std::uint32_t count = getVertexCount();
    if (count == 0 || !hasReadablePosition(m_format)) {
        // Without a usable position the box collapses to the origin; the flag is cleared all the
        // same, so later calls do not try again until the data changes.
        m_boxMin = m_boxMax = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    } else {
        // Starting inverted lets the first vertex set both corners: (1, 5, 0) and (3, 2, 0) end as
        // low (1, 2, 0) and high (3, 5, 0).
        Vector low(FLT_MAX, FLT_MAX, FLT_MAX, 1.0f);
        Vector high(-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f);
        DisplayBufferLock lock(*this, BufferBase::LOCK_READ);
        const std::uint8_t* vertex = lock.data() + m_format.getOffset(VertexFormat::SLOT_POSITION);
        const std::uint32_t stride = getElementSize();
        for (std::uint32_t i = 0; i < count; ++i, vertex += stride) {
            const Vector p = readPosition(vertex);
            // The argument order matters: a NaN coordinate compares false, and std::min and
            // std::max then keep their first argument, the bound so far.
            low = Vector(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Vector(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        m_boxMin = low;
        m_boxMax = high;
    }
    m_boxStale = false;
}

void VertexBuffer::updateBounds()
{
    if (!m_sphereStale)
        return;
    m_radius = 0.0f;
    const std::uint32_t count = getVertexCount();
    if (count > 0 && hasReadablePosition(m_format)) {
        // Runs before the lock below because it takes a read lock of its own.
        updateBoundingBox();
        m_center = m_boxMin + (m_boxMax - m_boxMin) * 0.5f;
        float largest = 0.0f;
        DisplayBufferLock lock(*this, BufferBase::LOCK_READ);
        const std::uint8_t* vertex = lock.data() + m_format.getOffset(VertexFormat::SLOT_POSITION);
        const std::uint32_t stride = getElementSize();
        for (std::uint32_t i = 0; i < count; ++i, vertex += stride) {
            const Vector d = readPosition(vertex) - m_center;
            // A non-finite position makes the sphere as large as it gets.
            const bool finite = std::fabs(d.x) < FLT_MAX && std::fabs(d.y) < FLT_MAX && std::fabs(d.z) < FLT_MAX;
            // Squared distances are compared so that only one root is needed. A box from (0, 0, 0)
            // to (2, 4, 4) has its centre at (1, 2, 2); a vertex in its corner gives 9 and a
            // radius just above 3.
            largest = std::max(largest, finite ? d.lengthsq() : FLT_MAX);
        }
        // The small addend gives a single vertex a radius above zero, while an empty buffer keeps
        // exactly 0.
        m_radius = std::sqrt(largest) + 0.00001f;
    }
    m_sphereStale = false;
}

// Fills the vertex under target attribute by attribute, matching by identifier and not by order in
// the format. Both iterators must have a format, as it is dereferenced without a test.
void VertexBuffer::copyAttributes(VertexIterator& target, const VertexIterator& source, std::int32_t offset)
{
    const VertexFormat& to = *target.getFormat();
    const VertexFormat& from = *source.getFormat();
    std::uint8_t* out = target.getPosition();
    // The offset counts vertices, not bytes, and may be negative: -2 with 24-byte vertices reads
    // 48 bytes before the source position.
    const std::uint8_t* in = source.getPosition() + std::ptrdiff_t(offset) * source.getElementSize();
    for (const VertexAttribute& attribute : to.getAttributes()) {
        const VertexAttribute* match = from.findAttribute(attribute.getIdentifier());
        if (match)
            std::memcpy(out + attribute.getOffset(), in + match->getOffset(),
                        std::min(attribute.byteSize(), match->byteSize()));
        else
            std::memset(out + attribute.getOffset(), 0, attribute.byteSize());
    }
}

void VertexBuffer::setSizeInBytes(std::uint32_t size)
{
    if (isCompiled())
        uncompile();
    DisplayBuffer::setSizeInBytes(size);
    markStale();
}

void VertexBuffer::compile(const VertexBuffer* layout)
{
    if (getSizeInBytes() == 0)
        return;
    // Bounds are computed before the base class compiles the buffer; for dynamic usage they wait
    // until an update method is called.
    if (!isDynamic(getUsage()))
        updateBounds();
    DisplayBuffer::compile(layout);
}

void VertexBuffer::bind(int) {}

void VertexBuffer::unbind() {}

void VertexBuffer::unlockImpl()
{
    // The lock state is read after this call, so the base has to leave it in place.
    DisplayBuffer::unlockImpl();
    // Odd lock states are writing locks.
    if (getLockState() & 1)
        markStale();
}

void VertexBuffer::markStale()
{
    m_sphereStale = true;
    m_boxStale = true;
    notifyBufferChanged();
}

namespace {

void writeComponents(std::ostream& out, const std::uint8_t* bytes, const VertexAttribute& attribute)
{
    const std::uint32_t width = VertexAttribute::componentBytes(attribute.getType());
    for (std::uint32_t c = 0; c < attribute.getSize(); ++c, bytes += width) {
        if (c)
            out << ", ";
        switch (attribute.getType()) {
        case VertexAttribute::TYPE_FLOAT: {
            float v;
            std::memcpy(&v, bytes, 4);
            out << v;
            break;
        }
        case VertexAttribute::TYPE_DOUBLE: {
            double v;
            std::memcpy(&v, bytes, 8);
            out << v;
            break;
        }
        case VertexAttribute::TYPE_BYTE:
            // Widened to int, since a stream would print an eight-bit value as a character.
            out << int(std::int8_t(bytes[0]));
            break;
        case VertexAttribute::TYPE_UNSIGNED_BYTE:
            out << int(bytes[0]);
            break;
        case VertexAttribute::TYPE_SHORT: {
            std::int16_t v;
            std::memcpy(&v, bytes, 2);
            out << v;
            break;
        }
        case VertexAttribute::TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, bytes, 2);
            out << v;
            break;
        }
        case VertexAttribute::TYPE_INT: {
            std::int32_t v;
            std::memcpy(&v, bytes, 4);
            out << v;
            break;
        }
        case VertexAttribute::TYPE_UNSIGNED_INT: {
            std::uint32_t v;
            std::memcpy(&v, bytes, 4);
            out << v;
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

std::ostream& operator<<(std::ostream& out, VertexBuffer& buffer)
{
    // Called explicitly because updateBounds skips the box when the sphere is current or no
    // position is readable. Both run before the lock below, as they lock the buffer themselves.
    buffer.updateBoundingBox();
    buffer.updateBounds();
    const Vector& c = buffer.getCenter();
    const Vector& low = buffer.getBoxMin();
    const Vector& high = buffer.getBoxMax();
    out << "Bounding sphere: center = " << c.x << ", " << c.y << ", " << c.z << ", radius = " << buffer.getRadius()
        << '\n';
    out << "Bounding box: " << low.x << ", " << low.y << ", " << low.z << " --> " << high.x << ", " << high.y
        << ", " << high.z << '\n';
    const VertexFormat& format = buffer.getFormat();
    out << "vertices = " << buffer.getVertexCount() << '\n';
    out << "format = " << format << '\n';
    out << "stride = " << format.getStride() << '\n';
    if (buffer.getVertexCount() == 0)
        return out;
    DisplayBufferLock lock(buffer, BufferBase::LOCK_READ);
    const std::uint8_t* vertex = lock.data();
    for (std::uint32_t i = 0; i < buffer.getVertexCount(); ++i, vertex += buffer.getElementSize()) {
        for (const VertexAttribute& attribute : format.getAttributes()) {
            if (attribute.getIdentifier() == VertexAttribute::NORMAL.getIdentifier())
                out << "nor: ";
            else if (attribute.getIdentifier() == VertexAttribute::POSITION.getIdentifier())
                out << "pos: ";
            else
                out << attribute.getIdentifier().decode() << ": ";
            writeComponents(out, vertex + attribute.getOffset(), attribute);
            out << '\n';
        }
    }
    return out;
}

} // namespace quarn::graphics
