#pragma once

#include <memory>
#include <vector>

#include "quarn/io/memorybuffer.h"

namespace quarn::lzma {

// A read-only stream buffer over decoded bytes that it holds a share of, so
// the bytes live as long as any reader does, whatever happens to the record.
class MemoryOwningBuffer : public quarn::io::MemoryBuffer
{
public:
    explicit MemoryOwningBuffer(std::shared_ptr<const std::vector<char>> bytes);

protected:
    // Never writes into the shared bytes.
    int_type pbackfail(int_type c) override;
    std::streambuf* setbuf(char*, std::streamsize) override { return this; }

private:
    std::shared_ptr<const std::vector<char>> m_bytes;
};

} // namespace quarn::lzma
