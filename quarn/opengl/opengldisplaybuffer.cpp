/*
 * Chooses between an ARB buffer object and system memory for one buffer's drawing data and brings
 * the bytes to where drawing reads them. compile settles the choice through wantsBufferObject,
 * then either allocates, maps and fills a buffer object or records the address of the system copy.
 * Later writes pass through lockImpl and unlockImpl, which ends in upload when a buffer object
 * exists. A draw call needs bind before it uses getDrawPointer, and unbind afterwards.
 * allocateMemory and freeMemory maintain the byte total that reportStatistics logs.
 */
#include "quarn/opengl/opengldisplaybuffer.h"

#include <cstdio>
#include <cstring>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/opengl/errortext.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/openglexception.h"
#include "quarn/opengl/openglvertexbuffer.h"

namespace quarn::opengl {

namespace {

constexpr std::uint64_t REPORT_STEP = 10ull * 1024 * 1024;

std::uint64_t s_allocatedBytes = 0;
std::uint64_t s_reportedBytes = 0;
bool s_reportedOnce = false;
bool s_allocationFailureLogged = false;

// Logs the total each time it moved by more than 10 MiB above 10 MiB; the
// first report only records it.
void reportStatistics()
{
    if (!s_reportedOnce) {
        s_reportedOnce = true;
        s_reportedBytes = s_allocatedBytes;
        return;
    }
    // Subtracts the smaller from the larger, since the unsigned difference would wrap when memory
    // was freed.
    std::uint64_t moved = s_allocatedBytes > s_reportedBytes ? s_allocatedBytes - s_reportedBytes
                                                             : s_reportedBytes - s_allocatedBytes;
    // With 4 MiB recorded first, growth to 12 MiB stays silent because it moved 8; at 15 MiB it
    // moved 11, so "15MB" is logged and becomes the new mark. Falling back to 4 MiB also moves 11
    // but logs nothing, as the total itself must exceed 10 MiB.
    if (s_allocatedBytes > REPORT_STEP && moved > REPORT_STEP) {
        QUARN_LOG(LOG_INFO) << s_allocatedBytes / (1024 * 1024) << "MB VBO memory allocated overall"
                            << std::endl;
        s_reportedBytes = s_allocatedBytes;
    }
}

// glGetError hands back one recorded flag per call, so clearing takes a loop; the cap ends it when
// an error is answered every time.
void drainErrors()
{
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace

OpenGLDisplayBuffer::OpenGLDisplayBuffer(Usage usage, quarn::graphics::Display* display, bool isIndexBuffer)
    : DisplayBuffer(usage, 1), m_display(display), m_isIndexBuffer(isIndexBuffer)
{
}

// The buffer-object name, address and lock state start from their in-class defaults, so two
// destructors cannot delete the same buffer object.
OpenGLDisplayBuffer::OpenGLDisplayBuffer(const OpenGLDisplayBuffer& other)
    : DisplayBuffer(other), m_display(other.m_display), m_isIndexBuffer(other.m_isIndexBuffer)
{
}

OpenGLDisplayBuffer::~OpenGLDisplayBuffer()
{
    // An exception leaving a destructor would terminate the program, so it is logged here instead.
    try {
        uncompile();
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
    }
    m_display = nullptr;
}

quarn::graphics::Display* OpenGLDisplayBuffer::getDisplay() const
{
    // A display that is gone has told the companion, which unregistered.
    return isRegisteredWithDisplay() ? m_display : nullptr;
}

std::uint64_t OpenGLDisplayBuffer::getAllocatedBytes()
{
    return s_allocatedBytes;
}

// The unit changes at exact powers: 1023 gives "1023B", 1024 gives "1.0K" and 1048576 gives
// "1.0M". The largest 64-bit value still fits the 32 characters.
std::string OpenGLDisplayBuffer::formatSize(std::uint64_t bytes)
{
    char text[32];
    if (bytes <= 1023)
        std::snprintf(text, sizeof text, "%lluB", static_cast<unsigned long long>(bytes));
    else if (bytes <= 1048575)
        std::snprintf(text, sizeof text, "%.1fK", static_cast<double>(bytes) / 1024.0);
    else
        std::snprintf(text, sizeof text, "%.1fM", static_cast<double>(bytes) / 1048576.0);
    return text;
}

unsigned OpenGLDisplayBuffer::getGLUsage(std::int32_t usage)
{
    switch (usage) {
    case USAGE_STATIC:
        return GL_STATIC_READ_ARB;
    case USAGE_STATIC_DRAW:
        return GL_STATIC_DRAW_ARB;
    case USAGE_DYNAMIC_DRAW:
        return GL_DYNAMIC_DRAW_ARB;
    case USAGE_STREAM_DRAW:
        return GL_STREAM_DRAW_ARB;
    default:
        return GL_DYNAMIC_READ_ARB;
    }
}

unsigned OpenGLDisplayBuffer::getTarget() const
{
    return m_isIndexBuffer ? GL_ELEMENT_ARRAY_BUFFER_ARB : GL_ARRAY_BUFFER_ARB;
}

// The buffer-object name is part of the address and has to come off again: name 7 with address 7
// gives offset 0, the start of the bound buffer.
const void* OpenGLDisplayBuffer::getDrawPointer() const
{
    if (m_memoryKind == MEMORY_BUFFER_OBJECT)
        return reinterpret_cast<const void*>(m_deviceAddress - m_bufferObject);
    return reinterpret_cast<const void*>(m_deviceAddress);
}

void* OpenGLDisplayBuffer::lockImpl(int mode, std::uint32_t first, std::uint32_t count)
{
    auto* pointer = static_cast<std::uint8_t*>(DisplayBuffer::lockImpl(mode, first, count));
    ++m_lockCount;
    // Bit 0 marks a writing lock: modes 1 and 3 set the pointer that makes unlockImpl upload, mode
    // 4 does not.
    if (mode & 1)
        m_writePointer = pointer;
    return pointer;
}

void OpenGLDisplayBuffer::unlockImpl()
{
    // An unlock without a matching lock is ignored, so the count cannot go negative.
    if (m_lockCount <= 0)
        return;
    --m_lockCount;
    // Without a buffer object there is nothing to send, because drawing reads the system copy
    // itself.
    if (m_writePointer && m_bufferObject)
        upload();
    m_writePointer = nullptr;
}

void OpenGLDisplayBuffer::upload()
{
    unsigned target = getTarget();
    glBindBufferARB(target, m_bufferObject);
    // glBufferDataARB replaces the whole data store, so the range given to lockImpl plays no part
    // here.
    glBufferDataARB(target, getSizeInBytes(), getData(), getGLUsage(getUsage()));
    glBindBufferARB(target, 0);
}

// Each missing condition answers false, which means system memory. A vertex buffer is judged by
// its own count, so 64 vertices qualify and 63 do not.
bool OpenGLDisplayBuffer::wantsBufferObject(const quarn::graphics::VertexBuffer* layout)
{
    quarn::graphics::Display* display = getDisplay();
    if (!display || !glBindBufferARB)
        return false;
    const auto* caps = dynamic_cast<const OpenGLDisplayCaps*>(&display->getCapabilities());
    if (!caps || !caps->has(OpenGLDisplayCaps::OGL_ARB_VERTEX_BUFFER_OBJECT) ||
        caps->vertexBufferObjectsDisabled)
        return false;
    if (!m_isIndexBuffer)
        return getCount() >= MIN_BUFFER_OBJECT_VERTICES;
    // Indices follow their vertices: 6000 indices drawn with 20 vertices stay in system memory. A
    // null layout, or one of another type, makes the cast null and gives the same answer.
    const auto* vertices = dynamic_cast<const OpenGLVertexBuffer*>(layout);
    return vertices && vertices->getDevice().getCount() >= MIN_BUFFER_OBJECT_VERTICES;
}

void OpenGLDisplayBuffer::compile(const quarn::graphics::VertexBuffer* layout)
{
    // Returns before the memory kind is decided, so an empty buffer can still go either way once
    // it has data.
    if (getSizeInBytes() == 0)
        return;
    // allocateMemory overwrites m_bufferObject, so the old buffer object has to be released first.
    if (isCompiled())
        uncompile();
    DisplayBuffer::compile(layout);
    try {
        // The kind survives uncompile, so later compiles skip the question; after a failed
        // allocation the buffer stays in system memory.
        if (m_memoryKind == MEMORY_UNDECIDED)
            m_memoryKind = wantsBufferObject(layout) ? MEMORY_BUFFER_OBJECT : MEMORY_SYSTEM;
        if (m_memoryKind == MEMORY_BUFFER_OBJECT) {
            m_deviceAddress = allocateMemory(getSizeInBytes());
            if (m_deviceAddress == 0) {
                if (!s_allocationFailureLogged) {
                    s_allocationFailureLogged = true;
                    QUARN_LOG(LOG_WARNING)
                        << "Vertex buffer allocation failed, reverting to system memory" << std::endl;
                }
                m_memoryKind = MEMORY_SYSTEM;
            }
        }
        if (m_memoryKind == MEMORY_BUFFER_OBJECT) {
            // Needs m_deviceAddress from the allocation above, because lockVBO derives the data's
            // offset from it.
            std::uint8_t* mapped = lockVBO(3);
            std::memcpy(mapped, getData(), getSizeInBytes());
            unmapVBO();
            return;
        }
        m_deviceAddress = reinterpret_cast<std::uintptr_t>(getData());
    } catch (...) {
        // A buffer object made before the failure goes with it: the next
        // compile allocates anew, and would otherwise lose this one and count
        // its bytes twice.
        freeMemory();
        m_deviceAddress = 0;
        DisplayBuffer::uncompile();
        throw;
    }
}

void OpenGLDisplayBuffer::uncompile()
{
    quarn::graphics::Display* display = getDisplay();
    // Deleting a buffer object calls OpenGL, so it happens only while the display is registered
    // and open.
    if (isCompiled() && display && display->isOpen() && m_memoryKind != MEMORY_SYSTEM)
        freeMemory();
    m_deviceAddress = 0;
    DisplayBuffer::uncompile();
}

void OpenGLDisplayBuffer::bind(int)
{
    if (m_memoryKind == MEMORY_BUFFER_OBJECT)
        glBindBufferARB(getTarget(), m_bufferObject);
}

void OpenGLDisplayBuffer::unbind()
{
    if (m_memoryKind == MEMORY_BUFFER_OBJECT)
        glBindBufferARB(getTarget(), 0);
}

std::uint8_t* OpenGLDisplayBuffer::lockVBO(int mode)
{
    unsigned target = getTarget();
    unsigned access = mode == 1 || mode == 3 ? GL_WRITE_ONLY_ARB
                      : mode == 4            ? GL_READ_ONLY_ARB
                                             : GL_READ_WRITE_ARB;
    glBindBufferARB(target, m_bufferObject);
    auto* mapped = static_cast<std::uint8_t*>(glMapBufferARB(target, access));
    if (!mapped) {
        // Read before the unbinding call, so that the error reported belongs to the mapping.
        GLenum error = glGetError();
        glBindBufferARB(target, 0);
        if (error != GL_NO_ERROR)
            throw OpenGLException(error, QUARN_FILE, __LINE__, "quarn::opengl::OpenGLDisplayBuffer::lockVBO");
        QUARN_THROW(quarn::core::Exception, "glMapBufferARB failed!");
    }
    // The mapping belongs to the buffer object, not to the binding, and lasts until unmapVBO.
    glBindBufferARB(target, 0);
    return mapped + (m_deviceAddress - m_bufferObject);
}

void OpenGLDisplayBuffer::unmapVBO()
{
    unsigned target = getTarget();
    glBindBufferARB(target, m_bufferObject);
    glUnmapBufferARB(target);
    glBindBufferARB(target, 0);
}

std::uintptr_t OpenGLDisplayBuffer::allocateMemory(std::uint32_t size)
{
    unsigned target = getTarget();
    unsigned usage = getGLUsage(getUsage());
    glGenBuffersARB(1, &m_bufferObject);
    glBindBufferARB(target, m_bufferObject);
    glBufferDataARB(target, size, nullptr, usage);
    GLint reported = 0;
    // A new buffer object has size 0 until storage is granted, so the size read back tells whether
    // the allocation worked.
    glGetBufferParameterivARB(target, GL_BUFFER_SIZE_ARB, &reported);
    glBindBufferARB(target, 0);
    std::uintptr_t address = 0;
    if (reported > 0) {
        QUARN_LOG(LOG_TRACE) << formatSize(static_cast<std::uint64_t>(reported))
                             << " VBO memory allocated for " << (m_isIndexBuffer ? "indices" : "vertices")
                             << ", usage: " << getEnumName(usage) << std::endl;
        s_allocatedBytes += static_cast<std::uint64_t>(reported);
        reportStatistics();
        address = m_bufferObject;
    } else {
        QUARN_LOG(LOG_WARNING) << "Failed to allocate " << formatSize(size)
                               << " VBO memory, switching to system memory!" << std::endl;
        m_memoryKind = MEMORY_SYSTEM;
        glDeleteBuffersARB(1, &m_bufferObject);
        m_bufferObject = 0;
        // The failed allocation left its error recorded; without this the check below would throw
        // and defeat the fallback to system memory.
        drainErrors();
    }
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        throw OpenGLException(error, QUARN_FILE, __LINE__,
                              "quarn::opengl::OpenGLDisplayBuffer::allocateMemory");
    return address;
}

void OpenGLDisplayBuffer::freeMemory()
{
    // Makes the call harmless when nothing was allocated, which the catch block in compile relies
    // on.
    if (!m_bufferObject)
        return;
    unsigned target = getTarget();
    glBindBufferARB(target, m_bufferObject);
    GLint size = 0;
    // Asks for the size before deletion, so the amount subtracted is what the driver reports for
    // this buffer object.
    glGetBufferParameterivARB(target, GL_BUFFER_SIZE_ARB, &size);
    glBindBufferARB(target, 0);
    glDeleteBuffersARB(1, &m_bufferObject);
    std::uint64_t freed = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    // Stops at 0 instead of letting the unsigned total wrap.
    s_allocatedBytes = freed < s_allocatedBytes ? s_allocatedBytes - freed : 0;
    m_bufferObject = 0;
    reportStatistics();
    if (s_allocatedBytes == 0)
        QUARN_LOG(LOG_INFO) << "All VBO memory freed" << std::endl;
}

} // namespace quarn::opengl
