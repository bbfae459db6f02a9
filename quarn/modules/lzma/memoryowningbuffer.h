#pragma once

#include "quarn/io/sharedblockbuffer.h"

namespace quarn::lzma {

// A read-only stream buffer over decoded bytes that it holds a share of, so
// the bytes live as long as any reader does, whatever happens to the record.
class MemoryOwningBuffer : public quarn::io::SharedBlockBuffer
{
public:
    using SharedBlockBuffer::SharedBlockBuffer;
};

} // namespace quarn::lzma
