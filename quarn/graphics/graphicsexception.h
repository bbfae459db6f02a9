#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::graphics {

// Base of the exceptions of the graphics layer.
class GraphicsException : public quarn::core::Exception
{
public:
    explicit GraphicsException(const std::string& message) : Exception(message) {}
    GraphicsException(const std::string& message, const char* file, int line, const char* function)
        : Exception(message, file, line, function)
    {
    }
};

} // namespace quarn::graphics
