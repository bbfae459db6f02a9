#pragma once

#include "quarn/reflect/valuewriter.h"

namespace quarn::reflect {

// The text form of values whose type has no writer of its own: the type,
// the address and every property, recursively.
class PropertyValueWriter : public ValueWriter
{
public:
    static PropertyValueWriter& instance();

    std::ostream& write(std::ostream& out, const Value& value) const override;
    // Writes nothing.
    std::ostream& writeBinary(std::ostream& out, const Value& value) const override;
};

} // namespace quarn::reflect
