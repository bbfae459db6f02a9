/*
 * Turns parse failures into exceptions that name a line and quote it, and passes them to one
 * shared handler. A character position becomes a line number and that line's text while the
 * exception is built. The file name starts out empty, so getMessage adds the place only once a
 * name has been set. Without a registered handler, instance() hands out a default one that throws
 * the error on.
 */
#include "quarn/io/parseexception.h"

namespace quarn::io {

namespace {

struct TextPosition
{
    int line = 1;
    std::size_t lineStart = 0;
};

TextPosition locate(const std::string& text, std::size_t position)
{
    TextPosition result;
    // A position past the end is cut back to it and so reports the last line.
    std::size_t end = position < text.size() ? position : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++result.line;
            result.lineStart = i + 1;
        }
    }
    return result;
}

std::string excerpt(const std::string& text, std::size_t position)
{
    TextPosition where = locate(text, position);
    std::size_t lineEnd = text.find('\n', where.lineStart);
    if (lineEnd == std::string::npos)
        lineEnd = text.size();
    return text.substr(where.lineStart, lineEnd - where.lineStart);
}

} // namespace

ParseException::ParseException(const std::string& message, const char* file, int line, const char* function)
    : IOException(message, std::string(), file, line, function)
{
}

ParseException::ParseException(const std::string& message, const std::string& text, std::size_t position,
                               const char* file, int line, const char* function)
    : IOException(message + " (" + excerpt(text, position) + ")", std::string(), file, line, function),
      m_lineNumber(locate(text, position).line)
{
}

std::string ParseException::getMessage() const
{
    // A line number alone, without the file it belongs to, would mislead.
    if (getFileName().empty())
        return getCoreMessage();
    std::string text = getCoreMessage() + " (in '" + getFileName() + "'";
    if (m_lineNumber > 0)
        text += ", line " + std::to_string(m_lineNumber);
    return text + ")";
}

ParseExceptionHandler::~ParseExceptionHandler() = default;

void ParseExceptionHandler::notify(const std::exception&) {}

// Never returns: it throws a copy, which has the type ParseException even when a derived exception
// came in.
bool ParseExceptionHandler::handle(const ParseException& exception) { throw ParseException(exception); }

namespace {

ParseExceptionHandler* activeHandler = nullptr;

} // namespace

void ParseExceptionHandler::setInstance(ParseExceptionHandler* handler) { activeHandler = handler; }

ParseExceptionHandler& ParseExceptionHandler::instance()
{
    static ParseExceptionHandler handler;
    if (activeHandler)
        return *activeHandler;
    return handler;
}

} // namespace quarn::io
