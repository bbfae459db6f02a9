/*
 * Exceptions for pixel formats that are invalid or that an operation cannot handle. Both hand a
 * finished message and the throw position to GraphicsException and add no fields, so they keep no
 * reference to the format.
 */
#pragma once

#include <string>

#include "quarn/graphics/graphicsexception.h"
#include "quarn/graphics/pixelformat.h"

namespace quarn::graphics {

class InvalidPixelFormatException : public GraphicsException
{
public:
    InvalidPixelFormatException(const PixelFormat& format, const char* file, int line, const char* function)
        : GraphicsException("Invalid pixel format: " + format.toString(), file, line, function)
    {
    }
};

// A format an operation cannot handle; the thrower may give its own message.
class UnsupportedPixelFormatException : public GraphicsException
{
public:
    // The type of the first argument picks the constructor: a format gets the standard wording, a
    // string is used unchanged.
    UnsupportedPixelFormatException(const PixelFormat& format, const char* file, int line, const char* function)
        : GraphicsException("Pixel format not supported by this operation: " + format.toString(), file, line,
                            function)
    {
    }
    UnsupportedPixelFormatException(const std::string& message, const char* file, int line, const char* function)
        : GraphicsException(message, file, line, function)
    {
    }
};

} // namespace quarn::graphics
