#pragma once

#include <string>

#include "quarn/io/parseexception.h"

namespace quarn::maya {

class MELCommand;

// A statement that cannot be carried out: the message is followed by ": "
// and the statement's text, and the line is the statement's.
class MELException : public quarn::io::ParseException
{
public:
    MELException(const std::string& message, const MELCommand& command, const char* file, int line,
                 const char* function);
};

} // namespace quarn::maya
