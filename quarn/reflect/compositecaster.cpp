#include "quarn/reflect/compositecaster.h"

#include "quarn/reflect/value.h"

namespace quarn::reflect {

Value& CompositeCaster::cast(Value& result, const Value& source) const
{
    Value running(source);
    for (const ValueCaster* step : m_chain) {
        Value next;
        step->cast(next, running);
        running = std::move(next);
    }
    result = std::move(running);
    return result;
}

bool CompositeCaster::canCast(const TypeInfoPtr& source, const TypeInfoPtr& requested) const
{
    if (!m_chain.empty())
        return ValueCaster::canCast(source, requested);
    bool requestedIndirect = requested.isPointer() || requested.isReference();
    return !requestedIndirect || source.isPointer() || source.isReference();
}

TypeInfoPtr CompositeCaster::getSourceType() const
{
    return m_chain.empty() ? TypeInfoPtr::of<void>() : m_chain.front()->getSourceType();
}

TypeInfoPtr CompositeCaster::getTargetType() const
{
    return m_chain.empty() ? TypeInfoPtr::of<void>() : m_chain.back()->getTargetType();
}

} // namespace quarn::reflect
