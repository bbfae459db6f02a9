#pragma once

#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/valuecaster.h"

namespace quarn::reflect {

// Files a new caster in its source type's table (creating both types when
// needed) and answers it.
inline ValueCaster* registerCaster(ValueCaster* caster)
{
    TypeRegistry& registry = TypeRegistry::instance();
    Type* source = registry.getTypeByInfo(caster->getSourceType());
    return source->addCaster(caster->getTargetType(), caster);
}

template <class Caster>
ValueCaster* registerCaster()
{
    return registerCaster(new Caster);
}

} // namespace quarn::reflect
