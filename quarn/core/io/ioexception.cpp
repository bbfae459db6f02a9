/*
 * Adds the file name to the message when it is asked for, not when the exception is built, so a
 * name set later counts. Each override starts from getCoreMessage(), which bypasses the virtual
 * call and keeps suffixes from piling up.
 */
#include "quarn/core/io/ioexception.h"

namespace quarn::io {

// Without a source position, the trace holds only what was captured.
IOException::IOException(const std::string& message, const std::string& fileName)
    : quarn::core::Exception(message), m_fileName(fileName)
{
}

IOException::IOException(const std::string& message, const std::string& fileName, const char* file, int line,
                         const char* function)
    : quarn::core::Exception(message, file, line, function), m_fileName(fileName)
{
}

std::string IOException::getMessage() const
{
    if (m_fileName.empty())
        return getCoreMessage();
    return getCoreMessage() + " (in '" + m_fileName + "')";
}

FileNotFoundException::FileNotFoundException(const std::string& fileName, const char* file, int line,
                                             const char* function)
    : IOException("File not found", fileName, file, line, function)
{
}

std::string FileNotFoundException::getMessage() const
{
    if (getFileName().empty())
        return getCoreMessage();
    // Gives "File not found ('a.dat')", without the "in" that FileNotWritableException inherits.
    return getCoreMessage() + " ('" + getFileName() + "')";
}

FileNotWritableException::FileNotWritableException(const std::string& fileName, const char* file, int line,
                                                   const char* function)
    : IOException("File not writable", fileName, file, line, function)
{
}

} // namespace quarn::io
