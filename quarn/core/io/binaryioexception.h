#pragma once

#include <cstdint>
#include <string>

#include "quarn/core/io/ioexception.h"

namespace quarn::io {

// Failure of a binary stream; carries the stream offset when it is known.
class BinaryIOException : public IOException
{
public:
    BinaryIOException(const std::string& message, const char* file, int line, const char* function);
    BinaryIOException(const std::string& message, std::int32_t offset, const char* file, int line,
                      const char* function);

    std::string getMessage() const override;

    bool hasOffset() const { return m_hasOffset; }
    std::int32_t getOffset() const { return m_offset; }

private:
    bool m_hasOffset = false;
    std::int32_t m_offset = 0;
};

class FileReadException : public BinaryIOException
{
public:
    FileReadException(const char* file, int line, const char* function);
};

class FileWriteException : public BinaryIOException
{
public:
    FileWriteException(const char* file, int line, const char* function);
};

// Malformed content: the bytes were read but do not make sense.
class ContentException : public BinaryIOException
{
public:
    using BinaryIOException::BinaryIOException;
};

} // namespace quarn::io
