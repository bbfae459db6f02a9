#include "quarn/graphics/vertexfilter.h"

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::graphics {

using quarn::core::BufferBase;

bool VertexFilter::prepare(const VertexFormat& format)
{
    if (!format.isValid())
        return false;
    m_format = format;
    return true;
}

void VertexFilter::filter(VertexBuffer& source, VertexBuffer& target)
{
    if (source.getSizeInBytes() == 0)
        return;
    if (&source == &target) {
        filter(source);
        return;
    }
    // The target takes the source's layout; its old vertices are replaced.
    if (target.getElementSize() != source.getElementSize() || !(target.getFormat() == source.getFormat())) {
        target.setSizeInBytes(0);
        target.setFormat(source.getFormat());
    }
    const std::uint32_t count = source.getVertexCount();
    target.setCount(count);
    if (count == 0 || !prepare(source.getFormat()))
        return;
    DisplayBufferLock in(source, BufferBase::LOCK_READ);
    DisplayBufferLock out(target, BufferBase::LOCK_WRITE);
    if (in.data() && out.data())
        transform(in.data(), out.data(), count);
}

} // namespace quarn::graphics
