#pragma once

#include <typeinfo>

#include "quarn/reflect/numericcast.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

class ValueCaster;

// What a built-in numeric caster does, on raw numbers: a chain of such
// casters converts without a box per step and boxes only its result.
struct NumericStep
{
    TypeInfoPtr source;
    void (*convert)(const void* from, void* to) = nullptr;
    void (*box)(Value& result, const void* from) = nullptr;
};

template <class From, class To>
NumericStep numericStepOf()
{
    NumericStep step;
    step.source = TypeInfoPtr::of<From>();
    step.convert = [](const void* from, void* to) {
        *static_cast<To*>(to) = detail::numericCast<To>(*static_cast<const From*>(from));
    };
    step.box = [](Value& result, const void* from) {
        result.emplace(detail::numericCast<To>(*static_cast<const From*>(from)));
    };
    return step;
}

// Filed by the class of the caster, so a caster replaced later at the same
// address is never mistaken for the built-in one.
void addNumericStep(const std::type_info& casterClass, const NumericStep& step);
const NumericStep* findNumericStep(const ValueCaster& caster);

} // namespace quarn::reflect
