/*
 * An exception whose message joins both names with a dot, as in "Stat not found: render.frames".
 */
#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::core {

class StatNotFoundException : public Exception
{
public:
    StatNotFoundException(const std::string& group, const std::string& name)
        : Exception("Stat not found: " + group + "." + name)
    {
    }
};

} // namespace quarn::core
