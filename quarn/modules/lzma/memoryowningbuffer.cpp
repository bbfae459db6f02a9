/*
 * Serves reads from a shared byte vector, and lets a reader step back without altering it.
 */
#include "quarn/modules/lzma/memoryowningbuffer.h"

namespace quarn::lzma {

namespace {

char* begin(const std::vector<char>& bytes)
{
    return const_cast<char*>(bytes.data());
}

} // namespace

// The base is initialised before m_bytes, so bytes still holds its pointer when the range is taken
// from it.
MemoryOwningBuffer::MemoryOwningBuffer(std::shared_ptr<const std::vector<char>> bytes)
    : quarn::io::MemoryBuffer(begin(*bytes), begin(*bytes) + bytes->size()), m_bytes(std::move(bytes))
{
}

MemoryOwningBuffer::int_type MemoryOwningBuffer::pbackfail(int_type c)
{
    if (gptr() == eback())
        return traits_type::eof();
    // A differing character is refused, as storing it would change bytes that others share.
    if (!traits_type::eq_int_type(c, traits_type::eof()) && !traits_type::eq(traits_type::to_char_type(c), gptr()[-1]))
        return traits_type::eof();
    gbump(-1);
    return traits_type::not_eof(c);
}

} // namespace quarn::lzma
