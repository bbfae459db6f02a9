/*
 * Edits a container's elements by calling bound functions with the container as object. Whatever
 * those return lands in a local value and is dropped.
 */
#include "quarn/reflect/methodelementaccessors.h"

#include "quarn/core/exception.h"

namespace quarn::reflect {

void MethodElementAdder::add(const Value& owner, const Value& element) const
{
    Value ignored;
    m_adder->call(ignored, owner, &element, 1);
}

void MethodElementRemover::remove(const Value& owner, const Value& element) const
{
    Value ignored;
    m_remover->call(ignored, owner, &element, 1);
}

void MethodElementRemover::clear(const Value& owner) const
{
    // The clearer is optional, unlike the remover, which is called without a test.
    if (!m_clearer)
        QUARN_THROW(quarn::core::Exception, "Clearing of this container not supported!");
    Value ignored;
    m_clearer->call(ignored, owner, nullptr, 0);
}

void MethodElementSetter::set(const Value& owner, const Value& positionOrKey, const Value& value) const
{
    // Copied into one array because the caller expects adjacent arguments, position or key first.
    Value arguments[2] = {positionOrKey, value};
    Value ignored;
    m_setter->call(ignored, owner, arguments, 2);
}

} // namespace quarn::reflect
