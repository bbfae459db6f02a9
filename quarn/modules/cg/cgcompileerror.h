#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::cg {

// A fault in Cg text: where it is and what is wrong. The front end stops at
// the first one; the runtime turns it into a listing line.
class CgCompileError : public quarn::core::Exception
{
public:
    CgCompileError(int file, int line, const std::string& message)
        : quarn::core::Exception(message), m_file(file), m_line(line), m_text(message)
    {
    }

    int getFile() const { return m_file; }
    int getLine() const { return m_line; }
    const std::string& getText() const { return m_text; }

private:
    int m_file;
    int m_line;
    std::string m_text;
};

} // namespace quarn::cg
