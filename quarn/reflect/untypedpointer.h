#pragma once

#include "quarn/reflect/valuecomparator.h"
#include "quarn/reflect/valuewriter.h"

namespace quarn::reflect {

// Pointers print as their address. They have no binary form: an address
// means nothing to another process, and a 64-bit one would not fit the
// 32-bit field that files keep for it.
class UntypedPointerWriter : public ValueWriter
{
public:
    std::ostream& write(std::ostream& out, const Value& value) const override;
    std::ostream& writeBinary(std::ostream& out, const Value& value) const override;
};

// Equal when both addresses are equal (an empty value counts as null), less by address.
class UntypedPointerComparator : public ValueComparator
{
public:
    bool equal(const Value& a, const Value& b) const override;
    bool less(const Value& a, const Value& b) const override;
};

} // namespace quarn::reflect
