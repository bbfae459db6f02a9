#pragma once

#include <cstdint>
#include <ios>
#include <memory>
#include <istream>
#include <sstream>
#include <string_view>
#include <streambuf>

#include <sys/mman.h>

#include "quarn/serialize/hugepageallocator.h"

namespace quarn::serialize {

// Frees a window's copy of its stream: mapped pages or an array.
struct WindowBytesRelease
{
    std::size_t mapped = 0;
    void operator()(char* bytes) const
    {
        if (mapped)
            munmap(bytes, mapped);
        else
            delete[] bytes;
    }
};

using WindowBytes = std::unique_ptr<char[], WindowBytesRelease>;

// Room for a copy of a stream's bytes, left uninitialised: only the bytes
// read are ever looked at. A buffer of a few megabytes is asked for in huge
// pages.
inline WindowBytes allocateWindowBytes(std::size_t size)
{
    if (size >= HUGE_PAGES_FROM)
        if (void* mapped = mapHugePages(size))
            return WindowBytes(static_cast<char*>(mapped), WindowBytesRelease{size});
    return WindowBytes(new char[size]);
}

// The rest of an input stream held in memory (a string stream's or another
// window's own bytes, any other stream's copied) and read through a stream,
// with its read position open to the owner, who parses by pointer. Stream
// positions count from the start of the original stream, so offsets in
// error messages stay those of the file.
class MemoryWindow : public std::streambuf
{
public:
    // Takes the stream's bytes from its position to its end; false, with
    // the stream left where it was, when the stream cannot tell its size.
    bool fill(std::istream& in)
    {
        const std::streamoff start = in.tellg();
        if (start < 0)
            return false;
        // Bytes in memory already, which stay unchanged while they are
        // parsed, are read where they are: another window's (a file mapped
        // into memory) and a string stream's.
        if (auto* window = dynamic_cast<MemoryWindow*>(in.rdbuf())) {
            m_bytes.reset();
            m_base = window->position();
            char* at = const_cast<char*>(window->at());
            setg(at, at, const_cast<char*>(window->end()));
            return true;
        }
        if (auto* strings = dynamic_cast<std::stringbuf*>(in.rdbuf())) {
            const std::string_view all = strings->view();
            if (static_cast<std::uint64_t>(start) > all.size())
                return false;
            m_bytes.reset();
            m_base = static_cast<std::uint64_t>(start);
            char* begin = const_cast<char*>(all.data());
            setg(begin + start, begin + start, begin + all.size());
            return true;
        }
        in.seekg(0, std::ios::end);
        const std::streamoff end = in.tellg();
        in.seekg(start);
        if (end < start || !in)
            return false;
        m_bytes.reset();
        m_bytes = allocateWindowBytes(static_cast<std::size_t>(end - start));
        in.read(m_bytes.get(), static_cast<std::streamsize>(end - start));
        const std::streamsize read = in.gcount();
        in.clear();
        m_base = static_cast<std::uint64_t>(start);
        char* begin = m_bytes.get();
        setg(begin, begin, begin + read);
        return true;
    }

    // Reads the bytes where they are; the caller keeps them unchanged and
    // alive while the window is in use. Positions count from the first.
    void view(std::string_view bytes)
    {
        m_bytes.reset();
        m_base = 0;
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }

    const char* begin() const { return eback(); }
    const char* at() const { return gptr(); }
    const char* end() const { return egptr(); }
    std::uint64_t position() const { return m_base + static_cast<std::uint64_t>(gptr() - eback()); }
    std::uint64_t positionOf(const char* at) const { return m_base + static_cast<std::uint64_t>(at - eback()); }
    void moveTo(const char* at) { setg(eback(), const_cast<char*>(at), egptr()); }
    // The pointer at a stream position, clamped to the window.
    const char* pointerAt(std::uint64_t position) const
    {
        if (position < m_base)
            return eback();
        const std::uint64_t offset = position - m_base;
        return offset >= static_cast<std::uint64_t>(egptr() - eback()) ? egptr() : eback() + offset;
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode mode) override
    {
        off_type base = 0;
        if (direction == std::ios_base::cur)
            base = static_cast<off_type>(position());
        else if (direction == std::ios_base::end)
            base = static_cast<off_type>(positionOf(egptr()));
        return seekTo(base + offset, mode);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override
    {
        return seekTo(off_type(position), mode);
    }

private:
    pos_type seekTo(off_type target, std::ios_base::openmode mode)
    {
        const off_type first = static_cast<off_type>(m_base);
        if (!(mode & std::ios_base::in) || target < first || target > first + (egptr() - eback()))
            return pos_type(off_type(-1));
        setg(eback(), eback() + (target - first), egptr());
        return pos_type(target);
    }

    WindowBytes m_bytes;
    std::uint64_t m_base = 0;
};

} // namespace quarn::serialize
