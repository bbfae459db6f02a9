#pragma once

#include <istream>
#include <string_view>

#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

// True when the stream, from its start and after white space, begins with
// "//Maya"; the stream is left where it was.
bool isMayaASCII(std::istream& stream);

// Appends a command for every statement of the rest of the stream whose
// name the command factory knows; other statements are read and dropped.
// A statement's line is the line of its ";".
void parseMayaASCII(MELCommandList& commands, std::istream& stream);

// Fills the flags and arguments of a command from the rest of a statement.
void parseArguments(std::istream& stream, MELCommand& command);
void parseArguments(std::string_view statement, MELCommand& command);

} // namespace quarn::maya
