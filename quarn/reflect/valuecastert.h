#pragma once

#include "quarn/reflect/valuecaster.h"

namespace quarn::reflect {

// A caster whose source and target identities are those of From and To.
template <class From, class To>
class ValueCasterT : public ValueCaster
{
public:
    explicit ValueCasterT(Kind kind) : ValueCaster(kind) {}

    TypeInfoPtr getSourceType() const override { return TypeInfoPtr::of<From>(); }
    TypeInfoPtr getTargetType() const override { return TypeInfoPtr::of<To>(); }
};

} // namespace quarn::reflect
