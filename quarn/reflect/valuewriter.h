#pragma once

#include <ostream>

namespace quarn::reflect {

class Value;

// Writes the text or engine binary form of a value.
class ValueWriter
{
public:
    virtual ~ValueWriter() = default;
    virtual std::ostream& write(std::ostream& out, const Value& value) const = 0;
    virtual std::ostream& writeBinary(std::ostream& out, const Value& value) const = 0;
};

} // namespace quarn::reflect
