/*
 * Builds the message from an index and a count for the base class.
 */
#include "quarn/core/outofboundsexception.h"

namespace quarn::core {

OutOfBoundsException::OutOfBoundsException(long long index, long long count, const char* file, int line,
                                           const char* function)
    : Exception(describe(index, count), file, line, function)
{
}

std::string OutOfBoundsException::describe(long long index, long long count)
{
    // Index 7 with count 5 reads "Index 7 out of bounds [0:5]!".
    return "Index " + std::to_string(index) + " out of bounds [0:" + std::to_string(count) + "]!";
}

} // namespace quarn::core
