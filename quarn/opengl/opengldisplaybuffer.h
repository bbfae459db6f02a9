#pragma once

#include <cstdint>
#include <string>

#include "quarn/graphics/displaybuffer.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::opengl {

// The device side of one vertex or index buffer. Its bytes are the
// system-memory copy callers lock and write; at the first compile with data it
// decides once whether drawing reads an ARB buffer object or system memory,
// and a writing lock re-uploads the whole copy into the buffer object when it
// ends. Buffer-object memory is counted process-wide.
class OpenGLDisplayBuffer : public quarn::graphics::DisplayBuffer
{
public:
    enum MemoryKind : std::int32_t { MEMORY_SYSTEM = 0, MEMORY_BUFFER_OBJECT = 2, MEMORY_UNDECIDED = 5 };

    // Buffers of fewer vertices (and the indices drawn with them) stay in
    // system memory.
    static constexpr std::uint32_t MIN_BUFFER_OBJECT_VERTICES = 64;

    OpenGLDisplayBuffer(Usage usage, quarn::graphics::Display* display, bool isIndexBuffer);
    // The bytes, the display and the role; the copy is not compiled and
    // decides its memory again.
    OpenGLDisplayBuffer(const OpenGLDisplayBuffer& other);
    ~OpenGLDisplayBuffer() override;

    // The layout is the vertex buffer indices are drawn with; it decides
    // whether an index buffer gets a buffer object.
    void compile(const quarn::graphics::VertexBuffer* layout) override;
    void uncompile() override;
    void bind(int unit) override;
    void unbind() override;

    // Maps the buffer object for the lock mode; throws when it cannot.
    std::uint8_t* lockVBO(int mode);
    void unmapVBO();

    // The display the buffer was made for while it exists; null after it was
    // destroyed, so buffers outliving it touch neither it nor OpenGL.
    quarn::graphics::Display* getDisplay() const;
    MemoryKind getMemoryKind() const { return m_memoryKind; }
    unsigned getBufferObject() const { return m_bufferObject; }
    bool isIndexBuffer() const { return m_isIndexBuffer; }
    // What the OpenGL array and element calls take: the byte offset into the
    // bound buffer object, or the system-memory address.
    const void* getDrawPointer() const;

    // Bytes of buffer-object memory allocated now.
    static std::uint64_t getAllocatedBytes();
    // "100B", "1.5K", "2.0M".
    static std::string formatSize(std::uint64_t bytes);
    // The OpenGL usage for a display-buffer usage.
    static unsigned getGLUsage(std::int32_t usage);

protected:
    void* lockImpl(int mode, std::uint32_t first, std::uint32_t count) override;
    void unlockImpl() override;

private:
    unsigned getTarget() const;
    bool wantsBufferObject(const quarn::graphics::VertexBuffer* layout);
    std::uintptr_t allocateMemory(std::uint32_t size);
    void freeMemory();
    void upload();

    quarn::graphics::Display* m_display;
    MemoryKind m_memoryKind = MEMORY_UNDECIDED;
    // The system-memory address, or the buffer-object name plus the byte
    // offset of the data inside it.
    std::uintptr_t m_deviceAddress = 0;
    std::int32_t m_lockCount = 0;
    std::uint8_t* m_writePointer = nullptr;
    bool m_isIndexBuffer;
    unsigned m_bufferObject = 0;
};

} // namespace quarn::opengl
