/*
 * Handles pointers as bare addresses, for printing and comparison alike, without looking at the
 * object behind them; binary output is refused with an exception.
 */
#include "quarn/reflect/untypedpointer.h"

#include <functional>

#include "quarn/core/exception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

std::ostream& UntypedPointerWriter::write(std::ostream& out, const Value& value) const
{
    return out << static_cast<const void*>(value.getAddress());
}

std::ostream& UntypedPointerWriter::writeBinary(std::ostream&, const Value& value) const
{
    QUARN_THROW(quarn::core::Exception,
                "Cannot write pointer of type '" + value.type()->toString() + "' in binary form!");
}

bool UntypedPointerComparator::equal(const Value& a, const Value& b) const
{
    return a.getAddress() == b.getAddress();
}

bool UntypedPointerComparator::less(const Value& a, const Value& b) const
{
    // std::less gives a total order even for pointers into unrelated objects, which the built-in <
    // does not promise.
    return std::less<const void*>()(a.getAddress(), b.getAddress());
}

} // namespace quarn::reflect
