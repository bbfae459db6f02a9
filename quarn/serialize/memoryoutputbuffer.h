#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ios>
#include <memory>
#include <streambuf>
#include <utility>

namespace quarn::serialize {

// A growing block of memory written through a stream, with the written bytes
// open to the owner: a binary file is collected here, its chunk sizes are
// patched in place, and the whole is handed on in one write.
class MemoryOutputBuffer : public std::streambuf
{
public:
    MemoryOutputBuffer() { setp(nullptr, nullptr); }

    // Forgets the bytes and keeps the memory.
    void clear()
    {
        m_end = 0;
        moveTo(0);
    }

    // Trades memory with another buffer; both forget their bytes.
    void swapMemory(MemoryOutputBuffer& other)
    {
        std::swap(m_bytes, other.m_bytes);
        std::swap(m_capacity, other.m_capacity);
        clear();
        other.clear();
    }

    std::size_t capacity() const { return m_capacity; }
    const char* data() const { return m_bytes.get(); }
    std::size_t size() const { return std::max(m_end, tell()); }
    std::size_t tell() const { return static_cast<std::size_t>(pptr() - pbase()); }

    void append(const void* bytes, std::size_t count)
    {
        reserveFor(count);
        std::memcpy(pptr(), bytes, count);
        moveTo(tell() + count);
    }

    // Room for count bytes at the position, which moves past them; the
    // caller fills them in.
    char* extend(std::size_t count)
    {
        reserveFor(count);
        char* at = pptr();
        moveTo(tell() + count);
        return at;
    }

    // Overwrites bytes written before.
    void patch(std::size_t at, const void* bytes, std::size_t count)
    {
        std::memcpy(m_bytes.get() + at, bytes, count);
    }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        append(&byte, 1);
        return c;
    }

    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        append(bytes, static_cast<std::size_t>(count));
        return count;
    }

    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode mode) override
    {
        off_type base = 0;
        if (direction == std::ios_base::cur)
            base = static_cast<off_type>(tell());
        else if (direction == std::ios_base::end)
            base = static_cast<off_type>(size());
        return seekTo(base + offset, mode);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override
    {
        return seekTo(off_type(position), mode);
    }

private:
    pos_type seekTo(off_type target, std::ios_base::openmode mode)
    {
        if (!(mode & std::ios_base::out) || target < 0 || static_cast<std::size_t>(target) > size())
            return pos_type(off_type(-1));
        m_end = size();
        moveTo(static_cast<std::size_t>(target));
        return pos_type(target);
    }

    void reserveFor(std::size_t count)
    {
        const std::size_t at = tell();
        if (m_capacity - at >= count)
            return;
        m_end = size();
        // Grown without filling: every byte up to the end is written before it is read.
        const std::size_t capacity = std::max(at + count, m_capacity * 2 + 4096);
        std::unique_ptr<char[]> bytes(new char[capacity]);
        if (m_end != 0)
            std::memcpy(bytes.get(), m_bytes.get(), m_end);
        m_bytes = std::move(bytes);
        m_capacity = capacity;
        moveTo(at);
    }

    // The put area always spans the whole block; only its position moves.
    void moveTo(std::size_t at)
    {
        char* begin = m_bytes.get();
        setp(begin, begin + m_capacity);
        std::size_t left = at;
        while (left > 0) {
            const int step = left > 0x40000000u ? 0x40000000 : static_cast<int>(left);
            pbump(step);
            left -= static_cast<std::size_t>(step);
        }
    }

    std::unique_ptr<char[]> m_bytes;
    std::size_t m_capacity = 0;
    // The furthest byte written, remembered while the position is moved back.
    std::size_t m_end = 0;
};

} // namespace quarn::serialize
