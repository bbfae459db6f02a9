#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>

namespace quarn::io {

// A stream buffer that collects characters in a fixed array and hands the
// collected text to writeLine at every flush and whenever the array is full,
// so a long line may arrive in several pieces.
class BufferedStreamBuffer : public std::streambuf
{
public:
    explicit BufferedStreamBuffer(std::size_t size);
    ~BufferedStreamBuffer() override;

    BufferedStreamBuffer(const BufferedStreamBuffer&) = delete;
    BufferedStreamBuffer& operator=(const BufferedStreamBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

    virtual void writeLine(const std::string& text) = 0;

private:
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_size;
};

} // namespace quarn::io
