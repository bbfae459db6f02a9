#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::io {

// Base of every input/output failure; names the file it concerns when known.
class IOException : public quarn::core::Exception
{
public:
    IOException(const std::string& message, const std::string& fileName);
    IOException(const std::string& message, const std::string& fileName, const char* file, int line,
                const char* function);

    std::string getMessage() const override;

    const std::string& getFileName() const { return m_fileName; }
    void setFileName(const std::string& fileName) { m_fileName = fileName; }

protected:
    // The message without the file-name suffix, for subclasses that append their own.
    std::string getCoreMessage() const { return quarn::core::Exception::getMessage(); }

private:
    std::string m_fileName;
};

class FileNotFoundException : public IOException
{
public:
    FileNotFoundException(const std::string& fileName, const char* file, int line, const char* function);

    std::string getMessage() const override;
};

class FileNotWritableException : public IOException
{
public:
    FileNotWritableException(const std::string& fileName, const char* file, int line, const char* function);
};

} // namespace quarn::io
