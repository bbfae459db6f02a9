#pragma once

#include "quarn/reflect/typeinfoptr.h"

namespace quarn::reflect {

class Type;
class ValueCaster;

// The caster, or chain of casters, that turns a value of the source type
// (whose object is of the dynamic type, when given) into the target
// identity; null when there is none. Results are cached in the source type.
ValueCaster* findCaster(const TypeInfoPtr& target, Type* source, const Type* dynamicType);

// Called whenever a caster findCaster may have answered with is forgotten or
// deleted, and whenever a caster or type comes that could answer a search
// that found nothing: its per-thread memory of recent answers is then stale.
void forgetRecentCasters();

} // namespace quarn::reflect
