#pragma once

#include <cstddef>
#include <string>

#include "quarn/io/ioexception.h"

namespace quarn::io {

// A text format could not be parsed; knows the line when it was found.
class ParseException : public IOException
{
public:
    ParseException(const std::string& message, const char* file, int line, const char* function);
    // The line is that of the character at position in text; the message gets that line as excerpt.
    ParseException(const std::string& message, const std::string& text, std::size_t position, const char* file,
                   int line, const char* function);

    std::string getMessage() const override;

    int getLineNumber() const { return m_lineNumber; }
    void setLineNumber(int lineNumber) { m_lineNumber = lineNumber; }

private:
    int m_lineNumber = 0;
};

// Decides what becomes of a parse error; the base throws it on.
class ParseExceptionHandler
{
public:
    virtual ~ParseExceptionHandler();
    virtual void notify(const std::exception& exception);
    // True when the reader shall reload its source and try again.
    virtual bool handle(const ParseException& exception);

    // The active handler: the one set last, else the default one.
    static ParseExceptionHandler& instance();
    // Null makes the default handler active again; the handler is not owned.
    static void setInstance(ParseExceptionHandler* handler);
};

} // namespace quarn::io
