#pragma once

#include <memory>
#include <vector>

#include "quarn/io/constmemorybuffer.h"

namespace quarn::io {

// Reads a block that several readers share; holds it alive and never writes
// into it or re-points away from it, so readers of one record cannot
// disturb each other and the bytes live as long as any reader does.
class SharedBlockBuffer : public ConstMemoryBuffer
{
public:
    explicit SharedBlockBuffer(std::shared_ptr<const std::vector<char>> block)
        : ConstMemoryBuffer(block->data(), block->data() + block->size()), m_block(std::move(block))
    {
    }

protected:
    std::streambuf* setbuf(char*, std::streamsize) override { return this; }

private:
    std::shared_ptr<const std::vector<char>> m_block;
};

} // namespace quarn::io
