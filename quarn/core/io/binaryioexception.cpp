/*
 * Passes an empty file name to IOException, so the message stays bare until a catcher that knows
 * the file calls setFileName. As what() asks getMessage() afresh, the name and offset then appear
 * in its text.
 */
#include "quarn/core/io/binaryioexception.h"

namespace quarn::io {

BinaryIOException::BinaryIOException(const std::string& message, const char* file, int line,
                                     const char* function)
    : IOException(message, std::string(), file, line, function)
{
}

BinaryIOException::BinaryIOException(const std::string& message, std::int32_t offset, const char* file,
                                     int line, const char* function)
    : IOException(message, std::string(), file, line, function), m_hasOffset(true), m_offset(offset)
{
}

std::string BinaryIOException::getMessage() const
{
    // Offsets only mean something to a reader who knows which file they are in.
    if (getFileName().empty())
        return getCoreMessage();
    // With "Bad tag", file "a.dat" and offset 16 this gives "Bad tag (in 'a.dat', at offset 16)".
    std::string text = getCoreMessage() + " (in '" + getFileName() + "'";
    // Tests the flag rather than the value, so offset 0 is reported too.
    if (m_hasOffset)
        text += ", at offset " + std::to_string(m_offset);
    return text + ")";
}

FileReadException::FileReadException(const char* file, int line, const char* function)
    : BinaryIOException("Error reading from file", file, line, function)
{
}

FileWriteException::FileWriteException(const char* file, int line, const char* function)
    : BinaryIOException("Error writing to file", file, line, function)
{
}

} // namespace quarn::io
