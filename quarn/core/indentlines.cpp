/*
 * Reads until the stream stops being good, flushing after each line.
 */
#include "quarn/core/indentlines.h"

#include <string>

namespace quarn::core {

void indentLines(std::istream& in, std::ostream& out)
{
    // Otherwise empty input would yield one indented line.
    if (in.peek() == std::istream::traits_type::eof())
        return;
    std::string line;
    while (in.good()) {
        std::getline(in, line);
        out << "  " << line << std::endl;
    }
}

} // namespace quarn::core
