/*
 * Collects characters in a fixed array and passes them on in pieces: with size 4, "hello" arrives
 * as "hell", and "o" waits for the next flush.
 */
#include "quarn/core/bufferedstreambuffer.h"

namespace quarn::io {

BufferedStreamBuffer::BufferedStreamBuffer(std::size_t size)
    : m_buffer(size > 0 ? new char[size] : nullptr), m_size(size)
{
    setp(m_buffer.get(), m_buffer.get() + m_size);
}

BufferedStreamBuffer::~BufferedStreamBuffer() = default;

BufferedStreamBuffer::int_type BufferedStreamBuffer::overflow(int_type c)
{
    sync();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return 0;
    char character = traits_type::to_char_type(c);
    if (m_size == 0)
        writeLine(std::string(1, character));
    else {
        *pptr() = character;
        pbump(1);
    }
    return c;
}

int BufferedStreamBuffer::sync()
{
    if (pptr() > pbase()) {
        std::string text(pbase(), pptr());
        // Reset before writeLine, so text is not delivered twice if that call throws.
        setp(m_buffer.get(), m_buffer.get() + m_size);
        writeLine(text);
    }
    return 0;
}

} // namespace quarn::io
