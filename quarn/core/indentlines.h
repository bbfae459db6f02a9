#pragma once

#include <istream>
#include <ostream>

namespace quarn::core {

// Copies the input line by line, each line indented by two spaces; text that
// ends with a line end yields one more, empty, indented line.
void indentLines(std::istream& in, std::ostream& out);

} // namespace quarn::core
