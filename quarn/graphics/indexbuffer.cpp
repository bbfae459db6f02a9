/*
 * Holds the indices that pick vertices for drawing, along with their primitive type and the range
 * in use. check inspects the indices and the vertices they reach and gathers a report, which
 * validate logs or throws; requireIndicesInRange is the shorter test that throws at the first
 * index past the vertices. concatenate joins two lists or strips, and compile records the smallest
 * and largest index for buffers that are not dynamic. Contents are reached through a
 * DisplayBufferLock, and changes of range or size are announced with notifyBufferChanged.
 */
#include "quarn/graphics/indexbuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>

#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::graphics {

using quarn::core::BufferBase;

namespace {

// The positions [begin, end) of the buffer's range, clipped to its indices.
struct Range
{
    std::uint32_t begin;
    std::uint32_t end;
};

// A negative count means up to the last index. With 9 indices, start 4 and count 10 give [4, 9),
// and start 4 with count -1 gives the same. A start at or past the end gives an empty range.
Range usedRange(std::uint32_t start, std::int32_t count, std::uint32_t indexCount)
{
    if (start >= indexCount)
        return {indexCount, indexCount};
    // The sum is made in 64 bits because start plus count can pass the 32-bit limit, and a wrapped
    // end would slip under the clipping below.
    std::uint64_t end = count < 0 ? indexCount : std::uint64_t(start) + std::uint64_t(count);
    return {start, static_cast<std::uint32_t>(std::min<std::uint64_t>(end, indexCount))};
}

// Text made only once there is something to say: checking a small sound
// buffer cost less than making the streams for its report.
class Report
{
public:
    template <class T>
    Report& operator<<(const T& value)
    {
        // The stream is made on the first write, so a report that stays empty costs no stream.
        if (!m_stream)
            m_stream.emplace();
        *m_stream << value;
        return *this;
    }
    bool empty() const { return !m_stream || m_stream->view().empty(); }
    std::string str() const { return m_stream ? m_stream->str() : std::string(); }

private:
    std::optional<std::ostringstream> m_stream;
};

// Whether every component of every float attribute of the vertices
// [first, last) is finite, read vertex by vertex; false also for a format
// of more float components than it looks at.
bool allFloatsFinite(const VertexFormat& format, const std::uint8_t* data, std::uint32_t first, std::uint32_t last)
{
    const std::uint32_t stride = format.getStride();
    // The float offsets are gathered once in a fixed table, so the loop over the vertices need not
    // look at the attributes again. When the table is full the result is false, which only sends
    // check to its slower search; that search decides whether a bad value exists.
    std::uint32_t slots[64];
    std::size_t count = 0;
    for (const VertexAttribute& attribute : format.getAttributes()) {
        if (attribute.getType() != VertexAttribute::TYPE_FLOAT)
            continue;
        for (std::uint32_t c = 0; c < attribute.getSize(); ++c) {
            if (count == std::size(slots))
                return false;
            slots[count++] = attribute.getOffset() + 4 * c;
        }
    }
    // An exponent of all ones is an infinity or not a number.
    std::uint32_t worst = 0;
    for (std::uint32_t v = first; v < last; ++v) {
        const std::uint8_t* vertex = data + std::size_t(v) * stride;
        for (std::size_t k = 0; k < count; ++k) {
            std::uint32_t bits;
            std::memcpy(&bits, vertex + slots[k], 4);
            // Infinity (0x7f800000) and a NaN such as 0x7fc00000 keep all eight exponent bits
            // under the mask, while 1.0 (0x3f800000) does not. Each hit is merged into worst, and
            // the pass runs to the end without stopping early.
            worst |= ((bits & 0x7f800000u) == 0x7f800000u);
        }
    }
    return worst == 0;
}

} // namespace

IndexBuffer::IndexBuffer(Usage usage) : DisplayBuffer(usage, 2) {}

// The range and the recorded index bounds are copied along with the base parts; clone relies on
// this.
IndexBuffer::IndexBuffer(const IndexBuffer& other)
    : quarn::core::RefCounted(other), DisplayBuffer(other), PrimitiveTypeContainer(other),
      m_primitiveType(other.m_primitiveType), m_start(other.m_start), m_count(other.m_count),
      m_minIndex(other.m_minIndex), m_maxIndex(other.m_maxIndex)
{
}

IndexBuffer::~IndexBuffer() = default;

// The argument is the largest index value, not a count: 65535 still fits two bytes, 65536 needs
// four. A mesh of 65536 vertices therefore stays at two.
void IndexBuffer::fitIndexSize(std::uint32_t largestIndex) { setElementSize(largestIndex < 65536 ? 2 : 4); }

IndexBuffer* IndexBuffer::clone() const { return new IndexBuffer(*this); }

void IndexBuffer::setRange(std::uint32_t start, std::int32_t count)
{
    // Setting the same range again sends no change notice.
    if (start == m_start && count == m_count)
        return;
    m_start = start;
    m_count = count;
    notifyBufferChanged();
}

// Bytes go out lowest first whatever the machine's own order: 0x1234 at size 2 becomes 0x34, 0x12.
// Value bits above the index size are dropped, so the caller must pick a size that holds the
// value. A size other than 1, 2 or 4 writes nothing.
void IndexBuffer::writeIndex(std::uint8_t* data, std::uint32_t indexSize, std::uint32_t position,
                             std::uint32_t value)
{
    if (indexSize != 1 && indexSize != 2 && indexSize != 4)
        return;
    std::uint8_t* p = data + std::size_t(position) * indexSize;
    for (std::uint32_t i = 0; i < indexSize; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Leftover indices that complete no primitive do not count: 7 indices make 2 list triangles, 5
// make 4 strip lines or 3 fan triangles. Only the triangle strip reads the indices, because it
// leaves out triangles that repeat an index.
std::uint32_t IndexBuffer::countPrimitives(std::uint32_t n)
{
    switch (m_primitiveType) {
    case POINT_LIST:
        return n;
    case LINE_LIST:
        return n / 2;
    case LINE_STRIP:
        return n > 0 ? n - 1 : 0;
    case TRIANGLE_LIST:
        return n / 3;
    case TRIANGLE_FAN:
        return n >= 3 ? n - 2 : 0;
    case TRIANGLE_STRIP: {
        if (n < 3)
            return 0;
        std::uint32_t degenerate = 0;
        const std::uint32_t total = getIndexCount();
        if (total >= 3) {
            DisplayBufferLock lock(*this, BufferBase::LOCK_READ);
            const std::uint32_t size = getElementSize();
            std::uint32_t a = readIndex(lock.data(), size, 0);
            std::uint32_t b = readIndex(lock.data(), size, 1);
            // A window of three slides over the strip. For 0 1 2 2 3 3 4 5, the joined form of the
            // strips 0 1 2 and 3 4 5, four of the six windows repeat an index, so n = 8 gives 8 -
            // 2 - 4 = 2 triangles.
            for (std::uint32_t k = 2; k < total; ++k) {
                const std::uint32_t c = readIndex(lock.data(), size, k);
                if (a == b || b == c || a == c)
                    ++degenerate;
                a = b;
                b = c;
            }
        }
        // The comparison comes first because the unsigned subtraction would wrap to a huge count
        // if degenerate were larger than n - 2.
        return n - 2 > degenerate ? n - 2 - degenerate : 0;
    }
    default:
        return n;
    }
}

// Problems are gathered rather than thrown, so one call can report several. Any error makes the
// verdict ERRORS, even beside warnings; warnings alone give WARNINGS, and an empty report gives
// VALID. The indices are scanned first because the lowest and highest of them choose which
// vertices are inspected afterwards.
IndexBuffer::Verdict IndexBuffer::check(VertexBuffer& vertices, std::string& report)
{
    Report errors;
    Report warnings;
    const std::uint32_t indexSize = getElementSize();
    const std::uint32_t indexCount = getIndexCount();
    if (indexSize != 2 && indexSize != 4)
        errors << "Invalid index stride (" << indexSize << ")\n";
    switch (m_primitiveType) {
    case TRIANGLE_LIST:
        if (indexCount % 3)
            errors << "TRIANGLE_LIST index buffer must contain multiples of 3 indices!\n";
        break;
    case LINE_LIST:
        if (indexCount % 2)
            errors << "LINE_LIST index buffer must contain multiples of 2 indices!\n";
        break;
    case POINT_LIST:
    case TRIANGLE_STRIP:
    case LINE_STRIP:
    case TRIANGLE_FAN:
        break;
    default:
        errors << "Invalid primitive type: " << m_primitiveType << "\n";
        break;
    }

    const std::uint32_t vertexCount = vertices.getVertexCount();
    const Range range = usedRange(m_start, m_count, indexCount);
    // An empty range leaves low above high, which is how the vertex part below recognizes that no
    // vertex is used.
    std::uint32_t low = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t high = 0;
    std::uint32_t degenerate = 0;
    if (range.begin < range.end) {
        DisplayBufferLock lock(*this, BufferBase::LOCK_READ);
        const std::uint8_t* data = lock.data();
        IndexBuffer::withIndexReader(data, indexSize, [&](auto read) {
            for (std::uint32_t p = range.begin; p < range.end; ++p) {
                const std::uint32_t index = read(p);
                low = std::min(low, index);
                high = std::max(high, index);
                if (vertexCount > 0 && index >= vertexCount)
                    errors << "Index out of range (" << index << ")" << " at offset " << p << "\n";
                // Each triangle is tested once, at its first index: for the range [0, 6) that is
                // at p = 0 and p = 3. The test of p + 2 keeps the two further reads inside the
                // range.
                if (m_primitiveType == TRIANGLE_LIST && p % 3 == 0 && p + 2 < range.end) {
                    const std::uint32_t b = read(p + 1);
                    const std::uint32_t c = read(p + 2);
                    if (index == b || b == c || index == c)
                        ++degenerate;
                } else if (m_primitiveType == LINE_LIST && p % 2 == 0 && p + 1 < range.end && index == read(p + 1)) {
                    ++degenerate;
                }
            }
        });
    }
    if (indexCount > 0 && indexSize == 4 && high < 65535)
        warnings << "Could use a 16bit index buffer instead of 32bit\n";
    if (degenerate)
        errors << "Found " << degenerate << " degenerate primitives in index buffer!\n";

    // The vertices the indices use, or the vertex range of a buffer without
    // indices; never past the vertex data.
    std::uint32_t first = 0;
    std::uint32_t last = 0; // one past
    if (indexCount > 0) {
        if (low <= high) {
            first = low;
            // The sum is 64-bit because a highest index of 0xffffffff plus one would wrap to 0.
            // Capping at vertexCount keeps the reads below inside the vertex data even when an
            // index out of range was just reported.
            last = std::min<std::uint64_t>(std::uint64_t(high) + 1, vertexCount);
        }
    } else if (m_count >= 0) {
        // Without indices the range counts vertices directly: start 10 and count 20 on 25 vertices
        // inspect [10, 25).
        first = m_start;
        last = std::min<std::uint64_t>(std::uint64_t(m_start) + m_count, vertexCount);
    }
    const VertexFormat& format = vertices.getFormat();
    if (!format.isValid()) {
        errors << "Invalid vertex format: " << format.toString() << "\n";
    } else {
        const std::uint32_t stride = format.getStride();
        if (vertices.getSizeInBytes() % stride)
            errors << "Invalid vertex buffer size!\n";
        if (first < last) {
            DisplayBufferLock lock(vertices, BufferBase::LOCK_READ);
            const std::uint8_t* data = lock.data();
            // Every float finite, as nearly always: one pass over the
            // vertices tells, and only a bad value needs the search, attribute
            // by attribute, for the first one to report.
            if (!allFloatsFinite(format, data, first, last)) {
                bool badFloat = false;
                for (const VertexAttribute& attribute : format.getAttributes()) {
                    if (badFloat || attribute.getType() != VertexAttribute::TYPE_FLOAT)
                        continue;
                    for (std::uint32_t v = first; v < last && !badFloat; ++v) {
                        for (std::uint32_t c = 0; c < attribute.getSize(); ++c) {
                            const std::size_t offset = std::size_t(v) * stride + attribute.getOffset() + 4 * c;
                            float value;
                            std::memcpy(&value, data + offset, 4);
                            if (!std::isfinite(value)) {
                                errors << "Invalid float value in vertex buffer at offset " << offset << " (" << value
                                       << ")!\n";
                                // The flag ends the vertex loop and skips the remaining
                                // attributes, so a buffer full of bad values still adds one line
                                // to the report.
                                badFloat = true;
                                break;
                            }
                        }
                    }
                }
            }
            const VertexAttribute* normal = format.findAttribute(VertexAttribute::NORMAL.getIdentifier());
            if (normal && normal->getType() == VertexAttribute::TYPE_FLOAT && normal->getSize() >= 3) {
                const std::uint8_t slot = normal->getOffset();
                for (std::uint32_t v = first; v < last; ++v) {
                    float n[3];
                    // The bytes are copied out because a vertex layout need not align its floats.
                    std::memcpy(n, data + std::size_t(v) * stride + slot, sizeof n);
                    if (n[0] == 0.0f && n[1] == 0.0f && n[2] == 0.0f) {
                        errors << "Zero normal in vertex buffer at vertex " << v - first << "!\n";
                        break;
                    }
                    // The squared length is compared, which spares a square root and makes the
                    // allowed error of the length about half as large: 1.0004 squares to about
                    // 1.0008 and passes, 1.001 squares to about 1.002 and is reported. A NaN makes
                    // this comparison false, but the search above has already reported it.
                    if (std::fabs(n[0] * n[0] + n[1] * n[1] + n[2] * n[2] - 1.0f) > 0.001f) {
                        errors << "Non-unit normal in vertex buffer at vertex " << v - first << "!\n";
                        break;
                    }
                }
            }
        }
    }
    const bool failed = !errors.empty();
    // The closing line with the vertex count and format joins the errors only, so a report of mere
    // warnings stays short.
    if (failed)
        errors << "in vertex buffer of size " << vertexCount << ", format: " << format.toString();
    report = errors.str() + warnings.str();
    if (failed)
        return ERRORS;
    return report.empty() ? VALID : WARNINGS;
}

// Warnings are logged and still count as success. Errors are either thrown with the whole report
// as the message or logged with a result of false, as throwOnError chooses.
bool IndexBuffer::validate(VertexBuffer& vertices, bool throwOnError)
{
    std::string report;
    switch (check(vertices, report)) {
    case WARNINGS:
        QUARN_LOG(LOG_WARNING) << report << std::endl;
        return true;
    case ERRORS:
        if (throwOnError)
            throw InvalidBufferContentsException(report, QUARN_FILE, __LINE__, "quarn::graphics::IndexBuffer::validate");
        QUARN_LOG(LOG_ERROR) << report << std::endl;
        return false;
    default:
        return true;
    }
}

// Only the range in use is tested, and an empty range passes whatever the vertices are. For a
// buffer without vertices the first index of the range already throws.
void IndexBuffer::requireIndicesInRange(const VertexBuffer& vertices)
{
    const Range range = usedRange(m_start, m_count, getIndexCount());
    if (range.begin >= range.end)
        return;
    const std::uint32_t vertexCount = vertices.getVertexCount();
    DisplayBufferLock lock(*this, BufferBase::LOCK_READ);
    for (std::uint32_t p = range.begin; p < range.end; ++p) {
        const std::uint32_t index = readIndex(lock.data(), getElementSize(), p);
        if (index >= vertexCount) {
            // The lock ends before the message is built, so the buffer is already unlocked when
            // the exception leaves.
            lock.release();
            throw InvalidBufferContentsException("Index out of range (" + std::to_string(index) + ") at offset " +
                                                     std::to_string(p) + " in vertex buffer of size " +
                                                     std::to_string(vertexCount),
                                                 QUARN_FILE, __LINE__,
                                                 "quarn::graphics::IndexBuffer::requireIndicesInRange");
        }
    }
}

// Index values are taken over without an offset, so both sources must refer to the same vertices.
// The primitive type comes from the first source and the second's is not compared. For types other
// than lists and strips the call returns with the target's type and element size set but no
// indices copied.
void IndexBuffer::concatenate(IndexBuffer& first, IndexBuffer& second, IndexBuffer& target)
{
    target.setPrimitiveType(first.getPrimitiveType());
    // Sources of different index sizes meet in the wider one, which holds
    // every index of both.
    target.setElementSize(std::max(first.getElementSize(), second.getElementSize()));
    const Type type = first.getPrimitiveType();
    if (type != TRIANGLE_LIST && type != TRIANGLE_STRIP)
        return;
    const std::uint32_t n1 = first.getIndexCount();
    const std::uint32_t n2 = second.getIndexCount();
    // Strips are joined by repeating the last index of the first and the
    // first of the second; there is nothing to join to an empty one.
    const std::uint32_t gap = type == TRIANGLE_STRIP && n1 > 0 && n2 > 0 ? 2 : 0;
    // The element size has to be settled before this. Strips 0 1 2 and 3 4 5 need 3 + 3 + 2 = 8
    // places and become 0 1 2 2 3 3 4 5, where the repeated indices form triangles without area.
    target.setCount(n1 + n2 + gap);
    if (n1 + n2 == 0)
        return;
    const std::uint32_t size = target.getElementSize();
    // Indices are copied by value, so sources of another index size are
    // converted rather than copied past their end.
    DisplayBufferLock out(target, BufferBase::LOCK_WRITE);
    std::uint32_t position = 0;
    for (IndexBuffer* source : {&first, &second}) {
        // The two joining indices are written at the start of the second pass, when position
        // stands just behind the first strip.
        if (source == &second && gap) {
            DisplayBufferLock a(first, BufferBase::LOCK_READ);
            writeIndex(out.data(), size, position++, readIndex(a.data(), first.getElementSize(), n1 - 1));
            DisplayBufferLock b(second, BufferBase::LOCK_READ);
            writeIndex(out.data(), size, position++, readIndex(b.data(), second.getElementSize(), 0));
        }
        const std::uint32_t n = source->getIndexCount();
        if (n == 0)
            continue;
        DisplayBufferLock in(*source, BufferBase::LOCK_READ);
        const std::uint32_t sourceSize = source->getElementSize();
        // Equal sizes are moved as one block. Otherwise each index is read at its own width and
        // written at the target's, such as two bytes widened to four.
        if (sourceSize == size) {
            std::memmove(out.data() + std::size_t(position) * size, in.data(), std::size_t(n) * size);
            position += n;
        } else {
            for (std::uint32_t i = 0; i < n; ++i)
                writeIndex(out.data(), size, position++, readIndex(in.data(), sourceSize, i));
        }
    }
}

void IndexBuffer::setSizeInBytes(std::uint32_t size)
{
    // The compiled state belongs to the old size, so it is dropped before the size changes.
    if (isCompiled())
        uncompile();
    DisplayBuffer::setSizeInBytes(size);
    notifyBufferChanged();
}

// A buffer without indices is not compiled at all. For a usage that is not dynamic the index
// bounds are gathered before the base class compiles; a dynamic buffer skips the scan and keeps
// the bounds it had.
void IndexBuffer::compile(const VertexBuffer* layout)
{
    const std::uint32_t count = getIndexCount();
    if (count == 0)
        return;
    if (!isDynamic(getUsage())) {
        m_minIndex = std::numeric_limits<std::uint32_t>::max();
        m_maxIndex = 0;
        if (m_start < count) {
            DisplayBufferLock lock(*this, BufferBase::LOCK_READ);
            for (std::uint32_t p = m_start; p < count; ++p) {
                const std::uint32_t index = readIndex(lock.data(), getElementSize(), p);
                m_minIndex = std::min(m_minIndex, index);
                m_maxIndex = std::max(m_maxIndex, index);
            }
        }
    }
    DisplayBuffer::compile(layout);
}

void IndexBuffer::uncompile()
{
    DisplayBuffer::uncompile();
    // The bounds go back to 0 with the compiled state, since compile gathers them anew.
    m_minIndex = 0;
    m_maxIndex = 0;
}

void IndexBuffer::bind(int) {}

void IndexBuffer::unbind() {}

void IndexBuffer::unlockImpl()
{
    // The base class ends its part of the lock first, so the notice goes out after that work is
    // done.
    DisplayBuffer::unlockImpl();
    if (getLockState() & 1)
        notifyBufferChanged();
}

// Writes a summary and then one line per index, which takes two passes over the indices under a
// single read lock. An empty buffer shows 0 as both minimum and maximum.
std::ostream& operator<<(std::ostream& out, IndexBuffer& buffer)
{
    const std::uint32_t count = buffer.getIndexCount();
    const std::uint32_t size = buffer.getElementSize();
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    DisplayBufferLock lock(buffer, BufferBase::LOCK_READ);
    for (std::uint32_t p = 0; p < count; ++p) {
        const std::uint32_t index = IndexBuffer::readIndex(lock.data(), size, p);
        // The first index seeds low; starting from 0 alone would report 0 as the minimum of any
        // buffer.
        low = p == 0 ? index : std::min(low, index);
        high = std::max(high, index);
    }
    out << "type = " << PrimitiveTypeContainer::typeWord(buffer.getPrimitiveType()) << '\n';
    out << "indices = " << count << '\n';
    out << "stride = " << size << '\n';
    // For a triangle strip countPrimitives takes a read lock of its own while the one above is
    // still held, so read locks on the buffer have to nest.
    out << "primitives = " << buffer.countPrimitives(count) << '\n';
    out << "minimum = " << low << '\n';
    out << "maximum = " << high << '\n';
    out << "start = " << buffer.getStart() << '\n';
    out << "count = " << buffer.getRangeCount() << '\n';
    for (std::uint32_t p = 0; p < count; ++p)
        out << p << ": " << IndexBuffer::readIndex(lock.data(), size, p) << '\n';
    return out;
}

} // namespace quarn::graphics
