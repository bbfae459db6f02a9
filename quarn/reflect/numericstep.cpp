#include "quarn/reflect/numericstep.h"

#include <typeindex>
#include <unordered_map>

#include "quarn/reflect/valuecaster.h"

namespace quarn::reflect {

namespace {

// Filled while the built-in types are registered, read only after that.
std::unordered_map<std::type_index, NumericStep>& steps()
{
    static std::unordered_map<std::type_index, NumericStep> table;
    return table;
}

} // namespace

void addNumericStep(const std::type_info& casterClass, const NumericStep& step)
{
    steps()[std::type_index(casterClass)] = step;
}

const NumericStep* findNumericStep(const ValueCaster& caster)
{
    auto found = steps().find(std::type_index(typeid(caster)));
    return found != steps().end() ? &found->second : nullptr;
}

} // namespace quarn::reflect
