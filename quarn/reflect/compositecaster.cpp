#include "quarn/reflect/compositecaster.h"

#include "quarn/reflect/value.h"

namespace quarn::reflect {

Value& CompositeCaster::cast(Value& result, const Value& source) const
{
    if (m_chain.empty()) {
        result = source;
        return result;
    }
    // Each step reads the previous result; the source itself is not copied.
    Value running;
    m_chain.front()->cast(running, source);
    for (std::size_t i = 1; i < m_chain.size(); ++i) {
        Value next;
        m_chain[i]->cast(next, running);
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
