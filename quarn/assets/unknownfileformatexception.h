#pragma once

#include "quarn/io/ioexception.h"

namespace quarn::assets {

// No importer recognised the stream.
class UnknownFileFormatException : public quarn::io::IOException
{
public:
    UnknownFileFormatException(const char* file, int line, const char* function)
        : IOException("Unknown file format", std::string(), file, line, function)
    {
    }
};

} // namespace quarn::assets
