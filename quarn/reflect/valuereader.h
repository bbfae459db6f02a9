#pragma once

#include <istream>

namespace quarn::reflect {

class Value;

// Reads the text or engine binary form of a value. An empty target is first
// filled with a default object of the reader's type.
class ValueReader
{
public:
    virtual ~ValueReader() = default;
    virtual std::istream& read(std::istream& in, Value& target) const = 0;
    virtual std::istream& readBinary(std::istream& in, Value& target) const = 0;
};

} // namespace quarn::reflect
