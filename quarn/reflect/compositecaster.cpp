/*
 * Runs a list of casters as one conversion, on raw numbers, on addresses or on boxed values. The
 * constructor settles whether the number route is open; cast() and castNumber() then only test
 * whether m_numeric is empty. castPointer() unboxes with the first step and leaves the rest to
 * castAddressFrom(), where castAddress() starts at step 0.
 */
#include "quarn/reflect/compositecaster.h"

#include <cstddef>

#include "quarn/reflect/numericstep.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

CompositeCaster::CompositeCaster(std::vector<const ValueCaster*> chain)
    : ValueCaster(CAST_IMPLICIT), m_chain(std::move(chain))
{
    m_source = m_chain.empty() ? TypeInfoPtr::of<void>() : m_chain.front()->getSourceType();
    m_target = m_chain.empty() ? TypeInfoPtr::of<void>() : m_chain.back()->getTargetType();
    // One step without a numeric form empties the list, so m_numeric either matches m_chain step
    // for step or is empty.
    for (const ValueCaster* step : m_chain) {
        const NumericStep* numeric = findNumericStep(*step);
        if (!numeric) {
            m_numeric.clear();
            break;
        }
        m_numeric.push_back(numeric);
    }
}

Value& CompositeCaster::cast(Value& result, const Value& source) const
{
    if (m_chain.empty()) {
        result = source;
        return result;
    }
    const void* number = m_numeric.empty() ? nullptr : source.getAddress();
    // convert() reads the bytes as the first step's source type, so the held type must be exactly
    // that; otherwise the boxed steps below run.
    if (number && source.type()->identity() == m_numeric.front()->source) {
        // Intermediate numbers go between two slots wide enough for any
        // arithmetic type; only the result is boxed.
        alignas(std::max_align_t) unsigned char slots[2][sizeof(long double)];
        // With three steps, step 0 writes slot 0, step 1 reads it and writes slot 1, and box()
        // reads slot 1. Alternating keeps a step from overwriting its own input.
        for (std::size_t i = 0; i + 1 < m_numeric.size(); ++i) {
            m_numeric[i]->convert(number, slots[i % 2]);
            number = slots[i % 2];
        }
        m_numeric.back()->box(result, number);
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
    // Assigned last, so a step that throws leaves the caller's result as it was.
    result = std::move(running);
    return result;
}

bool CompositeCaster::castNumber(const void* source, void* target) const
{
    if (m_numeric.empty())
        return false;
    // Same steps as the numeric path of cast(), with the result written
    // out instead of boxed.
    alignas(std::max_align_t) unsigned char slots[2][sizeof(long double)];
    const void* number = source;
    for (std::size_t i = 0; i + 1 < m_numeric.size(); ++i) {
        m_numeric[i]->convert(number, slots[i % 2]);
        number = slots[i % 2];
    }
    m_numeric.back()->convert(number, target);
    return true;
}

bool CompositeCaster::castPointer(const Value& source, void*& target) const
{
    void* address;
    return !m_chain.empty() && m_chain.front()->castPointer(source, address) && castAddressFrom(1, address, target);
}

bool CompositeCaster::castAddress(void* source, void*& target) const
{
    return !m_chain.empty() && castAddressFrom(0, source, target);
}

bool CompositeCaster::castAddressFrom(std::size_t first, void* address, void*& target) const
{
    // Each step takes the address by value and replaces it for the next; target is written only
    // once all have succeeded.
    for (std::size_t i = first; i < m_chain.size(); ++i)
        if (!m_chain[i]->castAddress(address, address))
            return false;
    target = address;
    return true;
}

bool CompositeCaster::canCast(const TypeInfoPtr& source, const TypeInfoPtr& requested) const
{
    if (!m_chain.empty())
        return ValueCaster::canCast(source, requested);
    // No step could make a pointer or reference here, so such a request needs a source that
    // already is one.
    bool requestedIndirect = requested.isPointer() || requested.isReference();
    return !requestedIndirect || source.isPointer() || source.isReference();
}

TypeInfoPtr CompositeCaster::getSourceType() const
{
    return m_source;
}

TypeInfoPtr CompositeCaster::getTargetType() const
{
    return m_target;
}

} // namespace quarn::reflect
