#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::core {

// An index that is not below the count of what it indexes.
class OutOfBoundsException : public Exception
{
public:
    OutOfBoundsException(long long index, long long count, const char* file, int line, const char* function);

    static std::string describe(long long index, long long count);
};

} // namespace quarn::core
