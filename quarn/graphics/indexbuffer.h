#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/graphics/displaybuffer.h"
#include "quarn/graphics/primitivetypecontainer.h"

namespace quarn::graphics {

class VertexBuffer;

// A display buffer of vertex indices of 1, 2 or 4 bytes (the element size),
// stored little-endian, with the primitive type they describe and the range
// of them to draw.
class IndexBuffer : public quarn::core::RefCounted, public DisplayBuffer, public PrimitiveTypeContainer
{
public:
    // What validate found.
    enum Verdict { VALID = 0, WARNINGS = 1, ERRORS = 2 };

    explicit IndexBuffer(Usage usage);
    IndexBuffer(const IndexBuffer& other);
    ~IndexBuffer() override;

    // The byte buffer has a release of its own; the count's is the one meant.
    using quarn::core::RefCounted::release;

    // 2-byte indices below 65536, 4-byte ones otherwise; drops the contents.
    virtual void fitIndexSize(std::uint32_t largestIndex);
    virtual IndexBuffer* clone() const;

    Type getPrimitiveType() const { return m_primitiveType; }
    void setPrimitiveType(Type type) { m_primitiveType = type; }
    std::uint32_t getIndexCount() const { return getCount(); }
    std::uint32_t getStart() const { return m_start; }
    // Negative: every index from the start on. Without index data the
    // range names vertices directly, and a negative count names none: a
    // buffer with neither indices nor a range draws nothing.
    std::int32_t getRangeCount() const { return m_count; }
    void setRange(std::uint32_t start, std::int32_t count);
    // Valid while compiled.
    std::uint32_t getMinIndex() const { return m_minIndex; }
    std::uint32_t getMaxIndex() const { return m_maxIndex; }

    // The index at a position of locked data of the given index size; 0 for
    // sizes other than 1, 2 and 4.
    static std::uint32_t readIndex(const std::uint8_t* data, std::uint32_t indexSize, std::uint32_t position)
    {
        const std::uint8_t* p = data + std::size_t(position) * indexSize;
        switch (indexSize) {
        case 1:
            return p[0];
        case 2:
            return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
        case 4:
            return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                   std::uint32_t(p[3]) << 24;
        default:
            return 0;
        }
    }
    // Calls `use` with a reader of the index at a position of locked data,
    // made once for each of the common sizes, so that a loop over the
    // indices does plain loads rather than choose the size per index.
    template <class Use>
    static void withIndexReader(const std::uint8_t* data, std::uint32_t indexSize, Use&& use)
    {
        if (indexSize == 2)
            use([data](std::uint32_t position) { return readIndex(data, 2, position); });
        else if (indexSize == 4)
            use([data](std::uint32_t position) { return readIndex(data, 4, position); });
        else
            use([data, indexSize](std::uint32_t position) { return readIndex(data, indexSize, position); });
    }
    static void writeIndex(std::uint8_t* data, std::uint32_t indexSize, std::uint32_t position, std::uint32_t value);

    // Primitives drawn from that many indices of this buffer's type.
    std::uint32_t countPrimitives(std::uint32_t indexCount);

    // Checks the indices against the vertex buffer. Warnings are logged;
    // errors are thrown as InvalidBufferContentsException with the throw
    // flag, and logged otherwise. True unless there were errors.
    bool validate(VertexBuffer& vertices, bool throwOnError);
    // The same checks, handing back the verdict and the report.
    Verdict check(VertexBuffer& vertices, std::string& report);
    // For data just loaded from a file: throws InvalidBufferContentsException
    // when an index of the range would read past the vertices, so that no
    // draw ever does.
    void requireIndicesInRange(const VertexBuffer& vertices);

    // Joins the index data of two sub-meshes into the target: lists end to
    // end, strips through two degenerate triangles. Other types copy nothing.
    static void concatenate(IndexBuffer& first, IndexBuffer& second, IndexBuffer& target);

    // The DisplayBuffer face.
    void setSizeInBytes(std::uint32_t size) override;
    void compile(const VertexBuffer* layout) override;
    void uncompile() override;
    void bind(int unit) override;
    void unbind() override;

protected:
    void unlockImpl() override;

private:
    Type m_primitiveType = TRIANGLE_LIST;
    std::uint32_t m_start = 0;
    std::int32_t m_count = -1;
    std::uint32_t m_minIndex = 0;
    std::uint32_t m_maxIndex = 0;
};

using IndexBufferRefPtr = quarn::core::RefPtr<IndexBuffer>;

// Type, sizes, range and every index, one a line.
std::ostream& operator<<(std::ostream& out, IndexBuffer& buffer);

} // namespace quarn::graphics
