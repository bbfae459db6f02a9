#include "quarn/core/memory/buffert.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

quarn::reflect::Type* reflectBuffer()
{
    using quarn::core::Buffer;
    return quarn::reflect::Reflector<Buffer>("quarn::core::Buffer")
        .base<quarn::core::BufferBase>()
        .property("count", &Buffer::getCount, &Buffer::setCount)
        .type();
}

quarn::reflect::Type* reflectBufferBase()
{
    using quarn::core::BufferBase;
    return quarn::reflect::Reflector<BufferBase>("quarn::core::BufferBase")
        .property("sizeInBytes", &BufferBase::getSizeInBytes)
        .type();
}

} // namespace quarn::corereflectors
