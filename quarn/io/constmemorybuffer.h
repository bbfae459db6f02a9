/*
 * Presents a caller's memory block as a seekable, read-only stream buffer. The whole block becomes
 * the get area at once, so reading needs no refill and ends at the block's end. Both seek
 * overrides go through seekTo, which does the range check. The block must outlive the buffer,
 * since only pointers to it are kept.
 */
#pragma once

#include <cstdint>
#include <ios>
#include <streambuf>
#include <string>

namespace quarn::io {

// Reads a block of memory in place; never writes into it and never frees it.
template <class CharT, class Traits = std::char_traits<CharT>>
class ConstMemoryBufferT : public std::basic_streambuf<CharT, Traits>
{
public:
    using Base = std::basic_streambuf<CharT, Traits>;
    using pos_type = typename Traits::pos_type;
    using off_type = typename Traits::off_type;

    ConstMemoryBufferT(const CharT* block, std::uint32_t length) { setBlock(block, block + length); }
    ConstMemoryBufferT(const CharT* begin, const CharT* end) { setBlock(begin, end); }

protected:
    Base* setbuf(CharT* block, std::streamsize length) override
    {
        // Replaces the block and puts the read position back at its start.
        setBlock(block, block + static_cast<std::uint32_t>(length));
        return this;
    }

    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode mode = std::ios_base::in | std::ios_base::out) override
    {
        // A seek that asks for the output side alone fails, as there is no put area.
        if (!(mode & std::ios_base::in))
            return pos_type(off_type(-1));
        off_type base = 0;
        if (direction == std::ios_base::cur)
            base = this->gptr() - this->eback();
        else if (direction == std::ios_base::end)
            base = this->egptr() - this->eback();
        return seekTo(base + offset);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode mode = std::ios_base::in | std::ios_base::out) override
    {
        if (!(mode & std::ios_base::in))
            return pos_type(off_type(-1));
        return seekTo(off_type(position));
    }

private:
    void setBlock(const CharT* begin, const CharT* end)
    {
        // The get area never writes; put-back of a different character fails.
        this->setg(const_cast<CharT*>(begin), const_cast<CharT*>(begin), const_cast<CharT*>(end));
    }

    pos_type seekTo(off_type target)
    {
        // The end itself is a valid target. In a block of 10 with the position at 4, an offset of
        // 3 from the current position gives 7; an offset of 1 from the end gives 11, which fails
        // and leaves the position at 4.
        if (target < 0 || target > this->egptr() - this->eback())
            return pos_type(off_type(-1));
        this->setg(this->eback(), this->eback() + target, this->egptr());
        return pos_type(target);
    }
};

using ConstMemoryBuffer = ConstMemoryBufferT<char>;

} // namespace quarn::io
