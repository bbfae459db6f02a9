/*
 * Builds a parse error from a failed command, joining its one-line text to the message and taking
 * its line number.
 */
#include "quarn/modules/maya/melexception.h"

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

MELException::MELException(const std::string& message, const MELCommand& command, const char* file, int line,
                           const char* function)
    : ParseException(message + ": " + command.getText(), file, line, function)
{
    setLineNumber(command.line);
}

} // namespace quarn::maya
