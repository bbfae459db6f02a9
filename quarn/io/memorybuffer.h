/*
 * Lets the standard streams read a block of memory that the caller keeps alive for as long as the
 * buffer is used. The whole block is the get area from the start, so reading needs no refill, and
 * its end is the end of the stream. Both seek functions meet in seekTo, which checks the range and
 * moves the read position.
 */
#pragma once

#include <ios>
#include <streambuf>
#include <string>

namespace quarn::io {

// A stream buffer that reads a caller's block of memory in place; the block
// is neither copied nor freed.
template <class CharT, class Traits = std::char_traits<CharT>>
class MemoryBufferT : public std::basic_streambuf<CharT, Traits>
{
public:
    using Base = std::basic_streambuf<CharT, Traits>;
    using int_type = typename Traits::int_type;
    using pos_type = typename Traits::pos_type;
    using off_type = typename Traits::off_type;

    MemoryBufferT() = default;
    MemoryBufferT(CharT* begin, CharT* end) { this->setg(begin, begin, end); }

protected:
    Base* setbuf(CharT* block, std::streamsize length) override
    {
        // Only an area already in use is replaced, so a default-constructed buffer stays empty.
        if (this->eback())
            this->setg(block, block, block + length);
        if (this->pbase())
            this->setp(block, block + length);
        return this;
    }

    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode = std::ios_base::in | std::ios_base::out) override
    {
        // Offsets count from the start of the block: in a block of 10, -4 from the end gives 6.
        off_type base = 0;
        if (direction == std::ios_base::cur)
            base = this->gptr() - this->eback();
        else if (direction == std::ios_base::end)
            base = this->egptr() - this->eback();
        return seekTo(base + offset);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode = std::ios_base::in | std::ios_base::out) override
    {
        return seekTo(off_type(position));
    }

    // A put-back character that differs from the one read is written into the block.
    int_type pbackfail(int_type c) override
    {
        // At the start of the block there is nothing to step back over. An eof argument means step
        // back without writing, and not_eof turns it into a value that signals success.
        if (this->gptr() == this->eback())
            return Traits::eof();
        this->gbump(-1);
        if (!Traits::eq_int_type(c, Traits::eof()))
            *this->gptr() = Traits::to_char_type(c);
        return Traits::not_eof(c);
    }

private:
    pos_type seekTo(off_type target)
    {
        // The end itself is a valid target, where the next read gives eof. A target outside the
        // block returns -1 and leaves the position as it was.
        if (target < 0 || target > this->egptr() - this->eback())
            return pos_type(off_type(-1));
        this->setg(this->eback(), this->eback() + target, this->egptr());
        return pos_type(target);
    }
};

using MemoryBuffer = MemoryBufferT<char>;

} // namespace quarn::io
