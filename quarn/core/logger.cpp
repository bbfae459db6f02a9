#include "quarn/core/logger.h"

#include <iostream>
#include <string>

namespace quarn::core {

std::ostream& log(int level, const char* file, int line)
{
    std::ostream& out = level <= Logger::LOG_WARNING ? std::cerr : std::cout;
    if (file && line) {
        std::string name(file);
        name = name.substr(name.find_last_of("/\\") + 1);
        name = name.substr(0, name.find_last_of('.'));
        out << "[" << name;
        if (level == Logger::LOG_ERROR)
            out << ":" << line << ":error";
        else if (level == Logger::LOG_WARNING)
            out << ":" << line << ":warning";
        out << "] ";
    }
    return out;
}

} // namespace quarn::core
