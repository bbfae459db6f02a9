#include "quarn/graphics/vertexgenerator.h"

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::graphics {

bool VertexGenerator::prepare(const VertexFormat& format)
{
    m_format = format;
    return true;
}

void VertexGenerator::filter(VertexBuffer& buffer)
{
    if (buffer.getSizeInBytes() == 0 || !prepare(buffer.getFormat()))
        return;
    DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
    generate(lock.data(), buffer.getVertexCount());
}

} // namespace quarn::graphics
