/*
 * Refuses casts that would need a pointer or reference where just a plain value exists, on either
 * the source or the target side.
 */
#include "quarn/reflect/valuecaster.h"

namespace quarn::reflect {

bool ValueCaster::canCast(const TypeInfoPtr& source, const TypeInfoPtr& requested) const
{
    bool requestedIndirect = requested.isPointer() || requested.isReference();
    if (source.isPlain() && requestedIndirect)
        return false;
    TypeInfoPtr target = getTargetType();
    return target.isPointer() || target.isReference() || !requestedIndirect;
}

} // namespace quarn::reflect
